// The sweep's arguments as albor-cli reads them: one argument per line after
// "barrido" (--variar, --fijar, --anios, --hilos, --datos, --json, the
// scenario's name...). An order the reader accepts becomes the plan on the
// default scenario (the scenario's file is not read: the scenario reader has
// a target of its own), and a plan that is accepted is rendered as the
// sweep's table and JSON with every other case failed, its reason the
// input's last line. No case runs: a study has a target of its own; and a
// plan of more than a few hundred cases is not made (see below).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "cli/argumentos.h"
#include "cli/salida.h"
#include "numeric/errores.h"
#include "numeric/textos.h"
#include "scenario/escenario.h"
#include "study/barrido.h"
#include "study/validacion.h"

namespace {

std::vector<std::string> Argumentos(const std::uint8_t* datos, std::size_t n) {
  std::vector<std::string> argumentos{"barrido"};
  std::string actual;
  for (std::size_t i = 0; i < n; ++i) {
    if (datos[i] == '\n') {
      argumentos.push_back(actual);
      actual.clear();
    } else {
      actual.push_back(static_cast<char>(datos[i]));
    }
  }
  if (!actual.empty()) argumentos.push_back(actual);
  return argumentos;
}

bool EsUtf8Valido(const std::string& texto) { return albor::TextoUtf8Valido(texto) == texto; }

// What a sweep's plan promises about its cases: every value finite, within
// its range (up to rounding), each variable's values strictly ascending, the
// first variable outermost, and every member a scenario without faults.
void RevisarPlan(const albor::TPlanBarrido& plan) {
  using namespace albor;
  const auto& variables = plan.Variables();
  if (plan.Casos() == 0 || plan.Casos() > CasosDeBarridoMaximos) std::abort();
  std::size_t producto = 1;
  for (const TVariableBarrido& v : variables) {
    const std::vector<double> valores = ValoresDeVariable(v);
    if (valores.empty()) std::abort();
    const double holgura = 1e-9 * (std::abs(v.Desde) + std::abs(v.Hasta) + v.Paso);
    for (std::size_t k = 0; k < valores.size(); ++k) {
      if (!std::isfinite(valores[k])) std::abort();
      if (valores[k] < v.Desde - holgura || valores[k] > v.Hasta + holgura) std::abort();
      // Two equal values would be two identical cases.
      if (k > 0 && !(valores[k] > valores[k - 1])) std::abort();
    }
    producto *= valores.size();
  }
  if (producto != plan.Casos()) std::abort();
  for (const std::size_t i : {std::size_t{0}, plan.Casos() - 1}) {
    if (plan.ValoresDelCaso(i).size() != variables.size()) std::abort();
    if (!RevisarEscenario(plan.Miembro(i)).empty()) std::abort();
    if (plan.DescribirCaso(i).empty()) std::abort();
  }
  // The last variable turns fastest: cases 0 and 1 differ in it alone.
  if (plan.Casos() > 1 && ValoresDeVariable(variables.back()).size() > 1) {
    const auto& a = plan.ValoresDelCaso(0);
    const auto& b = plan.ValoresDelCaso(1);
    for (std::size_t v = 0; v + 1 < variables.size(); ++v) {
      if (a[v] != b[v]) std::abort();
    }
    if (!(b.back() > a.back())) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n) {
  using namespace albor;
  const std::vector<std::string> argumentos = Argumentos(datos, n);
  const cli::TLecturaDeOrden lectura = cli::LeerOrden(argumentos);
  if (!lectura.orden) {
    if (lectura.error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  const cli::TOrden& orden = *lectura.orden;
  if (orden.tipo != cli::TOrden::Tipo::Barrido) {
    // Only --help (or ayuda) turns a sweep into another order.
    if (orden.tipo != cli::TOrden::Tipo::Ayuda) std::abort();
    return 0;
  }
  if (!orden.escenario || orden.variables.empty()) std::abort();
  if (orden.hilos && (*orden.hilos == 0 || *orden.hilos > 1024)) std::abort();

  // A plan of many cases is the work of a small one many times over, each
  // member checked and rendered: above this many the input is passed over,
  // so that every input stays fast. A plan of too many cases is still
  // refused, before any member is made.
  constexpr std::size_t kCasosDelObjetivo = 256;
  std::size_t casos = 1;
  for (const TVariableBarrido& v : orden.variables) {
    try {
      casos *= ValoresDeVariable(v).size();
    } catch (const ErrorAlbor&) {
      casos = 0;  // the plan refuses it
      break;
    }
    if (casos > CasosDeBarridoMaximos) break;
  }
  if (casos > kCasosDelObjetivo && casos <= CasosDeBarridoMaximos) return 0;

  Escenario escenario;
  if (cli::AplicarFijados(orden, escenario)) return 0;
  if (orden.anios) escenario.FijarAniosASimular(*orden.anios);
  std::optional<TPlanBarrido> plan;
  try {
    plan.emplace(escenario, orden.variables);
  } catch (const ErrorAlbor&) {
    return 0;  // a range albor-cli refuses as a usage error
  }
  RevisarPlan(*plan);

  const std::string motivo = argumentos.back();
  std::vector<std::string> errores(plan->Casos());
  for (std::size_t i = 0; i < errores.size(); i += 2) {
    errores[i] = motivo.empty() ? "sin motivo" : motivo;
  }
  const std::vector<TResultadoEstudio> resultados(plan->Casos());
  const TTablaBarrido tabla = TablaDeBarrido(*plan, resultados, errores);
  if (tabla.Filas != plan->Casos() || !tabla.HayFallidos()) std::abort();
  // barrido.csv and the JSON are valid UTF-8 whatever the bytes of a reason.
  if (!EsUtf8Valido(TextoCsvBarrido(tabla))) std::abort();
  if (!EsUtf8Valido(cli::TextoJsonBarrido(*plan, resultados, tabla.Elegido, *orden.escenario,
                                          tabla.Errores))) {
    std::abort();
  }
  return 0;
}
