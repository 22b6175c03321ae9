#include "cli/salida.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <vector>

#include "numeric/formatos.h"
#include "numeric/textos.h"
#include "presentacion/textosresultado.h"
#include "scenario/campos.h"
#include "study/cifrasresultado.h"
#include "study/costosestudio.h"
#include "study/sistema.h"

namespace albor::cli {

namespace {

// JSON has no NaN nor infinity: such a value is null.
std::string Numero(double x) { return std::isfinite(x) ? FormatoCorto(x) : "null"; }

std::string Booleano(bool b) { return b ? "true" : "false"; }

// A path's bytes need not be UTF-8; JSON must be.
std::string Cadena(const std::string& s) {
  std::string salida = "\"";
  for (const char c : TextoUtf8Valido(s)) {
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

// The result record's figures under their documented keys, in the figure
// table's order.
std::string ObjetoResultados(const TResultadoEstudio& r, int sangria) {
  TObjeto resultados(sangria);
  for (const TCifraResultado& cifra : CifrasDeResultado) {
    if (!CifraPresente(cifra, r)) continue;
    const std::optional<double> x = LeerCifra(r, cifra);
    std::string valor = "null";
    if (std::holds_alternative<bool TResultadoEstudio::*>(cifra.Miembro)) {
      valor = Booleano(x.value_or(0) != 0);
    } else if (std::holds_alternative<int32_t TResultadoEstudio::*>(cifra.Miembro)) {
      valor = std::to_string(static_cast<int64_t>(x.value_or(0)));
    } else if (x) {
      valor = Numero(*x);
    }
    resultados(std::string(cifra.ClaveJson), valor);
  }
  return resultados.Texto();
}

// The scenario's fields under their JSON keys, in the file's order; a table
// of the scenario is one list.
TObjeto ObjetoEscenario(const Escenario& e, int sangria) {
  const auto texto = [&e](const TCampoEscenario& campo) {
    const double x = campo.Valor(e);
    switch (campo.Tipo) {
      case TTipoDeCampo::Entero: return std::to_string(static_cast<int32_t>(x));
      case TTipoDeCampo::Booleano: return Booleano(x != 0);
      case TTipoDeCampo::Real: break;
    }
    return Numero(x);
  };
  TObjeto objeto(sangria);
  const std::vector<TCampoEscenario>& campos = CamposDeEscenario();
  for (std::size_t i = 0; i < campos.size();) {
    const TCampoEscenario& campo = campos[i];
    if (EsCampoDePrecio(campo.Nombre) && !TienePrecios(e)) {
      ++i;
      continue;
    }
    if (campo.Indice < 0) {
      objeto(ClaveJson(campo), texto(campo));
      ++i;
      continue;
    }
    std::string lista = "[";
    for (; i < campos.size() && campos[i].Grupo == campo.Grupo; ++i) {
      lista += (lista.size() > 1 ? ", " : "") + texto(campos[i]);
    }
    objeto(ClaveJson(campo), lista + "]");
  }
  return objeto;
}

}  // namespace

std::string TextoResultados(const TResultadoEstudio& r, const std::filesystem::path& carpeta,
                            const TOrigenDelSol* sol) {
  std::string s;
  for (const TFilaDeResultado& fila : FilasDeResultado(r)) {
    s += fila.Titulo + " " + fila.Valor + (fila.Unidad.empty() ? "" : " " + fila.Unidad) + "\n";
  }
  {
    const TFilaDeResultado fila = FilaEstadoDeCargaMensual(r);
    s += fila.Titulo + " " + fila.Valor + " " + fila.Unidad + "\n";
  }
  for (const TFilaDeResultado& fila : FilasDeCostos(r)) {
    s += fila.Titulo + " " + fila.Valor + (fila.Unidad.empty() ? "" : " " + fila.Unidad) + "\n";
  }
  s += TextoVeredicto(r) + "\n";
  if (r.UbicacionFueraDeGrilla) s += "Aviso: " + TextoAvisoUbicacion(r) + "\n";
  if (sol != nullptr) s += TextoOrigenDelSol(*sol) + "\n";
  s += "Archivos de resultados en: " + carpeta.string() + "\n";
  return s;
}

std::string TextoDelBanco(const Escenario& e, const TResultadoEstudio& r) {
  const TCapacidadBanco c = CapacidadDelBanco(e, r.EnergiaDelDiaMedio);
  std::string s = "Banco de baterías: " + FormatoCorto(e.Capacidad) + " Ah a " +
                  FormatoCorto(e.Tension) + " V = " + FormatoF(c.EnergiaKWh, 9, 2) +
                  " kWh; utilizables " + FormatoF(c.UtilKWh, 9, 2) +
                  " kWh: " + FormatoF(c.DiasDeAutonomia, 9, 1) + " días de autonomía";
  if (const TQuimicaBateria* q = BuscarQuimica(e.QuimicaBateria)) {
    s += " (" + std::string(q->Nombre) + ")";
  }
  return s + "\n";
}

std::string TextoJson(const Escenario& e, const TResultadoEstudio& r,
                      const std::filesystem::path& carpeta, const TOrigenDelSol* sol) {
  const TObjeto entradas = ObjetoEscenario(e, 2);

  const std::string resultados = ObjetoResultados(r, 2);

  TObjeto textos(2);
  for (const TFilaDeResultado& fila : FilasDeResultado(r)) textos(fila.Control, Cadena(fila.Valor));
  textos("veredicto", Cadena(TextoVeredicto(r)));

  TObjeto todo(0);
  todo("entradas", entradas.Texto())("resultados", resultados)("textos", textos.Texto())(
      "carpeta_resultados", Cadena(carpeta.string()));
  if (sol != nullptr) {
    todo("modelo_del_sol", Cadena(sol->Modelo))("datos_del_sitio", Cadena(sol->Datos));
  }
  return todo.Texto() + "\n";
}

std::string TextoJsonBarrido(const TPlanBarrido& plan,
                             const std::vector<TResultadoEstudio>& resultados,
                             std::optional<std::size_t> elegido,
                             const std::filesystem::path& archivo,
                             const std::vector<std::string>& errores) {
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
    const bool fallido = i < errores.size() && !errores[i].empty();
    o("caso", std::to_string(i + 1))("valores", valores(i, 6))(
        "resultados", fallido ? "null" : ObjetoResultados(resultados[i], 6));
    if (fallido) o("error", Cadena(errores[i]));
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

std::string TextoJsonDimensionado(const TDimensionadoEstudio& d, bool porCosto,
                                  std::size_t casosDeLaGrilla,
                                  const std::filesystem::path& archivo) {
  std::string caso = "null";
  std::string resultados = "null";
  if (d.Busqueda.Elegido) {
    const TCasoEvaluado& elegido = d.Busqueda.Evaluados.at(*d.Busqueda.Elegido);
    TObjeto o(2);
    o("NPaneles", Numero(elegido.Caso.NPaneles))("Capacidad", Numero(elegido.Caso.Capacidad));
    caso = o.Texto();
    resultados = ObjetoResultados(d.Resultados.at(*d.Busqueda.Elegido), 2);
  }
  TObjeto todo(0);
  todo("objetivo", Cadena(porCosto ? "costo" : "tamano"))(
      "estudios", std::to_string(d.Busqueda.Evaluaciones()))("casos_de_la_grilla",
                                                             std::to_string(casosDeLaGrilla))(
      "grilla_completa", Booleano(d.Busqueda.GrillaCompleta))("caso", caso)(
      "resultados", resultados)("archivo_dimensionado", Cadena(archivo.string()));
  return todo.Texto() + "\n";
}

void AvisarSiNoEsUtf8(const std::filesystem::path& ruta) {
  static bool avisado = false;
  const std::string bytes = ruta.string();
  const std::string valido = TextoUtf8Valido(bytes);
  if (avisado || valido == bytes) return;
  avisado = true;
  std::cerr << "albor-cli: La ruta «" << valido
            << "» no es UTF-8 válido: se escribió con caracteres de reemplazo\n";
}

}  // namespace albor::cli
