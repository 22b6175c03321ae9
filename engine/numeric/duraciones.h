// The times a long run shows while it works: how long it has taken and how
// long it still needs, the same in the terminal and in the windows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace albor {

// A duration [s] for people: "12 s", "3 min 5 s", "2 h 10 min", rounded up
// to a whole second. A negative or NaN value reads "0 s"; values beyond
// some 30 years are held there.
std::string TextoDeDuracion(double segundos);

// The time left [s] at the pace of the work done so far: `hechos` of
// `total` units in `segundosTranscurridos`. Nothing while the pace is not
// yet known (nothing done) or once all is done.
std::optional<double> SegundosRestantes(double segundosTranscurridos, std::int64_t hechos,
                                        std::int64_t total);

}  // namespace albor
