// The sun source of a site folder: the site's own clearness-index generator
// and library of measured days, or the measured days themselves replayed in
// calendar order, transposed at the site's latitude.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "solar/datossitio.h"
#include "solar/fuentesol.h"
#include "solar/transposicionsitio.h"
#include "stochastic/fddp.h"

namespace albor {

// The measured days of the library by calendar date, for the replay: for
// each measured year, month and day of the month the library day that
// stands for it. A date left out takes the nearest usable day of the same
// month of that year (the earlier one on a tie); a month with no usable day
// that year takes the same date from the nearest year that has the month.
class TCalendarioMedido {
 public:
  // Fails when the data hold no measured days (a folder made from monthly
  // values) or no days at all.
  explicit TCalendarioMedido(const DatosSitio& datos);

  int NumeroDeAnios() const noexcept { return static_cast<int>(anios_.size()); }
  // The library day replayed on simulated year `anio` (0-based; it walks
  // the measured years round), month 1..12, day of the month 1..31. A
  // simulated 29 February whose measured year has none replays its 28
  // February; a measured 29 February is never reached in a common year.
  std::size_t Dia(int anio, int mes, int dia) const;

 private:
  std::vector<std::array<std::array<int32_t, 31>, 12>> anios_;  // −1: no day of its own
};

class TFuenteSitio : public TFuenteDeSol {
 public:
  enum class TModo { Sintetico, Medido };

  // solar.Sitio must hold the site's data. Ends with one daily step
  // computed, like the other sources.
  TFuenteSitio(Nucleo& nucleo, std::string nombre, ContextoSolar& solar, TModo modo);

  void CadaDia() override;
  void FijarPlano(double beta) override;
  double IrradiacionDiaria() const override { return energiaDelDia_; }
  double IrradiacionDeLaHora() const override;
  double IrradiacionDelDia() const override { return energiaDelDia_; }

  double KT() const noexcept { return KT_; }
  // The day's hours [Wh/m²], solar hours 0..23.
  const TTransposicionSitio::Horas& GlobalHoraria() const noexcept { return global_; }
  const TTransposicionSitio::Horas& DifusaHoraria() const noexcept { return difusa_; }
  const TTransposicionSitio::Horas& PlanoHorario() const noexcept { return plano_; }
  // The library day behind the current day.
  std::size_t DiaDeLaBiblioteca() const noexcept { return diaBiblioteca_; }

  // ε outside (−3.69, 3.69) is drawn again, as the CEGH source does.
  static constexpr double CorteEpsilon = 3.69;

 private:
  void DiaSintetico(int n, int mes);
  void DiaMedido(int mes, int dia);

  const DatosSitio& datos_;
  const TModo modo_;
  TTransposicionSitio transposicion_;
  TIndiceDeDias indice_;
  std::unique_ptr<TCalendarioMedido> calendario_;
  std::unique_ptr<Tf_ddp_GaussianaNormal> normal_;
  std::optional<int32_t> anioInicial_;  // the calendar year of the first simulated year
  double x_ = 0.0;                      // the day's Gaussian state
  double KT_ = 0.0;
  double energiaDelDia_ = 0.0;  // [J/m²]
  std::size_t diaBiblioteca_ = 0;
  TTransposicionSitio::Horas global_{}, difusa_{}, plano_{};
  // Each day of the year's extraterrestrial irradiation at the site, worked
  // out once instead of every simulated day.
  std::array<double, 367> extraterrestre_{};  // index 1..366
};

// A library day's hours laid on a day whose sun is up for a different arc
// (wsDia against the model's wsModelo, half-arcs of hour angle [rad]): the simulated day's hour
// angles are stretched onto the model day's in proportion to their half-arcs, sunrise onto sunrise
// and noon onto noon, and each of the model's hours keeps its energy spread evenly over its sunlit
// hour angles. Taking each hour's clearness against the sun of the other date instead loses the
// edge hours (a longer day has hours the model has no light for, a shorter one has no sun for the
// model's), and at a low sun those are the hours with the largest beam ratio on a tilted plane: the
// plane came out a tenth short in the darkest months. On the model's own date the hours are the
// model's. Fills `global` and `difusa` [Wh/m²], not yet scaled to the day's irradiation; every
// hour's diffuse is at most its global.
void HorasEnOtroDia(const DiaDelSitio& modelo, double wsModelo, double wsDia,
                    TTransposicionSitio::Horas& global, TTransposicionSitio::Horas& difusa);

// Day of the year (1..366) of a date.
int DiaDelAnio(int anio, int mes, int dia);

}  // namespace albor
