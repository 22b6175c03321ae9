// What a study tells: one record, numbers only, read alike by the
// command-line runner, its JSON and the desktop program. Each figure's key,
// unit and caption are in the table of cifrasresultado.h; control names
// belong to the front ends.
#pragma once

#include <cstdint>
#include <optional>

namespace albor {

struct TResultadoEstudio {
  // Year hooks that carried a full simulated year: every hook but the first,
  // which comes at the very first step with an empty year.
  int32_t AniosCompletos = 0;

  // Over the full years, in days of the average day's energy per year.
  double DiasDeficitEsperados = 0;      // mean of the yearly deficits
  double DiasDeficitNoExcedidos90 = 0;  // their 0.9 quantile
  double DiasDeficitNoExcedidos10 = 0;  // their 0.1 quantile
  double DiasExcesoEsperados = 0;       // mean of the yearly excesses
  double DiasExcesoExcedidos90 = 0;     // their 0.1 quantile: exceeded with probability 90 %
  double DiasExcesoExcedidos10 = 0;     // their 0.9 quantile: exceeded with probability 10 %

  // Expected battery life [years]: the mean of the estimates recorded at the
  // year hooks; with none recorded, the wear rate seen over the whole run
  // extrapolated to the whole budget (VidaExtrapolada); empty when the
  // battery never wore at all.
  std::optional<double> AniosVidaBateria;
  int32_t EstimacionesDeVida = 0;  // estimates recorded at year hooks
  bool VidaExtrapolada = false;

  double EnergiaDelDiaMedio = 0;  // [Wh/día] the load's average day

  // The verdict: the 0.9 quantile of the yearly deficits within the allowed
  // days.
  int32_t DiasDeDeficitPermitidos = 0;  // [días/año]
  bool Cumple = false;

  // The same over the full years in energy.
  double EnergiaNoServidaMedia = 0;  // [kWh/año] mean unserved load energy
  double PorcentajeNoServido = 0;    // [%] unserved share of the load's energy
  double EnergiaExcesoMedia = 0;     // [kWh/año] mean panel energy that found no taker

  // The site lies outside the grid of the monthly site factors; the nearest
  // edge node was used.
  bool UbicacionFueraDeGrilla = false;

  // [kWh/año] mean served load energy: the load's yearly demand less what
  // went unserved, over the full years.
  double EnergiaServidaMedia = 0;
  // What the system costs at the scenario's prices (study/costosestudio.h);
  // all three empty when it gives none.
  std::optional<double> CostoInicial;      // [$]
  std::optional<double> CostoCicloDeVida;  // [$]
  std::optional<double> CostoDeLaEnergia;  // [$/kWh], +infinity when nothing is served
  // Calendar days, counted over the full years: days with at least one
  // hour of unserved load (their mean and 0.9 quantile per year) and days
  // on which the bank was full at some hour (their mean) [días/año].
  double DiasConCorteEsperados = 0;
  double DiasConCorteNoExcedidos90 = 0;
  double DiasConBateriaLlenaEsperados = 0;
  // The bank's mean state of charge in each month, January first, over the
  // full years' hours [p.u. of the capacity]: twelve scalar figures, so
  // every table and file that walks the figures takes them as they are.
  double EstadoDeCargaMedio01 = 0;
  double EstadoDeCargaMedio02 = 0;
  double EstadoDeCargaMedio03 = 0;
  double EstadoDeCargaMedio04 = 0;
  double EstadoDeCargaMedio05 = 0;
  double EstadoDeCargaMedio06 = 0;
  double EstadoDeCargaMedio07 = 0;
  double EstadoDeCargaMedio08 = 0;
  double EstadoDeCargaMedio09 = 0;
  double EstadoDeCargaMedio10 = 0;
  double EstadoDeCargaMedio11 = 0;
  double EstadoDeCargaMedio12 = 0;

  bool operator==(const TResultadoEstudio&) const = default;
};

}  // namespace albor
