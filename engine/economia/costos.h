// What a stand-alone system costs over its life: the money spent at the
// start, the battery banks bought as they wear out, what is left of the last
// one at the end, the yearly running costs and the price put on the load's
// energy that went unserved, all brought to the present with one discount
// rate; and the cost of each served kWh that the same money stands for.
//
// The money unit is whatever the prices are given in ("$" below). Amounts are
// discounted continuously in time: an amount paid t years from now (t may be
// fractional, as a battery's life is) weighs 1 / (1 + i)^t.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace albor {

struct TPrecios {
  double PrecioPanel = 0;            // [$/panel]
  double PrecioBateriaKWh = 0;       // [$/kWh] of the bank's nominal energy
  double CostoFijo = 0;              // [$] paid once at the start
  double CostoAnual = 0;             // [$/año] operation and maintenance
  double VidaDelProyecto = 20;       // N [años], whole, at least 1
  double TasaDeDescuento = 8;        // i [%/año], above -100
  double CostoEnergiaNoServida = 0;  // [$/kWh]
};

// The system and what its study found about it.
struct TSistemaACostear {
  int32_t NPaneles = 0;
  double Capacidad = 0;  // [Ah]
  double Tension = 0;    // [V]
  // The battery's life L [años], recorded or extrapolated; empty when the
  // battery never wore (then it is neither replaced nor credited at the end).
  std::optional<double> AniosVidaBateria;
  double EnergiaNoServidaMedia = 0;  // [kWh/año]
  double EnergiaServidaMedia = 0;    // [kWh/año] the load's demand minus what went unserved
};

// An amount as paid and as worth today.
struct TMonto {
  double Nominal = 0;     // [$]
  double Descontado = 0;  // [$] divided by (1 + i)^t
};

struct TReemplazo {
  double Anio = 0;  // t = k·L [años] from the start
  TMonto Costo;
};

// What is paid in year y (0 the start, y from y - 1 exclusive to y
// inclusive): the year's running costs, the replacements that fall in it, and
// at N the salvage as a negative amount. Each item is discounted at its own
// time, so the discounted column sums to the life-cycle cost.
struct TFlujoAnual {
  int32_t Anio = 0;
  TMonto Monto;
};

struct TCostos {
  double CostoInicial = 0;      // C0 [$]
  double CostoCicloDeVida = 0;  // NPC [$]
  // LCOE [$/kWh]: the life-cycle cost spread over the years as an annuity
  // (NPC × CRF) per served kWh. +infinity when no energy is served: no
  // amount of money buys a kWh then; a file writes it as "inf" and a person
  // reads "sin energía servida".
  double CostoDeLaEnergia = 0;
  double FactorDeRecuperacion = 0;  // CRF [1/año]
  TMonto CostoOperacion;            // O&M plus unserved energy over the N years
  std::vector<TReemplazo> Reemplazos;
  TMonto Salvamento;               // credited at N (positive amounts)
  std::vector<TFlujoAnual> Flujo;  // years 0..N
};

// Throws an ErrorAlbor (class Rango) naming the first field that is out of
// range: a negative or non-finite price, a rate of -100 % or below, a
// project life that is not a whole number of years from 1 to
// VidaDelProyectoMaxima.
inline constexpr double VidaDelProyectoMaxima = 1000;  // [años]
void RevisarPrecios(const TPrecios& precios);

// The costs of `sistema` at `precios`; checks both first (the system's
// figures must be finite and not negative, the voltage and a battery life
// greater than 0, and the bank may be replaced at most
// ReemplazosMaximos times).
inline constexpr int32_t ReemplazosMaximos = 100000;
TCostos CalcularCostos(const TPrecios& precios, const TSistemaACostear& sistema);

// A lower bound of CostoCicloDeVida [$] known before the system is studied:
// it reads only NPaneles, Capacidad and Tension. It is C0 plus the running
// costs' present worth less the most a bank could be credited at N (its
// whole price, discounted from N): the replacements and the unserved energy
// add nothing negative, and a bank is never credited more. The bound is
// tight for a bank that outlives the project by far.
double CotaInferiorDelCosto(const TPrecios& precios, const TSistemaACostear& sistema);

}  // namespace albor
