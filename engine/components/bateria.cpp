#include "components/bateria.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "numeric/errores.h"
#include "numeric/formatos.h"
#include "numeric/matreal.h"

namespace albor {

namespace {

// The comparisons are written so that a NaN fails them too.
std::optional<TFallaDeParametro> ExigirPositivo(const char* campo, const char* parametro,
                                                double valor) {
  if (valor > 0.0) return std::nullopt;
  return TFallaDeParametro{campo, parametro, valor, "debe ser mayor que 0"};
}

std::optional<TFallaDeParametro> ExigirEntreCeroYUno(const char* campo, const char* parametro,
                                                     double valor) {
  if (valor >= 0.0 && valor <= 1.0) return std::nullopt;
  return TFallaDeParametro{campo, parametro, valor, "debe estar entre 0 y 1"};
}

// The message a component gives for a refused parameter.
void Rechazar(const char* clase, const std::optional<TFallaDeParametro>& falla) {
  if (!falla) return;
  if (falla->SinValor) throw ErrorAlbor(falla->Requisito);
  throw ErrorAlbor(std::string(clase) + ": " + falla->Parametro + " " + falla->Requisito +
                   " (valor: " + TextoDeValor(falla->Valor) + ")");
}

// B of the life curve; the points were checked first.
double ExponenteDeLaCurva(double profundidad1, double profundidad2, double ciclos1,
                          double ciclos2) {
  Rechazar("TBateriaHD", RevisarCurvaDeVida(profundidad1, profundidad2, ciclos1, ciclos2));
  return std::log(ciclos1 / ciclos2) / (profundidad2 - profundidad1);
}

}  // namespace

std::optional<TFallaDeParametro> RevisarBateria(double capacidad, double tension,
                                                double rendimientoCarga, double factorTemperatura,
                                                double profundidadPermitida) {
  // The model divides by the first four.
  for (const auto& falla :
       {ExigirPositivo("Capacidad", "la capacidad", capacidad),
        ExigirPositivo("Tension", "la tensión", tension),
        ExigirPositivo("RendimientoCarga", "el rendimiento de carga", rendimientoCarga),
        ExigirPositivo("CoeficienteTermico", "el factor de temperatura", factorTemperatura),
        ExigirEntreCeroYUno("ProfundidadPermitida", "la profundidad de descarga permitida",
                            profundidadPermitida)}) {
    if (falla) return falla;
  }
  return std::nullopt;
}

std::optional<TFallaDeParametro> RevisarCurvaDeVida(double profundidad1, double profundidad2,
                                                    double ciclos1, double ciclos2) {
  // The two messages the users know first, then the ranges that keep the
  // logarithm and the divisions defined.
  if (profundidad1 >= profundidad2) {
    return TFallaDeParametro{"VidaUtil_Profundidad1", "la profundidad 1 de la curva de vida",
                             profundidad1, "TBateriaHD.Create ...> xx1, debe ser menor que xx2",
                             true};
  }
  if (ciclos2 > ciclos1) {
    return TFallaDeParametro{"VidaUtil_Ciclos2", "el número de ciclos 2 de la curva de vida",
                             ciclos2, "TBateriaHD.Create ...> xy1, debe ser mayor que xy2", true};
  }
  for (const auto& falla :
       {ExigirEntreCeroYUno("VidaUtil_Profundidad1", "la profundidad 1 de la curva de vida",
                            profundidad1),
        ExigirEntreCeroYUno("VidaUtil_Profundidad2", "la profundidad 2 de la curva de vida",
                            profundidad2),
        ExigirPositivo("VidaUtil_Ciclos1", "el número de ciclos 1 de la curva de vida", ciclos1),
        ExigirPositivo("VidaUtil_Ciclos2", "el número de ciclos 2 de la curva de vida", ciclos2)}) {
    if (falla) return falla;
  }
  return std::nullopt;
}

TBateria01::TBateria01(Nucleo& nucleo, std::string nombre, double capacidad,
                       double temperaturaNominal, double coefTemperatura, double iMaxCarga,
                       double iMaxDescarga, double tension, double profundidadPermitida,
                       double rendimientoCarga, double temperaturaAmbiente)
    : TBateria01("TBateria01", nucleo, std::move(nombre), capacidad, temperaturaNominal,
                 coefTemperatura, iMaxCarga, iMaxDescarga, tension, profundidadPermitida,
                 rendimientoCarga, temperaturaAmbiente) {}

TBateria01::TBateria01(const char* clase, Nucleo& nucleo, std::string nombre, double capacidad,
                       double temperaturaNominal, double coefTemperatura, double iMaxCarga,
                       double iMaxDescarga, double tension, double profundidadPermitida,
                       double rendimientoCarga, double temperaturaAmbiente)
    : TActor(nucleo, std::move(nombre)),
      TemperaturaAmbiente(temperaturaAmbiente),
      capacidad(capacidad),
      temperaturaNominal(temperaturaNominal),
      coefTemperatura(coefTemperatura),
      rendimientoCarga(rendimientoCarga),
      iMaxCarga(iMaxCarga),
      iMaxDescarga(iMaxDescarga),
      tension(tension),
      profundidadPermitida(profundidadPermitida),
      cargaMinima((1.0 - profundidadPermitida) * capacidad),
      temperatura(temperaturaAmbiente),
      carga(capacidad),
      cargaMinDia(capacidad),
      cargaMaxDia(capacidad) {
  Rechazar(clase, RevisarBateria(capacidad, tension, rendimientoCarga, FactorTemperatura(),
                                 profundidadPermitida));
  ocurrencias_ = std::make_unique<TOcurrencias>(100, 0.0, profundidadPermitida * capacidad);
}

void TBateria01::PrepararSimulacion() {
  const double segundos = nucleo().SegundosPorPaso;
  maxEnergiaCarga = iMaxCarga * tension * segundos / 3600.0;
  maxEnergiaDescarga = iMaxDescarga * tension * segundos / 3600.0;
}

void TBateria01::CadaDia() {
  ocurrencias_->Registrar(cargaMaxDia - cargaMinDia);
  cargaMaxDia = cargaMinDia = carga;
}

TBateriaHD::TBateriaHD(Nucleo& nucleo, std::string nombre, double capacidad,
                       double temperaturaNominal, double coefTemperatura, double iMaxCarga,
                       double iMaxDescarga, double tension, double profundidadPermitida,
                       double rendimientoCarga, double profundidad1, double profundidad2,
                       double ciclos1, double ciclos2, double temperaturaAmbiente)
    : TBateria01("TBateriaHD", nucleo, std::move(nombre), capacidad, temperaturaNominal,
                 coefTemperatura, iMaxCarga, iMaxDescarga, tension, profundidadPermitida,
                 rendimientoCarga, temperaturaAmbiente),
      profundidad1(profundidad1),
      profundidad2(profundidad2),
      ciclos1(ciclos1),
      ciclos2(ciclos2),
      B(ExponenteDeLaCurva(profundidad1, profundidad2, ciclos1, ciclos2)),
      A(ciclos1 * std::exp(B * profundidad1)) {}

double TBateriaHD::FuncionDesgaste(double carga) const {
  const double d = (capacidad - carga) / capacidad;
  // With profundidad1 = 0 the line has no length: a charge a rounding above
  // full stays on the curve rather than dividing by zero.
  if (d >= profundidad1 || profundidad1 == 0.0) return 0.5 * std::exp(B * d);
  return d * 0.5 * std::exp(B * profundidad1) / profundidad1;
}

void TBateriaHD::CadaHora() {
  if (horas == std::numeric_limits<int32_t>::max()) {
    throw ErrorAlbor("TBateriaHD.CadaHora: desborde del contador de horas", ClaseDeError::Desborde);
  }
  if (!evaluado_ || carga != cargaEvaluada_) {
    desgasteEvaluado_ = FuncionDesgaste(carga);
    cargaEvaluada_ = carga;
    evaluado_ = true;
  }
  const double w = desgasteEvaluado_;
  desgaste = desgaste + std::abs(w - ultimoDesgaste);
  ultimoDesgaste = w;
  horas = horas + 1;
}

void TBateriaHD::ReiniciarDesgaste() noexcept {
  horas = 0;
  desgaste = 0.0;
  ultimoDesgaste = 0.0;
}

void TBateriaHD::FijarVidaCalendario(double anios) {
  if (!(anios >= 0.0) || !std::isfinite(anios)) {
    throw ErrorAlbor("TBateriaHD: la vida de calendario no puede ser negativa (valor: " +
                         TextoDeValor(anios) + ")",
                     ClaseDeError::Rango);
  }
  vidaCalendario_ = anios;
}

double TBateriaHD::VidaConsumida() const {
  const double ciclado = desgaste / A;
  if (vidaCalendario_ == 0.0) return ciclado;
  return ciclado + horas / 8760.0 / vidaCalendario_;
}

bool TBateriaHD::Agotada() const {
  // Without a calendar life the test is the budget's own, to the bit.
  if (vidaCalendario_ == 0.0) return desgaste >= A;
  return VidaConsumida() >= 1.0;
}

double TBateriaHD::VidaEstimada() const {
  if (!HayDesgaste()) {
    throw ErrorAlbor("TBateriaHD.VidaEstimada: sin desgaste no hay vida que estimar",
                     ClaseDeError::DivisionPorCero);
  }
  if (vidaCalendario_ == 0.0) return horas / desgaste * A / 365 / 24;
  // The years elapsed over the life they spent: 1 / (1 / cycle life +
  // 1 / calendar life), also when the bank never cycled (the calendar life
  // alone).
  return horas / 8760.0 / VidaConsumida();
}

double TBateriaHD::ConsumoAnualDeVida() const {
  const TOcurrencias& o = ocurrencias();
  const double pendiente =
      (std::log10(ciclos2) - std::log10(ciclos1)) / (profundidad2 - profundidad1);
  double consumo = 0.0;
  for (int32_t i = 1; i <= o.NPDiv(); ++i) {
    const double x = o.x1() + (i - 0.5) * o.ddx();  // the class's swing [Ah]
    const double d = x / capacidad;
    const double n = std::pow(10.0, std::log10(ciclos2) + pendiente * (d - profundidad2));
    consumo = consumo + o.Probabilidad(i) * 0.2 / n * 365.0;
  }
  return consumo;
}

}  // namespace albor
