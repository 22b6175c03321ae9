// One appliance of the load as a client names it: its power, how many, how
// many hours a day it runs, in which clock hours it may run, and whether it
// draws AC (through the inverter) or DC. The scenario keeps the table of
// them with its file; the components build the 24-hour curve from it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace albor {

struct TAparato {
  std::string Nombre;
  double Potencia = 0;  // [W] of one unit
  int32_t Cantidad = 1;
  double HorasDeUso = 0;         // [h/día]
  std::array<bool, 24> Horas{};  // the clock hours it may run in, hour 0 first
  bool CA = true;                // false: a DC appliance, straight from the bank

  bool operator==(const TAparato&) const = default;
};

// What is wrong with the appliance, as the end of a message ("la potencia no
// puede ser negativa (valor: -5)"), or nothing: a negative or non-finite
// power, a negative count, or hours of use outside [0, the hours it may run].
std::optional<std::string> RevisarAparato(const TAparato& a);

}  // namespace albor
