#include "study/validacion.h"

#include <cmath>

#include "components/bateria.h"
#include "numeric/errores.h"
#include "numeric/formatos.h"
#include "scenario/archivoescenario.h"

namespace albor {

namespace {

class TRevision {
 public:
  void Agregar(std::string campo, const std::string& que, const std::string& valor,
               const std::string& requisito) {
    problemas.push_back({campo, que + " (" + campo + ") = " + valor + ": " + requisito + "."});
  }

  // A finite real within [minimo, maximo]; either end may be open (infinite).
  void Real(std::string campo, const std::string& que, double x, double minimo, double maximo,
            const std::string& requisito) {
    if (!std::isfinite(x)) {
      Agregar(std::move(campo), que, TextoDeValor(x), "debe ser un número finito");
    } else if (!(x >= minimo && x <= maximo)) {
      Agregar(std::move(campo), que, TextoDeValor(x), requisito);
    }
  }

  void Finito(std::string campo, const std::string& que, double x) {
    Real(std::move(campo), que, x, -INFINITY, INFINITY, "");
  }

  template <int Primero, std::size_t N>
  void Tabla(const char* nombre, const std::string& que, const TTablaR<Primero, N>& t,
             double minimo, double maximo, const std::string& requisito) {
    for (int i = t.primero; i <= t.ultimo; ++i) {
      Real(std::string(nombre) + "[" + std::to_string(i) + "]", que, t[i], minimo, maximo,
           requisito);
    }
  }

  // A table of the twelve months, whatever its first index: the user reads
  // the month as 1 to 12, as the dialogs show it.
  template <int Primero>
  void TablaMensual(const char* nombre, const std::string& que, const TTablaR<Primero, 12>& t,
                    double minimo, double maximo, const std::string& requisito) {
    for (int i = t.primero; i <= t.ultimo; ++i) {
      Real(std::string(nombre) + "[" + std::to_string(i) + "]",
           que + " " + std::to_string(i - Primero + 1), t[i], minimo, maximo, requisito);
    }
  }

  void Entero(std::string campo, const std::string& que, int32_t x, int32_t minimo,
              int32_t maximo) {
    if (x < minimo || x > maximo) {
      Agregar(std::move(campo), que, std::to_string(x),
              "debe estar entre " + std::to_string(minimo) + " y " + std::to_string(maximo));
    }
  }

  std::vector<TProblemaEscenario> problemas;
};

}  // namespace

std::vector<TProblemaEscenario> RevisarEscenario(const Escenario& e) {
  TRevision r;
  r.Real("Latitud", "La latitud", e.Latitud, -90, 90, "debe estar entre -90 y 90 grados");
  r.Real("Longitud", "La longitud", e.Longitud, -180, 180, "debe estar entre -180 y 180 grados");
  r.Tabla("CurvaDeCarga", "La potencia de la carga", e.CurvaDeCarga, 0, INFINITY,
          "no puede ser negativa");
  r.TablaMensual("FactoresEstacionales", "El factor estacional del mes", e.FactoresEstacionales, 0,
                 INFINITY, "no puede ser negativo");
  // The study measures deficit and excess in days of the average day's
  // energy: a load that takes nothing leaves nothing to measure them by.
  if (r.problemas.empty() && !(e.ConsumoMedioDiario() > 0)) {
    r.problemas.push_back(
        {"CurvaDeCarga[0]",
         "La carga no consume energía (la curva de carga o sus factores estacionales son todos "
         "0): el déficit y el exceso se miden en días de la energía del día medio, que debe ser "
         "mayor que 0."});
  }

  r.Finito("Capacidad", "La capacidad de la batería", e.Capacidad);
  r.Finito("CoeficienteTermico", "El coeficiente térmico", e.CoeficienteTermico);
  r.Finito("TemperaturaNominal", "La temperatura nominal", e.TemperaturaNominal);
  r.Finito("ImaxDescarga", "La corriente máxima de descarga", e.ImaxDescarga);
  r.Finito("ImaxRecarga", "La corriente máxima de recarga", e.ImaxRecarga);
  r.Finito("Tension", "La tensión", e.Tension);
  r.Finito("ProfundidadPermitida", "La profundidad de descarga permitida", e.ProfundidadPermitida);
  r.Finito("RendimientoCarga", "El rendimiento de carga", e.RendimientoCarga);
  r.Finito("VidaUtil_Profundidad1", "La profundidad 1 de la curva de vida",
           e.VidaUtil_Profundidad1);
  r.Finito("VidaUtil_Ciclos1", "El número de ciclos 1 de la curva de vida", e.VidaUtil_Ciclos1);
  r.Finito("VidaUtil_Profundidad2", "La profundidad 2 de la curva de vida",
           e.VidaUtil_Profundidad2);
  r.Finito("VidaUtil_Ciclos2", "El número de ciclos 2 de la curva de vida", e.VidaUtil_Ciclos2);
  // The battery bank's own checks, as it makes them when a study creates it
  // at the program's ambient temperature; a value that is not finite has
  // been told already.
  const std::size_t finitos = r.problemas.size();
  const double factorTemperatura =
      1.0 + e.CoeficienteTermico * (TemperaturaAmbientePorOmision - e.TemperaturaNominal);
  for (const auto& falla : {RevisarBateria(e.Capacidad, e.Tension, e.RendimientoCarga,
                                           factorTemperatura, e.ProfundidadPermitida),
                            RevisarCurvaDeVida(e.VidaUtil_Profundidad1, e.VidaUtil_Profundidad2,
                                               e.VidaUtil_Ciclos1, e.VidaUtil_Ciclos2)}) {
    if (!falla || r.problemas.size() != finitos) continue;
    const std::string campo = falla->Campo;
    std::string que = falla->Parametro;
    que[0] = static_cast<char>(que[0] - ('a' - 'A'));  // the texts start with "la", "el"
    if (campo == "VidaUtil_Profundidad1" && falla->SinValor) {
      r.Agregar(
          campo, que, TextoDeValor(falla->Valor),
          "debe ser menor que la profundidad 2 (" + TextoDeValor(e.VidaUtil_Profundidad2) + ")");
    } else if (campo == "VidaUtil_Ciclos2" && falla->SinValor) {
      r.Agregar(campo, que, TextoDeValor(falla->Valor),
                "no puede ser mayor que el número de ciclos 1 (" +
                    TextoDeValor(e.VidaUtil_Ciclos1) + ")");
    } else if (campo == "CoeficienteTermico") {
      r.problemas.push_back({campo, "El factor de temperatura 1 + CoeficienteTermico × (" +
                                        TextoDeValor(TemperaturaAmbientePorOmision) +
                                        " − TemperaturaNominal) = " + TextoDeValor(falla->Valor) +
                                        ": " + falla->Requisito + "."});
    } else {
      r.Agregar(campo, que, TextoDeValor(falla->Valor), falla->Requisito);
    }
  }

  r.Entero("NPaneles", "El número de paneles", e.NPaneles, 0, INT32_MAX);
  r.Real("PotenciaPicoPorPanel", "La potencia pico por panel", e.PotenciaPicoPorPanel, 0, INFINITY,
         "no puede ser negativa");
  r.Real("Angulo", "La inclinación de los paneles", e.Angulo, 0, 180,
         "debe estar entre 0 y 180 grados");
  r.TablaMensual("AngulosMensuales", "La inclinación del mes", e.AngulosMensuales, 0, 180,
                 "debe estar entre 0 y 180 grados");
  r.Entero("AniosASimular", "Los años a simular", e.AniosASimular(), AniosMinimos, AniosMaximos);
  r.Entero("DiasDeDeficitPermitidos", "Los días de déficit permitidos", e.DiasDeDeficitPermitidos,
           0, DiasPermitidosMaximos);
  return r.problemas;
}

void VerificarEscenario(const Escenario& escenario) {
  const std::vector<TProblemaEscenario> problemas = RevisarEscenario(escenario);
  if (!problemas.empty()) throw ErrorAlbor(problemas.front().Mensaje, ClaseDeError::Rango);
}

bool FueraDeLaGrilla(double latitud, double longitud) {
  return !(latitud >= 30 && latitud <= 35 && longitud >= 53.5 && longitud <= 58.5);
}

Escenario LeerEscenario(const std::filesystem::path& archivo) {
  std::vector<TCampoLeido> lineas;
  Escenario escenario = LeerArchivoEscenario(archivo, &lineas);
  const std::vector<TProblemaEscenario> problemas = RevisarEscenario(escenario);
  if (problemas.empty()) return escenario;
  const TProblemaEscenario& p = problemas.front();
  int32_t linea = 0;
  for (const TCampoLeido& l : lineas) {
    if (l.Campo == p.Campo) linea = l.Linea;
  }
  throw ErrorAlbor(archivo.string() + ", línea " + std::to_string(linea) + ": " + p.Mensaje,
                   ClaseDeError::Rango);
}

}  // namespace albor
