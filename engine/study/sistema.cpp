#include "study/sistema.h"

#include <algorithm>
#include <cmath>

#include "components/aparatos.h"
#include "components/regulador.h"

namespace albor {

double TensionDeCarga(const Escenario& e) { return e.TensionDeCargaRelativa * e.Tension; }

double FactorDelReguladorDe(const Escenario& e) {
  return FactorDelRegulador(static_cast<TTipoRegulador>(e.Regulador), e.RendimientoMPPT,
                            TensionDeCarga(e), e.TensionMaximaPotencia);
}

std::optional<TParametrosInversor> InversorDe(const Escenario& e) {
  if (e.PotenciaInversor == 0) return std::nullopt;
  TParametrosInversor p;
  p.PotenciaNominal = e.PotenciaInversor;
  p.ConsumoVacio = e.ConsumoVacioInversor;
  p.Rendimiento50 = e.RendimientoInversor50;
  p.Rendimiento100 = e.RendimientoInversor100;
  p.SiempreEncendido = e.InversorSiempreEncendido;
  return p;
}

void AplicarAparatos(Escenario& e) {
  const TCurvaDeAparatos c = CurvaDeAparatos(e.Aparatos);
  for (int h = 0; h < 24; ++h) e.CurvaDeCarga[h] = c.Curva[static_cast<std::size_t>(h)];
}

namespace {

bool IgualesEnElArchivo(double a, double b) {
  // The file keeps 15 significant digits: a saved and read curve differs
  // from the table's by a few parts in 10^15 at most.
  return std::abs(a - b) <= 1e-12 * std::max(std::abs(a), std::abs(b));
}

}  // namespace

bool CurvaDeLosAparatos(const Escenario& e) {
  if (e.Aparatos.empty()) return false;
  const TCurvaDeAparatos c = CurvaDeAparatos(e.Aparatos);
  for (int h = 0; h < 24; ++h) {
    if (!IgualesEnElArchivo(c.Curva[static_cast<std::size_t>(h)], e.CurvaDeCarga[h])) return false;
  }
  return true;
}

std::array<double, 24> FraccionesCA(const Escenario& e) {
  std::array<double, 24> f;
  if (!CurvaDeLosAparatos(e)) {
    f.fill(e.FraccionCA);
    return f;
  }
  const TCurvaDeAparatos c = CurvaDeAparatos(e.Aparatos);
  for (std::size_t h = 0; h < 24; ++h) {
    f[h] = c.Curva[h] > 0 ? std::min(1.0, c.CurvaCA[h] / c.Curva[h]) : 0.0;
  }
  return f;
}

std::optional<TFallaDeSistema> RevisarSistema(const Escenario& e) {
  if (e.Regulador == static_cast<int32_t>(TTipoRegulador::PWM) && !(e.TensionMaximaPotencia > 0)) {
    return TFallaDeSistema{
        "TensionMaximaPotencia",
        "Con regulador PWM (Regulador = 2) hace falta la tensión de máxima potencia de los "
        "paneles (TensionMaximaPotencia), mayor que 0."};
  }
  if (e.FraccionCA > 0 && e.PotenciaInversor == 0) {
    return TFallaDeSistema{"PotenciaInversor",
                           "Con carga en alterna (FraccionCA mayor que 0) hace falta la potencia "
                           "nominal del inversor (PotenciaInversor)."};
  }
  if (const auto inversor = InversorDe(e)) {
    if (const auto problema = RevisarInversor(*inversor)) {
      return TFallaDeSistema{"PotenciaInversor", *problema + "."};
    }
  }
  return std::nullopt;
}

void AplicarQuimica(Escenario& e, const TQuimicaBateria& q) {
  e.RendimientoCarga = q.RendimientoCarga;
  e.ProfundidadPermitida = q.ProfundidadPermitida;
  e.VidaUtil_Profundidad1 = q.Profundidad1;
  e.VidaUtil_Ciclos1 = q.Ciclos1;
  e.VidaUtil_Profundidad2 = q.Profundidad2;
  e.VidaUtil_Ciclos2 = q.Ciclos2;
  e.VidaCalendario = q.VidaCalendario;
  e.TensionDeCargaRelativa = q.TensionDeCargaRelativa;
  e.QuimicaBateria = q.Numero;
}

TCapacidadBanco CapacidadDelBanco(const Escenario& e, double energiaDiaMedioWh) {
  TCapacidadBanco c{};
  c.EnergiaKWh = e.Capacidad * e.Tension / 1000;
  c.UtilKWh = c.EnergiaKWh * e.ProfundidadPermitida;
  c.DiasDeAutonomia = energiaDiaMedioWh > 0 ? c.UtilKWh * 1000 / energiaDiaMedioWh : 0.0;
  return c;
}

}  // namespace albor
