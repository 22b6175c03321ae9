// One appliance of the load as a client names it: its power, how many, how
// many hours a day it runs, in which clock hours it may run, and whether it
// draws AC (through the inverter) or DC. The scenario keeps the table of
// them with its file; the components build the 24-hour curve from it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// The hours it may run as people write them: runs of hours "a-b" and single
// hours, separated by blanks, from hour 0 on ("0-23", "6 18-22"; "" for
// none).
std::string TextoDeHoras(const std::array<bool, 24>& horas);
// The same text read back: hours 0 to 23 and runs "a-b" separated by blanks
// or commas; a run may wrap past midnight ("22-2" is 22, 23, 0, 1 and 2).
// Anything else is a Rango error naming the part that is wrong.
std::array<bool, 24> HorasDeTexto(std::string_view texto);

}  // namespace albor
