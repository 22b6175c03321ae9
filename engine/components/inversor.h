// The inverter that feeds the AC share of the load from the DC bus.
//
// Its losses follow the model of Schmid and Schmidt as fitted in the
// European concerted action on power conditioning (M. Jantsch, H. Schmidt,
// J. Schmid, "Results of the concerted action on power conditioning and
// control", 11th European Photovoltaic Solar Energy Conference, Montreux,
// 1992; also H. Schmidt, D. U. Sauer, "Wechselrichter-Wirkungsgrade:
// Praxisgerechte Modellierung und Abschätzung", Sonnenenergie 4, 1996): with x the output over the
// rated power,
//     loss / rated power = p0 + k1 · x + k2 · x²,
// p0 the no-load (self-consumption) loss, k1 the losses proportional to the
// current (voltage drops in the switches and diodes) and k2 the ohmic ones.
// The three coefficients are fitted exactly through three points a datasheet
// gives: the no-load draw and the efficiencies at half and at full power.
#pragma once

#include <optional>
#include <string>

namespace albor {

struct TParametrosInversor {
  double PotenciaNominal = 0;    // [W] rated AC output
  double ConsumoVacio = 0;       // [W] drawn at no load while on
  double Rendimiento50 = 0.93;   // [p.u.] at half the rated output
  double Rendimiento100 = 0.92;  // [p.u.] at the rated output
  bool SiempreEncendido = true;  // false: off in hours without AC load
};

// The first fault of the parameters, as a message; or nothing. The rated
// power must be above 0, the no-load draw 0 or more and below the rated
// power, the two efficiencies above 0 and at most 1.
std::optional<std::string> RevisarInversor(const TParametrosInversor& p);

class TInversor {
 public:
  // Refuses faulty parameters with RevisarInversor's message.
  explicit TInversor(const TParametrosInversor& p);

  // The power drawn from the DC bus to deliver `salida` [W] in AC [W]. An
  // output of 0 draws the no-load consumption when the inverter stays on,
  // nothing otherwise. Above the rated power the loss curve is extrapolated
  // (the study does not cut the load at the inverter's rating; the client's
  // report compares the two).
  double PotenciaDeEntrada(double salida) const;
  // salida / PotenciaDeEntrada(salida) for salida > 0 [p.u.].
  double Rendimiento(double salida) const;

  const TParametrosInversor Parametros;
  const double p0;  // [p.u. of the rated power]
  const double k1;  // [p.u.]
  const double k2;  // [p.u.]
};

}  // namespace albor
