#include "study/validacion.h"

#include "components/bateria.h"
#include "numeric/errores.h"
#include "numeric/formatos.h"
#include "scenario/archivoescenario.h"
#include "scenario/campos.h"
#include "study/sistema.h"

namespace albor {

namespace {

// A fault of a battery parameter as the bank's checks find it, told with
// the field's caption.
TProblemaEscenario ProblemaDeBateria(const Escenario& e, const TFallaDeParametro& falla) {
  const std::string campo = falla.Campo;
  const TCampoEscenario* const c = BuscarCampo(campo);
  const std::string titulo = c != nullptr ? c->Titulo : campo;
  const std::string valor = TextoDeValor(falla.Valor);
  if (campo == "VidaUtil_Profundidad1" && falla.SinValor) {
    return {campo, titulo + " = " + valor + ": " + "debe ser menor que la del punto 2 (" +
                       TextoDeValor(e.VidaUtil_Profundidad2) + ")."};
  }
  if (campo == "VidaUtil_Ciclos2" && falla.SinValor) {
    return {campo, titulo + " = " + valor + ": " + "no puede ser mayor que la del punto 1 (" +
                       TextoDeValor(e.VidaUtil_Ciclos1) + ")."};
  }
  if (campo == "CoeficienteTermico") {
    return {campo, "El factor de temperatura 1 + coeficiente térmico × (" +
                       TextoDeValor(TemperaturaAmbientePorOmision) +
                       " − temperatura nominal) = " + valor + ": " + falla.Requisito + "."};
  }
  return {campo, titulo + " = " + valor + ": " + falla.Requisito + "."};
}

}  // namespace

std::vector<TProblemaEscenario> RevisarEscenario(const Escenario& e) {
  std::vector<TProblemaEscenario> problemas;
  // The faults found before the battery's first field.
  std::size_t antesDeLaBateria = 0;
  // Each field against its own range, in the file's order; the checks that
  // tie fields together follow the last field they read.
  for (const TCampoEscenario& campo : CamposDeEscenario()) {
    if (campo.Nombre == "Capacidad") antesDeLaBateria = problemas.size();
    if (const auto mensaje = ProblemaDeRango(campo, campo.Valor(e))) {
      problemas.push_back({campo.Nombre, *mensaje});
    }
    const bool ultimoFactor = campo.Grupo == "FactoresEstacionales" &&
                              campo.Indice == decltype(e.FactoresEstacionales)::ultimo;
    if (ultimoFactor && problemas.empty() && !(e.ConsumoMedioDiario() > 0)) {
      // The study measures deficit and excess in days of the average day's
      // energy: a load that takes nothing leaves nothing to measure them by.
      problemas.push_back(
          {"CurvaDeCarga[0]",
           "La carga no consume energía (la curva de carga o sus factores estacionales son "
           "todos 0): el déficit y el exceso se miden en días de la energía del día medio, que "
           "debe ser mayor que 0."});
    }
    // The battery bank's own checks, as it makes them when a study creates
    // it at the program's ambient temperature, once its values are all
    // finite (a value that is not has been told already); the first fault.
    if (campo.Nombre == "VidaUtil_Ciclos2" && problemas.size() == antesDeLaBateria) {
      const double factorTemperatura =
          1.0 + e.CoeficienteTermico * (TemperaturaAmbientePorOmision - e.TemperaturaNominal);
      for (const auto& falla : {RevisarBateria(e.Capacidad, e.Tension, e.RendimientoCarga,
                                               factorTemperatura, e.ProfundidadPermitida),
                                RevisarCurvaDeVida(e.VidaUtil_Profundidad1, e.VidaUtil_Profundidad2,
                                                   e.VidaUtil_Ciclos1, e.VidaUtil_Ciclos2)}) {
        if (falla) {
          problemas.push_back(ProblemaDeBateria(e, *falla));
          break;
        }
      }
    }
    // The controller and the inverter, once their own fields are told.
    if (campo.Nombre == "InversorSiempreEncendido" && problemas.empty()) {
      if (const auto falla = RevisarSistema(e)) problemas.push_back({falla->Campo, falla->Mensaje});
    }
  }
  return problemas;
}

void VerificarEscenario(const Escenario& escenario) {
  const std::vector<TProblemaEscenario> problemas = RevisarEscenario(escenario);
  if (!problemas.empty()) throw ErrorAlbor(problemas.front().Mensaje, ClaseDeError::Rango);
}

bool FueraDeLaGrilla(double latitud, double longitud) {
  return !(latitud >= 30 && latitud <= 35 && longitud >= 53.5 && longitud <= 58.5);
}

Escenario LeerEscenario(const std::filesystem::path& archivo, std::string* sitio) {
  std::vector<TCampoLeido> lineas;
  Escenario escenario = LeerArchivoEscenario(archivo, &lineas, sitio);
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
