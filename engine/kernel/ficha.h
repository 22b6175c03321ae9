// The bid token of the hourly clearing.
#pragma once

#include <cstdint>

#include "kernel/listas.h"

namespace albor {

class TActor;

// A bid: `cantidad` [J] at priority `nivel` (1..10), posted by `actor`.
class TFicha : public TCosa {
 public:
  TFicha() = default;
  TFicha(double cantidad, uint8_t nivel, TActor* actor) : cantidad(cantidad), nivel(nivel), actor(actor) {}

  double cantidad = 0.0;
  uint8_t nivel = 1;
  TActor* actor = nullptr;  // not owned
};

}  // namespace albor
