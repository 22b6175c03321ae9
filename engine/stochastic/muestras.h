// Statistics of a small set of samples, computed exactly as defined here so
// that any other implementation of the same definitions gives the same bits.
#pragma once

#include <span>

namespace albor {

// The samples added in their given order, divided by their count. Needs at
// least one sample.
double MediaDeMuestras(std::span<const double> muestras);

// Quantile p in [0, 1] by linear interpolation between order statistics:
// sort ascending; h = (n − 1)·p, lo = ⌊h⌋, hi = min(lo + 1, n − 1); the value
// is x[lo] + (h − lo)·(x[hi] − x[lo]). Needs at least one sample.
double CuantilDeMuestras(std::span<const double> muestras, double p);

}  // namespace albor
