// Battery chemistries as installers choose them, each with typical values
// for the bank's model: a starting point the user edits to the datasheet of
// the bank actually bought. The source of every value is in docs/baterias.md.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace albor {

struct TQuimicaBateria {
  int32_t Numero;                 // the scenario's QuimicaBateria
  std::string_view Clave;         // on the command line: "OPzS"
  std::string_view Nombre;        // for people
  double RendimientoCarga;        // [p.u.]
  double ProfundidadPermitida;    // [p.u.]
  double Profundidad1, Ciclos1;   // the shallower point of the life curve [p.u.], [ciclos]
  double Profundidad2, Ciclos2;   // the deeper one
  double VidaCalendario;          // [años] on float at 25 ºC
  double TensionDeCargaRelativa;  // [p.u.] absorption voltage over nominal
};

inline constexpr std::array<TQuimicaBateria, 4> QuimicasDeBateria{{
    {1, "OPzS", "Plomo-ácido abierta tubular (OPzS)", 0.85, 0.8, 0.5, 2800, 0.8, 1500, 15, 1.2},
    {2, "AGM", "Plomo-ácido AGM", 0.9, 0.5, 0.3, 1200, 0.5, 500, 8, 1.2},
    {3, "GEL", "Plomo-ácido de gel", 0.9, 0.6, 0.5, 1000, 0.8, 500, 12, 1.175},
    {4, "LiFePO4", "Litio ferrofosfato (LiFePO4)", 0.97, 0.9, 0.5, 7000, 0.8, 4000, 15, 1.1},
}};

// The chemistry of that key (case as written) or number; nullptr for none.
const TQuimicaBateria* BuscarQuimica(std::string_view clave);
const TQuimicaBateria* BuscarQuimica(int32_t numero);

}  // namespace albor
