#include "components/inversor.h"

#include <cmath>

#include "numeric/errores.h"
#include "numeric/formatos.h"

namespace albor {

namespace {

// The loss at output x [p.u.] of an efficiency η there: x · (1/η − 1).
double PerdidaConRendimiento(double x, double rendimiento) { return x * (1 / rendimiento - 1); }

const TParametrosInversor& Revisado(const TParametrosInversor& p) {
  if (const auto problema = RevisarInversor(p)) throw ErrorAlbor(*problema, ClaseDeError::Rango);
  return p;
}

}  // namespace

std::optional<std::string> RevisarInversor(const TParametrosInversor& p) {
  const auto dentro = [](double x) { return x > 0 && x <= 1; };
  if (!(p.PotenciaNominal > 0) || !std::isfinite(p.PotenciaNominal)) {
    return "Inversor: la potencia nominal debe ser mayor que 0 (valor: " +
           TextoDeValor(p.PotenciaNominal) + ")";
  }
  if (!(p.ConsumoVacio >= 0) || !(p.ConsumoVacio < p.PotenciaNominal)) {
    return "Inversor: el consumo en vacío debe estar entre 0 y la potencia nominal (valor: " +
           TextoDeValor(p.ConsumoVacio) + ")";
  }
  if (!dentro(p.Rendimiento50)) {
    return "Inversor: el rendimiento al 50 % debe ser mayor que 0 y no pasar de 1 (valor: " +
           TextoDeValor(p.Rendimiento50) + ")";
  }
  if (!dentro(p.Rendimiento100)) {
    return "Inversor: el rendimiento al 100 % debe ser mayor que 0 y no pasar de 1 (valor: " +
           TextoDeValor(p.Rendimiento100) + ")";
  }
  return std::nullopt;
}

// Through (0, p0), (0.5, l50) and (1, l100): k1 / 2 + k2 / 4 = l50 − p0 and
// k1 + k2 = l100 − p0.
TInversor::TInversor(const TParametrosInversor& p)
    : Parametros(Revisado(p)),
      p0(p.ConsumoVacio / p.PotenciaNominal),
      k1(PerdidaConRendimiento(1, p.Rendimiento100) - p0 -
         (2 * PerdidaConRendimiento(1, p.Rendimiento100) + 2 * p0 -
          4 * PerdidaConRendimiento(0.5, p.Rendimiento50))),
      k2(2 * PerdidaConRendimiento(1, p.Rendimiento100) + 2 * p0 -
         4 * PerdidaConRendimiento(0.5, p.Rendimiento50)) {}

double TInversor::PotenciaDeEntrada(double salida) const {
  const double pn = Parametros.PotenciaNominal;
  if (salida <= 0) return Parametros.SiempreEncendido ? pn * p0 : 0.0;
  const double x = salida / pn;
  return salida + pn * (p0 + k1 * x + k2 * x * x);
}

double TInversor::Rendimiento(double salida) const { return salida / PotenciaDeEntrada(salida); }

}  // namespace albor
