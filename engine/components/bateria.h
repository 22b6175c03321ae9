// The battery bank: its hourly charge and discharge bids, its stored charge,
// the day's charge swing and, in TBateriaHD, the wear from cycling.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kernel/seres.h"
#include "numeric/matreal.h"
#include "stochastic/ocurrencias.h"

namespace albor {

// The ambient temperature the battery model assumes for the whole program
// [ºC]; each bank is given it when created.
inline constexpr double TemperaturaAmbientePorOmision = 15.0;

// Energy of one watt-hour [J/Wh].
inline constexpr double JoulesPorWh = 3600.0;

// A refused battery parameter: which scenario field it is, how users call
// it, its value and what is allowed. `SinValor` marks the two life-curve
// messages users have always read as they stand.
struct TFallaDeParametro {
  const char* Campo;
  const char* Parametro;
  double Valor;
  std::string Requisito;
  bool SinValor = false;
};

// The checks of a bank's parameters, in the order the bank makes them; the
// first fault, or nothing. The scenario's checks use the same ones.
std::optional<TFallaDeParametro> RevisarBateria(double capacidad, double tension,
                                                double rendimientoCarga, double factorTemperatura,
                                                double profundidadPermitida);
std::optional<TFallaDeParametro> RevisarCurvaDeVida(double profundidad1, double profundidad2,
                                                    double ciclos1, double ciclos2);

// Asks every hour at level 3 for the energy that would fill it and offers at
// level 7 what it holds above its allowed floor; its charge moves only on
// the served part of the first and the dispatched part of the second. Charge
// in [Ah], energy inside the bank in [Wh], bids in [J].
class TBateria01 : public TActor {
 public:
  // Capacity, voltage, charge efficiency and the temperature factor must be
  // above 0 and the allowed depth within [0, 1]; anything else is refused
  // here with a message naming the parameter and its value.
  TBateria01(Nucleo& nucleo, std::string nombre, double capacidad, double temperaturaNominal,
             double coefTemperatura, double iMaxCarga, double iMaxDescarga, double tension,
             double profundidadPermitida, double rendimientoCarga,
             double temperaturaAmbiente = TemperaturaAmbientePorOmision);

  // The levels of its bids.
  static constexpr uint8_t NivelDeCarga = 3;
  static constexpr uint8_t NivelDeDescarga = 7;

  void CadaDia() override;
  void PrepararSimulacion() override;
  bool Demandar(TFicha& ficha) override;
  bool Ofertar(TFicha& ficha) override;
  void DemandaAtendida(TFicha& ficha) override;
  void OfertaDespachada(TFicha& ficha) override;

  // Energy one ampere-hour stands for at `temperatura`, relative to the
  // nominal temperature [p.u.].
  double FactorTemperatura() const noexcept {
    return 1.0 + coefTemperatura * (temperatura - temperaturaNominal);
  }

  // Daily charge swings [Ah], 100 classes over [0, profundidadPermitida ·
  // capacidad]; the study empties it every year.
  TOcurrencias& ocurrencias() noexcept { return *ocurrencias_; }
  const TOcurrencias& ocurrencias() const noexcept { return *ocurrencias_; }

  const double TemperaturaAmbiente;   // [ºC]
  const double capacidad;             // [Ah] at the 20-hour rate
  const double temperaturaNominal;    // [ºC] at which `capacidad` holds
  const double coefTemperatura;       // [1/ºC]
  const double rendimientoCarga;      // [p.u.]
  const double iMaxCarga;             // [A]
  const double iMaxDescarga;          // [A]
  const double tension;               // [V]
  const double profundidadPermitida;  // [p.u.] of `capacidad`
  const double cargaMinima;           // [Ah]

  double temperatura;               // [ºC] of the last bid
  double carga;                     // [Ah]
  double cargaMinDia;               // [Ah] since the last day change
  double cargaMaxDia;               // [Ah] since the last day change
  double maxEnergiaCarga = 0.0;     // [Wh] per step
  double maxEnergiaDescarga = 0.0;  // [Wh] per step

 protected:
  // `clase` names the class in the messages of refused parameters.
  TBateria01(const char* clase, Nucleo& nucleo, std::string nombre, double capacidad,
             double temperaturaNominal, double coefTemperatura, double iMaxCarga,
             double iMaxDescarga, double tension, double profundidadPermitida,
             double rendimientoCarga, double temperaturaAmbiente);

 private:
  std::unique_ptr<TOcurrencias> ocurrencias_;
};

// The bids and the two reports that move the charge run every simulated
// hour; they are defined here so that the study's own clearing
// (study/despachoestudio.h) can call them inline.
inline bool TBateria01::Demandar(TFicha& ficha) {
  // The day's extremes are sampled here, before the clearing moves the
  // charge.
  if (carga < cargaMinDia) {
    cargaMinDia = carga;
  } else if (carga > cargaMaxDia) {
    cargaMaxDia = carga;
  }
  temperatura = TemperaturaAmbiente;
  // What fills the bank, counting the charge losses [Wh].
  const double e = FactorTemperatura() * (capacidad - carga) * tension / rendimientoCarga;
  // A full bank still posts its zero demand.
  ficha.cantidad = std::min(e, maxEnergiaCarga) * JoulesPorWh;
  ficha.nivel = NivelDeCarga;
  ficha.actor = this;
  return true;
}

inline bool TBateria01::Ofertar(TFicha& ficha) {
  temperatura = TemperaturaAmbiente;
  // What lies above the allowed floor [Wh].
  double e = FactorTemperatura() * (carga - cargaMinima) * tension;
  e = std::min(e, maxEnergiaDescarga);
  if (e < 0.0) e = 0.0;
  if (EsCasiCero(e)) {
    ficha.cantidad = 0.0;
    ficha.actor = this;
    return false;
  }
  ficha.cantidad = e * JoulesPorWh;
  ficha.nivel = NivelDeDescarga;
  ficha.actor = this;
  return true;
}

// A report of nothing served or dispatched leaves the charge bit for bit as
// it is (a zero charge aside, whose sign the sum could flip), so those hours
// skip the divisions: a full or idle bank then adds nothing to the chain of
// dependent operations that runs from one hour's charge to the next.
inline void TBateria01::DemandaAtendida(TFicha& ficha) {
  TActor::DemandaAtendida(ficha);
  if (ficha.cantidad == 0.0 && carga != 0.0 && std::isfinite(rendimientoCarga)) return;
  carga = carga + (ficha.cantidad / JoulesPorWh) * rendimientoCarga / FactorTemperatura() / tension;
}

inline void TBateria01::OfertaDespachada(TFicha& ficha) {
  TActor::OfertaDespachada(ficha);
  if (ficha.cantidad == 0.0 && carga != 0.0) return;
  carga = carga - (ficha.cantidad / JoulesPorWh) / FactorTemperatura() / tension;
}

// A bank that also wears out by cycling. Its life curve, cycles to failure
// at depth d = A · exp(−B · d), passes through the two points given; every
// hour it adds the change of the wear function, so that one cycle from full
// charge to depth d and back adds A / (cycles at d), and `desgaste` reaching
// `A` means a used-up bank.
class TBateriaHD : public TBateria01 {
 public:
  // The shallower point first: profundidad1 < profundidad2 and ciclos1 ≥
  // ciclos2 (equal counts give a flat curve); depths within [0, 1] and
  // cycle counts above 0.
  TBateriaHD(Nucleo& nucleo, std::string nombre, double capacidad, double temperaturaNominal,
             double coefTemperatura, double iMaxCarga, double iMaxDescarga, double tension,
             double profundidadPermitida, double rendimientoCarga, double profundidad1,
             double profundidad2, double ciclos1, double ciclos2,
             double temperaturaAmbiente = TemperaturaAmbientePorOmision);

  // Wear-function value of a charge [Ah]: the curve's ½ · exp(B · d) from
  // profundidad1 on, a straight line from 0 at full charge below it.
  double FuncionDesgaste(double carga) const;
  // On the charge the previous hour's clearing left.
  void CadaHora() override;
  void ReiniciarDesgaste() noexcept;
  // The float (calendar) life [años] the bank reaches without cycling;
  // 0, the default, for none: the bank then wears by cycling alone. A
  // negative or non-finite value is refused.
  void FijarVidaCalendario(double anios);
  double VidaCalendario() const noexcept { return vidaCalendario_; }
  // The fraction of one bank's life spent since the last restart [p.u.]:
  // the cycle wear desgaste / A plus, with a calendar life, the years
  // elapsed over it — Miner's rule of linear damage accumulation (M. A.
  // Miner, "Cumulative damage in fatigue", J. Appl. Mech. 12, A159–A164,
  // 1945), each mechanism spending its own budget.
  double VidaConsumida() const;
  // Whether the bank is used up: the cycle budget spent, or with a calendar
  // life, the two damages summing to one whole life.
  bool Agotada() const;
  // Whether there is any damage to estimate a life from.
  bool HayDesgaste() const noexcept { return desgaste > 0.0 || (vidaCalendario_ > 0 && horas > 0); }
  // Years the bank lasts at the wear rate seen since the last restart:
  // horas / desgaste × A / 365 / 24, the time that rate needs to use up the
  // whole budget. With a calendar life L, by Miner's rule, 1 / (1 / cycle
  // life + 1 / L). Needs some wear.
  double VidaEstimada() const;
  // Life spent in a year by the recorded daily swings [p.u. of life per
  // year]; needs at least one recorded day.
  virtual double ConsumoAnualDeVida() const;

  const double profundidad1;  // [p.u.]
  const double profundidad2;  // [p.u.]
  const double ciclos1;
  const double ciclos2;
  const double B;  // [1/p.u. of depth]
  const double A;  // cycles at depth 0; the wear budget of one bank

  double desgaste = 0.0;
  int32_t horas = 0;
  double ultimoDesgaste = 0.0;

 private:
  // The charge of the last wear evaluation and its value: a bank whose
  // charge has not moved (full in the sun, or idle) skips the exponential.
  double vidaCalendario_ = 0.0;  // [años]; 0: none
  double cargaEvaluada_ = 0.0;
  double desgasteEvaluado_ = 0.0;
  bool evaluado_ = false;
};

}  // namespace albor
