// The bid token of the hourly clearing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "kernel/listas.h"

namespace albor {

class TActor;

// A bid: `cantidad` [J] at priority `nivel` (1..10), posted by `actor`.
class TFicha : public TCosa {
 public:
  TFicha() = default;
  TFicha(double cantidad, uint8_t nivel, TActor* actor)
      : cantidad(cantidad), nivel(nivel), actor(actor) {}

  double cantidad = 0.0;
  uint8_t nivel = 1;
  TActor* actor = nullptr;  // not owned
};

// The tokens one side of the clearing holds at one level this hour, kept in
// place in the order they were posted. The clearing walks them newest first,
// as the kernel has always summed and reported a level.
class TNivelDeFichas {
 public:
  uint16_t NElementos() const noexcept { return n_; }
  // The k-th token of the walk, newest first (0 is the last one posted).
  const TFicha& operator[](std::size_t k) const {
    if (k >= n_) {
      throw ErrorAlbor("TNivelDeFichas: ficha " + std::to_string(k) + " fuera de rango 0.." +
                           std::to_string(static_cast<int>(n_) - 1),
                       ClaseDeError::Rango);
    }
    return fichas_[n_ - 1 - k];
  }

 private:
  friend class Nucleo;
  TFicha* fichas_ = nullptr;  // this level's slice of its side's storage
  uint16_t n_ = 0;
};

}  // namespace albor
