// Gathers a study's monthly balance and sample week while it runs.
//
// A being, not an actor: it trades nothing and is not in the registry the
// evaluators walk, so no result changes. Its handlers run before the tasks
// of the same boundary, so at the year change it reads December's totals
// before the year hook (a task) has them cleared.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "components/bateria.h"
#include "components/demht.h"
#include "components/panelsolar.h"
#include "kernel/seres.h"
#include "solar/fuentesol.h"
#include "stochastic/histogramas.h"
#include "study/series.h"

namespace albor {

class TAcumuladorSeries : public TSerVivo {
 public:
  // `deficit` and `exceso` are the study's evaluators, so the monthly
  // unserved and wasted energies mean what the results mean. All must
  // outlive this being.
  TAcumuladorSeries(Nucleo& nucleo, const TPanelSolar& paneles, const TDemHT& demanda,
                    const TBateria01& bateria, const TEvaluador& deficit, const TEvaluador& exceso,
                    const TFuenteDeSol& sol);

  void CadaDia() override;
  void CadaHora() override;
  void CadaMes() override;
  void CadaAnio() override;

  // The monthly means over `aniosCompletos` full years and the week.
  void Completar(TSeriesEstudio& series, int32_t aniosCompletos) const;

 private:
  static constexpr std::size_t NCampos = 7;
  using Lectura = std::array<double, NCampos>;  // [J], in TBalanceMes's order

  Lectura Leer() const;
  void CerrarMes(int mes);
  void CerrarDia();
  TDiaSolar DiaDeLaFuente() const;  // the source's current day under enCurso_'s date

  const TPanelSolar& paneles_;
  const TDemHT& demanda_;
  const TBateria01& bateria_;
  const TEvaluador& deficit_;
  const TEvaluador& exceso_;
  const TFuenteDeSol& sol_;

  Lectura previa_{};                 // the year's totals at the last month change [J]
  std::array<Lectura, 12> sumas_{};  // over the full years [J]
  int32_t anioSemana_ = 2;           // AnioSimulado during the week's year
  uint8_t mesSemana_ = 0;            // 0-based
  bool enSemana_ = false;
  std::vector<double> semana_;  // [Ah]
  // Every simulated day's sun in order; the calendar year of each tells the
  // full years apart.
  std::vector<TDiaSolar> dias_;
  TDiaSolar enCurso_;  // the date of the day under way
  bool diaEnCurso_ = false;
  int32_t semanaAnio_ = 0, semanaMes_ = 0, semanaDia_ = 0;
};

}  // namespace albor
