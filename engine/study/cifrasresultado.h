// The figures of a study's result record, each described once: its key in
// the machine files, its unit, its caption for people, how it is written
// and where it lives in the record. barrido.csv, the results' JSON, the
// captions of the results box and the packing that carries a record between
// processes all walk this table, so a figure added here reaches all of them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "study/resultado.h"

namespace albor {

// Where a figure lives in the record; its type says how it is written.
using TMiembroDeResultado =
    std::variant<int32_t TResultadoEstudio::*, double TResultadoEstudio::*,
                 std::optional<double> TResultadoEstudio::*, bool TResultadoEstudio::*>;

struct TCifraResultado {
  std::string_view Clave;      // barrido.csv's column
  std::string_view ClaveJson;  // the JSON's key, its unit in the name
  std::string_view Unidad;     // empty for a count, a flag or the verdict
  std::string_view Titulo;     // the caption for people, without a colon
  TMiembroDeResultado Miembro;
  // A flag's two texts in barrido.csv.
  std::string_view TextoSi = "1";
  std::string_view TextoNo = "0";
  // Shown (a column, a key, a line) only beside the costs: with no prices
  // given, every output stays as it was before costs existed.
  bool ConCostos = false;
};

// Deficit and excess days are days of the average day's load energy, not
// calendar days: a year may hold more than 365 of them, and the captions
// say "equivalentes". Listed in barrido.csv's column order.
inline constexpr std::array CifrasDeResultado{
    TCifraResultado{"AniosCompletos", "AniosCompletos", "años", "Años completos simulados",
                    &TResultadoEstudio::AniosCompletos},
    TCifraResultado{"DiasDeficitEsperados", "DiasDeficitEsperados_dias_por_anio", "días/año",
                    "Días equivalentes de déficit esperados",
                    &TResultadoEstudio::DiasDeficitEsperados},
    TCifraResultado{"DiasDeficitNoExcedidos90", "DiasDeficitNoExcedidos90_dias_por_anio",
                    "días/año",
                    "Días equivalentes de déficit con probabilidad 90% de no ser excedidos",
                    &TResultadoEstudio::DiasDeficitNoExcedidos90},
    TCifraResultado{"DiasDeficitNoExcedidos10", "DiasDeficitNoExcedidos10_dias_por_anio",
                    "días/año",
                    "Días equivalentes de déficit con probabilidad 10% de no ser excedidos",
                    &TResultadoEstudio::DiasDeficitNoExcedidos10},
    TCifraResultado{"DiasExcesoEsperados", "DiasExcesoEsperados_dias_por_anio", "días/año",
                    "Días equivalentes de exceso esperados",
                    &TResultadoEstudio::DiasExcesoEsperados},
    TCifraResultado{"DiasExcesoExcedidos90", "DiasExcesoExcedidos90_dias_por_anio", "días/año",
                    "Días equivalentes de exceso con probabilidad 90% de ser excedidos",
                    &TResultadoEstudio::DiasExcesoExcedidos90},
    TCifraResultado{"DiasExcesoExcedidos10", "DiasExcesoExcedidos10_dias_por_anio", "días/año",
                    "Días equivalentes de exceso con probabilidad 10% de ser excedidos",
                    &TResultadoEstudio::DiasExcesoExcedidos10},
    TCifraResultado{"AniosVidaBateria", "AniosVidaBateria_anios", "años",
                    "Años de vida esperados de la batería", &TResultadoEstudio::AniosVidaBateria},
    TCifraResultado{"VidaExtrapolada", "VidaExtrapolada", "", "Vida extrapolada",
                    &TResultadoEstudio::VidaExtrapolada},
    TCifraResultado{"EstimacionesDeVida", "EstimacionesDeVida", "", "Estimaciones de vida",
                    &TResultadoEstudio::EstimacionesDeVida},
    TCifraResultado{"EnergiaDelDiaMedio", "EnergiaDelDiaMedio_Wh_por_dia", "Wh/día",
                    "Energía del día medio", &TResultadoEstudio::EnergiaDelDiaMedio},
    TCifraResultado{"EnergiaNoServidaMedia", "EnergiaNoServidaMedia_kWh_por_anio", "kWh/año",
                    "Energía no servida media", &TResultadoEstudio::EnergiaNoServidaMedia},
    TCifraResultado{"PorcentajeNoServido", "PorcentajeNoServido_pct", "%",
                    "Parte de la carga no servida", &TResultadoEstudio::PorcentajeNoServido},
    TCifraResultado{"EnergiaExcesoMedia", "EnergiaExcesoMedia_kWh_por_anio", "kWh/año",
                    "Energía en exceso media", &TResultadoEstudio::EnergiaExcesoMedia},
    TCifraResultado{"UbicacionFueraDeGrilla", "UbicacionFueraDeGrilla", "",
                    "Sitio fuera de la grilla de datos",
                    &TResultadoEstudio::UbicacionFueraDeGrilla},
    TCifraResultado{"DiasDeDeficitPermitidos", "DiasDeDeficitPermitidos", "días/año",
                    "Días de déficit permitidos", &TResultadoEstudio::DiasDeDeficitPermitidos},
    TCifraResultado{"Veredicto", "Cumple", "", "Veredicto", &TResultadoEstudio::Cumple, "cumple",
                    "no cumple"},
    TCifraResultado{"DiasConCorteEsperados", "DiasConCorteEsperados_dias_por_anio", "días/año",
                    "Días con algún corte esperados", &TResultadoEstudio::DiasConCorteEsperados},
    TCifraResultado{"DiasConCorteNoExcedidos90", "DiasConCorteNoExcedidos90_dias_por_anio",
                    "días/año", "Días con algún corte con probabilidad 90% de no ser excedidos",
                    &TResultadoEstudio::DiasConCorteNoExcedidos90},
    TCifraResultado{"DiasConBateriaLlenaEsperados", "DiasConBateriaLlenaEsperados_dias_por_anio",
                    "días/año", "Días con la batería llena esperados",
                    &TResultadoEstudio::DiasConBateriaLlenaEsperados},
    TCifraResultado{"EstadoDeCargaMedio01", "EstadoDeCargaMedio01_pu", "p.u.",
                    "Estado de carga medio de la batería en enero",
                    &TResultadoEstudio::EstadoDeCargaMedio01},
    TCifraResultado{"EstadoDeCargaMedio02", "EstadoDeCargaMedio02_pu", "p.u.",
                    "Estado de carga medio de la batería en febrero",
                    &TResultadoEstudio::EstadoDeCargaMedio02},
    TCifraResultado{"EstadoDeCargaMedio03", "EstadoDeCargaMedio03_pu", "p.u.",
                    "Estado de carga medio de la batería en marzo",
                    &TResultadoEstudio::EstadoDeCargaMedio03},
    TCifraResultado{"EstadoDeCargaMedio04", "EstadoDeCargaMedio04_pu", "p.u.",
                    "Estado de carga medio de la batería en abril",
                    &TResultadoEstudio::EstadoDeCargaMedio04},
    TCifraResultado{"EstadoDeCargaMedio05", "EstadoDeCargaMedio05_pu", "p.u.",
                    "Estado de carga medio de la batería en mayo",
                    &TResultadoEstudio::EstadoDeCargaMedio05},
    TCifraResultado{"EstadoDeCargaMedio06", "EstadoDeCargaMedio06_pu", "p.u.",
                    "Estado de carga medio de la batería en junio",
                    &TResultadoEstudio::EstadoDeCargaMedio06},
    TCifraResultado{"EstadoDeCargaMedio07", "EstadoDeCargaMedio07_pu", "p.u.",
                    "Estado de carga medio de la batería en julio",
                    &TResultadoEstudio::EstadoDeCargaMedio07},
    TCifraResultado{"EstadoDeCargaMedio08", "EstadoDeCargaMedio08_pu", "p.u.",
                    "Estado de carga medio de la batería en agosto",
                    &TResultadoEstudio::EstadoDeCargaMedio08},
    TCifraResultado{"EstadoDeCargaMedio09", "EstadoDeCargaMedio09_pu", "p.u.",
                    "Estado de carga medio de la batería en septiembre",
                    &TResultadoEstudio::EstadoDeCargaMedio09},
    TCifraResultado{"EstadoDeCargaMedio10", "EstadoDeCargaMedio10_pu", "p.u.",
                    "Estado de carga medio de la batería en octubre",
                    &TResultadoEstudio::EstadoDeCargaMedio10},
    TCifraResultado{"EstadoDeCargaMedio11", "EstadoDeCargaMedio11_pu", "p.u.",
                    "Estado de carga medio de la batería en noviembre",
                    &TResultadoEstudio::EstadoDeCargaMedio11},
    TCifraResultado{"EstadoDeCargaMedio12", "EstadoDeCargaMedio12_pu", "p.u.",
                    "Estado de carga medio de la batería en diciembre",
                    &TResultadoEstudio::EstadoDeCargaMedio12},
    TCifraResultado{"EnergiaServidaMedia", "EnergiaServidaMedia_kWh_por_anio", "kWh/año",
                    "Energía servida media", &TResultadoEstudio::EnergiaServidaMedia, "1", "0",
                    true},
    TCifraResultado{"CostoInicial", "CostoInicial", "$", "Costo inicial",
                    &TResultadoEstudio::CostoInicial, "1", "0", true},
    TCifraResultado{"CostoCicloDeVida", "CostoCicloDeVida", "$", "Costo del ciclo de vida",
                    &TResultadoEstudio::CostoCicloDeVida, "1", "0", true},
    TCifraResultado{"CostoDeLaEnergia", "CostoDeLaEnergia_por_kWh", "$/kWh", "Costo de la energía",
                    &TResultadoEstudio::CostoDeLaEnergia, "1", "0", true},
};

namespace detalle {

// Converts to any scalar; an optional<double> member takes it through its
// own converting constructor.
struct TCualquiera {
  template <class T>
  requires std::is_scalar_v<T>
  constexpr operator T() const noexcept { return T{}; }
};

// The members of an aggregate: the most initialisers it takes.
template <class T, class... Antes>
constexpr std::size_t MiembrosDe() {
  if constexpr (requires { T{Antes{}..., TCualquiera{}}; }) {
    return MiembrosDe<T, Antes..., TCualquiera>();
  } else {
    return sizeof...(Antes);
  }
}

}  // namespace detalle

// A member added to the record without its line in the table fails here.
static_assert(detalle::MiembrosDe<TResultadoEstudio>() == CifrasDeResultado.size(),
              "every member of TResultadoEstudio needs its line in CifrasDeResultado");

// Whether the record carries costs, and whether a figure is shown for it:
// a figure of the costs only when the record carries them.
inline bool ConCostos(const TResultadoEstudio& r) noexcept { return r.CostoInicial.has_value(); }
inline bool CifraPresente(const TCifraResultado& cifra, const TResultadoEstudio& r) noexcept {
  return !cifra.ConCostos || ConCostos(r);
}

// The figure with barrido.csv's (or the JSON's) key; nullptr for none.
const TCifraResultado* BuscarCifra(std::string_view clave);

// The figure as a number: counts and flags exactly (1 for true), nothing for
// an empty optional.
std::optional<double> LeerCifra(const TResultadoEstudio& r, const TCifraResultado& cifra);
// The reverse; nothing empties an optional and stands for 0 elsewhere.
void EscribirCifra(TResultadoEstudio& r, const TCifraResultado& cifra, std::optional<double> x);

// The figure as barrido.csv writes it: the shortest text that reads back as
// the same double, a count in decimal, a flag's own texts, empty for an
// empty optional.
std::string TextoCsvDeCifra(const TCifraResultado& cifra, std::optional<double> x);

// The record as plain numbers, to send between processes, and back; the
// round trip is exact. An optional figure takes two numbers (present, value).
inline constexpr std::size_t NumerosDeResultado = [] {
  std::size_t n = 0;
  for (const TCifraResultado& c : CifrasDeResultado) {
    n += std::holds_alternative<std::optional<double> TResultadoEstudio::*>(c.Miembro) ? 2 : 1;
  }
  return n;
}();
std::array<double, NumerosDeResultado> NumerosDelResultado(const TResultadoEstudio& r);
TResultadoEstudio ResultadoDeNumeros(const std::array<double, NumerosDeResultado>& x);

}  // namespace albor
