#include "components/demht.h"

#include <string>

#include "numeric/errores.h"
#include "numeric/formatos.h"

namespace albor {

TDemHT::TDemHT(Nucleo& nucleo, std::string nombre, std::span<const double, 24> curva,
               std::span<const double, 12> factores, double escala, int32_t nivel)
    : TActor(nucleo, std::move(nombre)), NivelDemanda(nivel) {
  // An unset step (-1) would turn the load into negative energies silently.
  if (!(nucleo.SegundosPorPaso > 0.0)) {
    throw ErrorAlbor("TDemHT: SegundosPorPaso debe fijarse antes de crear la demanda",
                     ClaseDeError::OperacionInvalida);
  }
  for (std::size_t m = 0; m < 12; ++m) FactoresMes[m] = factores[m];
  for (std::size_t h = 0; h < 24; ++h) {
    EnergiaHoraria[h] = curva[h] * 1000.0 * nucleo.SegundosPorPaso * escala;
  }
}

void TDemHT::NivelFueraDeRango() const {
  throw ErrorAlbor(
      "TDemHT.Demandar: nivel " + std::to_string(NivelDemanda) + " fuera de rango 1..10",
      ClaseDeError::Rango);
}

void TDemHT::ConInversor(const TInversor& inversor, double fraccionCA) {
  std::array<double, 24> fracciones;
  fracciones.fill(fraccionCA);
  ConInversor(inversor, fracciones);
}

void TDemHT::ConInversor(const TInversor& inversor, std::span<const double, 24> fraccionesCA) {
  for (const double fraccion : fraccionesCA) {
    if (!(fraccion >= 0 && fraccion <= 1)) {
      throw ErrorAlbor("TDemHT: la parte de la carga en alterna debe estar entre 0 y 1 (valor: " +
                           TextoDeValor(fraccion) + ")",
                       ClaseDeError::Rango);
    }
  }
  const double segundos = nucleo().SegundosPorPaso;
  std::array<std::array<double, 24>, 12> entrada{};
  for (std::size_t m = 0; m < 12; ++m) {
    for (std::size_t h = 0; h < 24; ++h) {
      // The hour's mean power [W]: the inverter's losses depend on the power,
      // not on the energy.
      const double potencia = EnergiaHoraria[h] * FactoresMes[m] / segundos;
      const double alterna = potencia * fraccionesCA[h];
      entrada[m][h] = (potencia - alterna + inversor.PotenciaDeEntrada(alterna)) * segundos;
    }
  }
  entradaInversor_ = entrada;
}

void TDemHT::EnergiaDiaMedio(double& acumulado) const {
  // Months outside, hours inside, term by term: the sum is not regrouped so
  // that it rounds the same way on every build.
  double s = 0.0;
  for (std::size_t m = 0; m < 12; ++m) {
    for (std::size_t h = 0; h < 24; ++h) {
      s += entradaInversor_ ? (*entradaInversor_)[m][h] * 30.0
                            : EnergiaHoraria[h] * FactoresMes[m] * 30.0;
    }
  }
  acumulado = acumulado + s / 360.0;
}

double SumaDeLaCurva(std::span<const double, 24> curva) {
  double s = 0.0;
  for (const double v : curva) s += v;
  return s;
}

}  // namespace albor
