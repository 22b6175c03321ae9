#include "presentacion/textosresultado.h"

#include <cmath>
#include <utility>

#include "numeric/formatos.h"
#include "study/cifrasresultado.h"

namespace albor {

const char* const AvisoFueraDeGrilla =
    "El sitio está fuera de la grilla de los datos (30–35° S, 53.5–58.5° O): se usaron los "
    "factores del nodo más cercano del borde.";

std::string TextoCifra(double x) { return FormatoFijo(x, 6, 1); }

std::vector<TFilaDeResultado> FilasDeResultado(const TResultadoEstudio& r) {
  // The results box's controls, in its order, and the figure each shows.
  // Captions and units come from the figure table, but for the two texts the
  // box has always shown: the average day's caption carries its unit, and
  // the count of full years shows none.
  struct TControl {
    const char* control;
    const char* clave;
    const char* titulo = nullptr;  // the figure's caption when none
    bool conUnidad = true;
  };
  static const TControl controles[] = {
      {"eDDDEsperados", "DiasDeficitEsperados"},
      {"eDDDpne90", "DiasDeficitNoExcedidos90"},
      {"eDDEEsperados", "DiasExcesoEsperados"},
      {"eDDEpe90", "DiasExcesoExcedidos90"},
      {"eBatDeg_med", "AniosVidaBateria"},
      {"lblEnergiaDelDiaMedio", "EnergiaDelDiaMedio", "Energía del día medio [Wh]:"},
      {"eAniosCompletos", "AniosCompletos", nullptr, false},
      {"eEnergiaNoServida", "EnergiaNoServidaMedia"},
      {"ePorcentajeNoServido", "PorcentajeNoServido"},
      {"eEnergiaExceso", "EnergiaExcesoMedia"},
      {"eDiasConCorte", "DiasConCorteEsperados"},
      {"eDiasConCorte90", "DiasConCorteNoExcedidos90"},
      {"eDiasConBateriaLlena", "DiasConBateriaLlenaEsperados"},
  };
  std::vector<TFilaDeResultado> filas;
  for (const TControl& c : controles) {
    const TCifraResultado& cifra = *BuscarCifra(c.clave);
    TFilaDeResultado fila{c.control,
                          c.titulo != nullptr ? c.titulo : std::string(cifra.Titulo) + ":", "",
                          c.conUnidad ? std::string(cifra.Unidad) : ""};
    const std::optional<double> x = LeerCifra(r, cifra);
    if (!x) {
      // Only the battery's life may be missing: the battery never wore.
      fila.Valor = "sin desgaste";
      fila.Unidad.clear();
    } else if (std::holds_alternative<int32_t TResultadoEstudio::*>(cifra.Miembro)) {
      fila.Valor = std::to_string(static_cast<int64_t>(*x));
    } else {
      fila.Valor = TextoCifra(*x);
    }
    if (cifra.Clave == "AniosVidaBateria" && x && r.VidaExtrapolada) {
      fila.Unidad += " (extrapolada)";
    }
    filas.push_back(std::move(fila));
  }
  return filas;
}

TFilaDeResultado FilaEstadoDeCargaMensual(const TResultadoEstudio& r) {
  static const char* const claves[] = {
      "EstadoDeCargaMedio01", "EstadoDeCargaMedio02", "EstadoDeCargaMedio03",
      "EstadoDeCargaMedio04", "EstadoDeCargaMedio05", "EstadoDeCargaMedio06",
      "EstadoDeCargaMedio07", "EstadoDeCargaMedio08", "EstadoDeCargaMedio09",
      "EstadoDeCargaMedio10", "EstadoDeCargaMedio11", "EstadoDeCargaMedio12"};
  TFilaDeResultado fila{"lblEstadoDeCargaMensual",
                        "Estado de carga medio de la batería por mes, de enero a diciembre:", "",
                        std::string(BuscarCifra(claves[0])->Unidad)};
  for (const char* clave : claves) {
    if (!fila.Valor.empty()) fila.Valor += ' ';
    fila.Valor += FormatoFijo(LeerCifra(r, *BuscarCifra(clave)).value_or(0), 6, 2);
  }
  return fila;
}

const char* const TextoSinEnergiaServida = "sin energía servida";

std::vector<TFilaDeResultado> FilasDeCostos(const TResultadoEstudio& r) {
  std::vector<TFilaDeResultado> filas;
  if (!ConCostos(r)) return filas;
  static const std::pair<const char*, const char*> controles[] = {
      {"eEnergiaServida", "EnergiaServidaMedia"},
      {"eCostoInicial", "CostoInicial"},
      {"eCostoCicloDeVida", "CostoCicloDeVida"},
      {"eCostoDeLaEnergia", "CostoDeLaEnergia"},
  };
  for (const auto& [control, clave] : controles) {
    const TCifraResultado& cifra = *BuscarCifra(clave);
    TFilaDeResultado fila{control, std::string(cifra.Titulo) + ":", "", std::string(cifra.Unidad)};
    const double x = LeerCifra(r, cifra).value_or(0);
    if (std::isinf(x)) {
      fila.Valor = TextoSinEnergiaServida;
      fila.Unidad.clear();
    } else {
      // Money to the cent; the energy as the other figures.
      fila.Valor = cifra.Unidad.starts_with("$") ? FormatoFijo(x, 12, 2) : TextoCifra(x);
    }
    filas.push_back(std::move(fila));
  }
  return filas;
}

std::string TextoVeredicto(const TResultadoEstudio& r) {
  const std::string p90 = TextoCifra(r.DiasDeficitNoExcedidos90);
  const std::string dias = std::to_string(r.DiasDeDeficitPermitidos) +
                           (r.DiasDeDeficitPermitidos == 1 ? " día permitido" : " días permitidos");
  if (r.Cumple) return "Cumple: déficit p90 " + p90 + " ≤ " + dias;
  return "No cumple: déficit p90 " + p90 + " > " + dias;
}

std::string TextoOrigenDelSol(const TOrigenDelSol& sol) {
  return "Modelo del sol: " + sol.Modelo + "\nDatos del sitio: " + sol.Datos;
}

std::string TextoAvisoUbicacion(const TResultadoEstudio& r) {
  return r.UbicacionFueraDeGrilla ? AvisoFueraDeGrilla : "";
}

}  // namespace albor
