#include "presentacion/textosresultado.h"

#include "numeric/formatos.h"

namespace albor {

const char* const AvisoFueraDeGrilla =
    "El sitio está fuera de la grilla de los datos (30–35° S, 53.5–58.5° O): se usaron los "
    "factores del nodo más cercano del borde.";

std::string TextoCifra(double x) { return FormatoFijo(x, 6, 1); }

std::vector<TFilaDeResultado> FilasDeResultado(const TResultadoEstudio& r) {
  std::string vida = "sin desgaste";
  std::string unidadVida;
  if (r.AniosVidaBateria) {
    vida = TextoCifra(*r.AniosVidaBateria);
    unidadVida = r.VidaExtrapolada ? "años (extrapolada)" : "años";
  }
  return {
      {"eDDDEsperados", "Días de Déficit esperados:", TextoCifra(r.DiasDeficitEsperados),
       "días/año"},
      {"eDDDpne90", "Días de déficit con probabilidad 90% de no ser excedidos:",
       TextoCifra(r.DiasDeficitNoExcedidos90), "días/año"},
      {"eDDEEsperados", "Días de exceso esperados:", TextoCifra(r.DiasExcesoEsperados),
       "días/año"},
      {"eDDEpe90", "Días de exceso con probabilidad 90% de ser excedidos:",
       TextoCifra(r.DiasExcesoExcedidos90), "días/año"},
      {"eBatDeg_med", "Años de vida esperados de la batería:", vida, unidadVida},
      {"lblEnergiaDelDiaMedio", "Energía del día medio [Wh]:", TextoCifra(r.EnergiaDelDiaMedio),
       "Wh/día"},
      {"eAniosCompletos", "Años completos simulados:", std::to_string(r.AniosCompletos), ""},
      {"eEnergiaNoServida", "Energía no servida media:", TextoCifra(r.EnergiaNoServidaMedia),
       "kWh/año"},
      {"ePorcentajeNoServido", "Parte de la carga no servida:", TextoCifra(r.PorcentajeNoServido),
       "%"},
      {"eEnergiaExceso", "Energía en exceso media:", TextoCifra(r.EnergiaExcesoMedia), "kWh/año"},
  };
}

std::string TextoVeredicto(const TResultadoEstudio& r) {
  const std::string p90 = TextoCifra(r.DiasDeficitNoExcedidos90);
  const std::string dias = std::to_string(r.DiasDeDeficitPermitidos) +
                           (r.DiasDeDeficitPermitidos == 1 ? " día permitido" : " días permitidos");
  if (r.Cumple) return "Cumple: déficit p90 " + p90 + " ≤ " + dias;
  return "No cumple: déficit p90 " + p90 + " > " + dias;
}

std::string TextoAvisoUbicacion(const TResultadoEstudio& r) {
  return r.UbicacionFueraDeGrilla ? AvisoFueraDeGrilla : "";
}

}  // namespace albor
