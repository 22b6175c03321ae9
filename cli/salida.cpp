#include "cli/salida.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "numeric/formatos.h"
#include "presentacion/textosresultado.h"

namespace albor::cli {

namespace {

// JSON has no NaN nor infinity: such a value is null.
std::string Numero(double x) { return std::isfinite(x) ? FormatoCorto(x) : "null"; }

std::string Booleano(bool b) { return b ? "true" : "false"; }

std::string Cadena(const std::string& s) {
  std::string salida = "\"";
  for (const char c : s) {
    switch (c) {
      case '"': salida += "\\\""; break;
      case '\\': salida += "\\\\"; break;
      case '\n': salida += "\\n"; break;
      case '\r': salida += "\\r"; break;
      case '\t': salida += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", c);
          salida += escape;
        } else {
          salida += c;
        }
    }
  }
  return salida + "\"";
}

template <class Tabla>
std::string Lista(const Tabla& t) {
  std::string s = "[";
  for (auto it = t.begin(); it != t.end(); ++it) {
    if (it != t.begin()) s += ", ";
    s += Numero(*it);
  }
  return s + "]";
}

// An object's members, written in the order they are added.
class TObjeto {
 public:
  explicit TObjeto(int sangria) : sangria_(sangria) {}
  TObjeto& operator()(const std::string& clave, const std::string& valorJson) {
    miembros_.push_back(std::string(static_cast<std::size_t>(sangria_ + 2), ' ') + Cadena(clave) +
                        ": " + valorJson);
    return *this;
  }
  std::string Texto() const {
    std::string s = "{\n";
    for (std::size_t i = 0; i < miembros_.size(); ++i) {
      s += miembros_[i] + (i + 1 < miembros_.size() ? ",\n" : "\n");
    }
    return s + std::string(static_cast<std::size_t>(sangria_), ' ') + "}";
  }

 private:
  int sangria_;
  std::vector<std::string> miembros_;
};

// The result record's numbers under their documented keys.
std::string ObjetoResultados(const TResultadoEstudio& r, int sangria) {
  TObjeto resultados(sangria);
  resultados("AniosCompletos", std::to_string(r.AniosCompletos))(
      "DiasDeficitEsperados_dias_por_anio", Numero(r.DiasDeficitEsperados))(
      "DiasDeficitNoExcedidos90_dias_por_anio", Numero(r.DiasDeficitNoExcedidos90))(
      "DiasDeficitNoExcedidos10_dias_por_anio", Numero(r.DiasDeficitNoExcedidos10))(
      "DiasExcesoEsperados_dias_por_anio", Numero(r.DiasExcesoEsperados))(
      "DiasExcesoExcedidos90_dias_por_anio", Numero(r.DiasExcesoExcedidos90))(
      "DiasExcesoExcedidos10_dias_por_anio", Numero(r.DiasExcesoExcedidos10))(
      "AniosVidaBateria_anios", r.AniosVidaBateria ? Numero(*r.AniosVidaBateria) : "null")(
      "VidaExtrapolada", Booleano(r.VidaExtrapolada))(
      "EstimacionesDeVida", std::to_string(r.EstimacionesDeVida))("EnergiaDelDiaMedio_Wh_por_dia",
                                                                  Numero(r.EnergiaDelDiaMedio))(
      "DiasDeDeficitPermitidos", std::to_string(r.DiasDeDeficitPermitidos))(
      "Cumple", Booleano(r.Cumple))("EnergiaNoServidaMedia_kWh_por_anio",
                                    Numero(r.EnergiaNoServidaMedia))(
      "PorcentajeNoServido_pct", Numero(r.PorcentajeNoServido))("EnergiaExcesoMedia_kWh_por_anio",
                                                                Numero(r.EnergiaExcesoMedia))(
      "UbicacionFueraDeGrilla", Booleano(r.UbicacionFueraDeGrilla));
  return resultados.Texto();
}

}  // namespace

std::string TextoResultados(const TResultadoEstudio& r, const std::filesystem::path& carpeta) {
  std::string s;
  for (const TFilaDeResultado& fila : FilasDeResultado(r)) {
    s += fila.Titulo + " " + fila.Valor + (fila.Unidad.empty() ? "" : " " + fila.Unidad) + "\n";
  }
  s += TextoVeredicto(r) + "\n";
  if (r.UbicacionFueraDeGrilla) s += "Aviso: " + TextoAvisoUbicacion(r) + "\n";
  s += "Archivos de resultados en: " + carpeta.string() + "\n";
  return s;
}

std::string TextoJson(const Escenario& e, const TResultadoEstudio& r,
                      const std::filesystem::path& carpeta) {
  TObjeto entradas(2);
  entradas("Latitud_grados", Numero(e.Latitud))("Longitud_grados", Numero(e.Longitud))(
      "CurvaDeCarga_W", Lista(e.CurvaDeCarga))("FactoresEstacionales_pu",
                                               Lista(e.FactoresEstacionales))("Capacidad_Ah",
                                                                              Numero(e.Capacidad))(
      "CoeficienteTermico_por_C", Numero(e.CoeficienteTermico))("TemperaturaNominal_C",
                                                                Numero(e.TemperaturaNominal))(
      "ImaxDescarga_A", Numero(e.ImaxDescarga))("ImaxRecarga_A", Numero(e.ImaxRecarga))(
      "Tension_V", Numero(e.Tension))("ProfundidadPermitida_pu", Numero(e.ProfundidadPermitida))(
      "RendimientoCarga_pu", Numero(e.RendimientoCarga))("VidaUtil_Profundidad1_pu",
                                                         Numero(e.VidaUtil_Profundidad1))(
      "VidaUtil_Ciclos1", Numero(e.VidaUtil_Ciclos1))("VidaUtil_Profundidad2_pu",
                                                      Numero(e.VidaUtil_Profundidad2))(
      "VidaUtil_Ciclos2", Numero(e.VidaUtil_Ciclos2))("NPaneles", std::to_string(e.NPaneles))(
      "PotenciaPicoPorPanel_W", Numero(e.PotenciaPicoPorPanel))("Angulo_grados", Numero(e.Angulo))(
      "UnAnguloPorMes", std::to_string(e.UnAnguloPorMes))(
      "AngulosMensuales_grados", Lista(e.AngulosMensuales))("AniosASimular",
                                                            std::to_string(e.AniosASimular()))(
      "DiasDeDeficitPermitidos", std::to_string(e.DiasDeDeficitPermitidos))(
      "UsarModeloCEGH", Booleano(e.UsarModeloCEGH));

  const std::string resultados = ObjetoResultados(r, 2);

  TObjeto textos(2);
  for (const TFilaDeResultado& fila : FilasDeResultado(r)) textos(fila.Control, Cadena(fila.Valor));
  textos("veredicto", Cadena(TextoVeredicto(r)));

  TObjeto todo(0);
  todo("entradas", entradas.Texto())("resultados", resultados)("textos", textos.Texto())(
      "carpeta_resultados", Cadena(carpeta.string()));
  return todo.Texto() + "\n";
}

std::string TextoJsonBarrido(const TPlanBarrido& plan,
                             const std::vector<TResultadoEstudio>& resultados,
                             std::optional<std::size_t> elegido,
                             const std::filesystem::path& archivo) {
  const auto valores = [&plan](std::size_t i, int sangria) {
    TObjeto o(sangria);
    for (std::size_t v = 0; v < plan.Variables().size(); ++v) {
      o(plan.Variables()[v].Campo, Numero(plan.ValoresDelCaso(i)[v]));
    }
    return o.Texto();
  };
  std::string variables = "[";
  for (const TVariableBarrido& v : plan.Variables()) {
    TObjeto o(4);
    o("campo", Cadena(v.Campo))("desde", Numero(v.Desde))("hasta", Numero(v.Hasta))("paso",
                                                                                    Numero(v.Paso));
    variables += (variables.size() > 1 ? ", " : "") + o.Texto();
  }
  variables += "]";
  std::string casos = "[";
  for (std::size_t i = 0; i < resultados.size(); ++i) {
    TObjeto o(4);
    o("caso", std::to_string(i + 1))("valores", valores(i, 6))("resultados",
                                                               ObjetoResultados(resultados[i], 6));
    casos += (i > 0 ? ", " : "") + o.Texto();
  }
  casos += "]";
  std::string masChico = "null";
  if (elegido) {
    TObjeto o(2);
    o("caso", std::to_string(*elegido + 1))("valores", valores(*elegido, 4))(
        "veredicto", Cadena(TextoVeredicto(resultados.at(*elegido))));
    masChico = o.Texto();
  }
  TObjeto todo(0);
  todo("variables", variables)("sistema_mas_chico", masChico)("casos", casos)(
      "archivo_barrido", Cadena(archivo.string()));
  return todo.Texto() + "\n";
}

}  // namespace albor::cli
