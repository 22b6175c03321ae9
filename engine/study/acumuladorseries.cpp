#include "study/acumuladorseries.h"

#include <algorithm>

#include "numeric/errores.h"

namespace albor {

namespace {

// An actor's totals of the current year over every level [J].
template <double (TActor::*Total)(int) const>
double TodosLosNiveles(const TActor& actor) {
  double suma = 0;
  for (int nivel = NivelMinimo; nivel <= NivelMaximo; ++nivel) suma += (actor.*Total)(nivel);
  return suma;
}

}  // namespace

TAcumuladorSeries::TAcumuladorSeries(Nucleo& nucleo, const TPanelSolar& paneles,
                                     const TDemHT& demanda, const TBateria01& bateria,
                                     const TEvaluador& deficit, const TEvaluador& exceso,
                                     const TFuenteDeSol& sol)
    : TSerVivo(nucleo, "Series"),
      paneles_(paneles),
      demanda_(demanda),
      bateria_(bateria),
      deficit_(deficit),
      exceso_(exceso),
      sol_(sol),
      // The second full year when there is one: the first starts from a
      // full bank. Its hours run with AnioSimulado = 3 (the first hook,
      // with the empty year, leaves it at 2).
      anioSemana_(nucleo.AniosASimular >= 3 ? 3 : 2),
      // The source's latitude is the scenario's, positive towards the south.
      mesSemana_(sol.Latitud > 0 ? 6 : 0) {
  semana_.reserve(HorasDeLaSemana);
  dias_.reserve(static_cast<std::size_t>(std::max(nucleo.AniosASimular, 1)) * 366);
}

TAcumuladorSeries::Lectura TAcumuladorSeries::Leer() const {
  const double ofrecidaPaneles = TodosLosNiveles<&TActor::TotalOfertaDespachada>(paneles_);
  const double cargaDeBateria = TodosLosNiveles<&TActor::TotalDemandaAtendida>(bateria_);
  return {
      TodosLosNiveles<&TActor::TotalDemandaAtendida>(demanda_) +
          TodosLosNiveles<&TActor::TotalDemandaNoAtendida>(demanda_),
      ofrecidaPaneles + TodosLosNiveles<&TActor::TotalOfertaNoDespachada>(paneles_),
      // Only the panels can serve the battery's demand (its own offer sits
      // above it), so what they dispatched beyond it went to the load.
      ofrecidaPaneles - cargaDeBateria,
      TodosLosNiveles<&TActor::TotalOfertaDespachada>(bateria_),
      deficit_.Evaluar(),
      exceso_.Evaluar(),
      cargaDeBateria,
  };
}

void TAcumuladorSeries::CerrarMes(int mes) {
  const Lectura ahora = Leer();
  Lectura& suma = sumas_[static_cast<std::size_t>(mes)];
  for (std::size_t k = 0; k < NCampos; ++k) suma[k] += ahora[k] - previa_[k];
  previa_ = ahora;
}

void TAcumuladorSeries::CadaMes() {
  // January's boundary: December was closed at the year change, and the
  // totals have been cleared since.
  if (reloj().Mes != 0) CerrarMes(reloj().Mes - 1);
}

void TAcumuladorSeries::CadaAnio() {
  // The first year change comes at the very first step, with an empty year.
  if (nucleo().AnioSimulado > 1) CerrarMes(11);
  previa_ = {};  // the year hook clears the totals next
}

void TAcumuladorSeries::CadaDia() {
  // Created after the sun source, this being runs before it at each
  // boundary: the source still holds the day that just ended, which is
  // recorded now under the date kept at its start.
  if (diaEnCurso_) CerrarDia();
  const TReloj& r = reloj();
  diaEnCurso_ = true;
  enCurso_ = TDiaSolar{};
  enCurso_.Anio = r.Anio;
  enCurso_.Mes = r.Mes + 1;
  enCurso_.Dia = r.DiaDelMes;
}

TDiaSolar TAcumuladorSeries::DiaDeLaFuente() const {
  TDiaSolar d = enCurso_;
  d.Horizontal = sol_.HorizontalDelDia() / 1000;
  d.EnPlano = sol_.IrradiacionDelDia() / (1000 * JoulesPorWh);
  const double h0 = sol_.ExtraterrestreDelDia();
  d.KT = h0 > 0 ? sol_.HorizontalDelDia() / h0 : 0.0;
  return d;
}

void TAcumuladorSeries::CerrarDia() { dias_.push_back(DiaDeLaFuente()); }

void TAcumuladorSeries::CadaHora() {
  if (!enSemana_) {
    const TReloj& r = reloj();
    if (nucleo().AnioSimulado != anioSemana_ || r.Mes != mesSemana_ || r.DiaDeLaSemana != 1 ||
        r.Hora != 0) {
      return;
    }
    enSemana_ = true;
    semanaAnio_ = r.Anio;
    semanaMes_ = r.Mes + 1;
    semanaDia_ = r.DiaDelMes;
  }
  semana_.push_back(bateria_.carga);
  // The week is done: no further hour costs this being anything.
  if (semana_.size() == HorasDeLaSemana) Desuscribirse(Periodo::CadaHora);
}

void TAcumuladorSeries::Completar(TSeriesEstudio& series, int32_t aniosCompletos) const {
  if (aniosCompletos <= 0) {
    throw ErrorAlbor("Series del estudio: no hay años completos para promediar el balance mensual",
                     ClaseDeError::DivisionPorCero);
  }
  const double divisor = aniosCompletos * 1000 * JoulesPorWh;  // [J/kWh] per year
  for (std::size_t mes = 0; mes < 12; ++mes) {
    const Lectura& s = sumas_[mes];
    TBalanceMes& b = series.BalanceMensual[mes];
    b.Carga = s[0] / divisor;
    b.ProducidaFV = s[1] / divisor;
    b.ServidaPorPaneles = s[2] / divisor;
    b.ServidaPorBateria = s[3] / divisor;
    b.NoServida = s[4] / divisor;
    b.Desperdiciada = s[5] / divisor;
    b.CargaDeBateria = s[6] / divisor;
  }
  // The days of the first `aniosCompletos` calendar years: a run that
  // stops at a year change has already begun the next year's first day.
  series.Diario.clear();
  std::array<double, 12> horizontal{}, plano{};
  std::array<int, 12> cuenta{};
  int32_t anio = 0, calendario = 0;
  std::vector<TDiaSolar> dias = dias_;
  // The last day has ended with the run.
  if (diaEnCurso_) dias.push_back(DiaDeLaFuente());
  for (const TDiaSolar& d : dias) {
    if (anio == 0 || d.Anio != calendario) {
      if (anio == aniosCompletos) break;
      ++anio;
      calendario = d.Anio;
    }
    TDiaSolar& copia = series.Diario.emplace_back(d);
    copia.Anio = anio;
    const auto m = static_cast<std::size_t>(d.Mes - 1);
    horizontal[m] += d.Horizontal;
    plano[m] += d.EnPlano;
    ++cuenta[m];
  }
  for (std::size_t mes = 0; mes < 12; ++mes) {
    TBalanceMes& b = series.BalanceMensual[mes];
    b.IrradiacionHorizontal = cuenta[mes] > 0 ? horizontal[mes] / cuenta[mes] : 0.0;
    b.IrradiacionEnPlano = cuenta[mes] > 0 ? plano[mes] / cuenta[mes] : 0.0;
  }
  series.SemanaCarga = semana_;
  series.SemanaAnio = semanaAnio_;
  series.SemanaMes = semanaMes_;
  series.SemanaDia = semanaDia_;
  series.CargaMinima = bateria_.cargaMinima;
  series.Capacidad = bateria_.capacidad;
}

}  // namespace albor
