#include "study/acumuladorseries.h"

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
                                     double latitud)
    : TSerVivo(nucleo, "Series"),
      paneles_(paneles),
      demanda_(demanda),
      bateria_(bateria),
      deficit_(deficit),
      exceso_(exceso),
      // The second full year when there is one: the first starts from a
      // full bank. Its hours run with AnioSimulado = 3 (the first hook,
      // with the empty year, leaves it at 2).
      anioSemana_(nucleo.AniosASimular >= 3 ? 3 : 2),
      mesSemana_(latitud > 0 ? 6 : 0) {
  semana_.reserve(HorasDeLaSemana);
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
  series.SemanaCarga = semana_;
  series.SemanaAnio = semanaAnio_;
  series.SemanaMes = semanaMes_;
  series.SemanaDia = semanaDia_;
  series.CargaMinima = bateria_.cargaMinima;
  series.Capacidad = bateria_.capacidad;
}

}  // namespace albor
