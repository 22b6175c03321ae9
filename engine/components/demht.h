// The electrical load: a 24-hour curve scaled by a factor per month.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "components/inversor.h"
#include "kernel/seres.h"

namespace albor {

// Every hour posts a demand for the energy of the current clock hour at its
// fixed level, also when that energy is zero; it never offers. What the
// clearing leaves unserved sums in its unserved-demand totals.
class TDemHT : public TActor {
 public:
  // curva [W] per clock hour 0..23, factores [p.u.] per month 0..11. The
  // hour's energy is curva[h] · 1000 · SegundosPorPaso · escala [J], so the
  // step length must be set before the demand is created.
  TDemHT(Nucleo& nucleo, std::string nombre, std::span<const double, 24> curva,
         std::span<const double, 12> factores, double escala, int32_t nivel);

  // A level outside 1..10 fails here, at the first hour, as a range error.
  bool Demandar(TFicha& ficha) override;

  // Feeds the share `fraccionCA` [p.u.] of every hour's load through the
  // inverter: from then on the load demands, each hour, the DC share plus
  // what the inverter draws for the AC share (its no-load draw included),
  // the energy the bank and the array must deliver. Without this call the
  // demand is the curve's own.
  void ConInversor(const TInversor& inversor, double fraccionCA);
  // The same with a share for each clock hour, hour 0 first, as an
  // appliance table gives it.
  void ConInversor(const TInversor& inversor, std::span<const double, 24> fraccionesCA);
  bool TieneInversor() const noexcept { return entradaInversor_.has_value(); }

  // Adds the energy of the average day [J]: twelve months of 30 days.
  void EnergiaDiaMedio(double& acumulado) const;

  const int32_t NivelDemanda;
  std::array<double, 24> EnergiaHoraria{};  // [J] per clock hour
  std::array<double, 12> FactoresMes{};     // [p.u.], January = 0

 private:
  [[noreturn]] void NivelFueraDeRango() const;
  // With an inverter, the hour's demand by month and clock hour [J].
  std::optional<std::array<std::array<double, 24>, 12>> entradaInversor_;
};

// Defined here, like the battery's bids, for the study's own clearing.
inline bool TDemHT::Demandar(TFicha& ficha) {
  if (NivelDemanda < NivelMinimo || NivelDemanda > NivelMaximo) [[unlikely]]
    NivelFueraDeRango();
  const TReloj& r = reloj();
  ficha.cantidad = entradaInversor_ ? (*entradaInversor_)[r.Mes][r.Hora]
                                    : EnergiaHoraria[r.Hora] * FactoresMes[r.Mes];
  ficha.nivel = static_cast<uint8_t>(NivelDemanda);
  ficha.actor = this;
  return true;
}

// The 24 values summed from hour 0 on: the daily energy of a curve in W
// [Wh].
double SumaDeLaCurva(std::span<const double, 24> curva);

}  // namespace albor
