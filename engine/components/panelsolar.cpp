#include "components/panelsolar.h"

#include <numbers>

#include "numeric/errores.h"
#include "numeric/formatos.h"
#include "numeric/matreal.h"

namespace albor {

namespace {

// Conversion efficiency by season (Estacion 0 March-May ... 3 December-
// February) [p.u.].
constexpr std::array<double, 4> RendimientoDeEstacion{0.11, 0.12, 0.11, 0.10};

}  // namespace

TPanelSolar::TPanelSolar(Nucleo& nucleo, std::string nombre, double area, TFuenteDeSol& fuente,
                         double inclinacion, double potenciaPico,
                         std::optional<std::filesystem::path> registro)
    : TActor(nucleo, std::move(nombre)),
      Area(area),
      InclinacionGrados(inclinacion),
      EnergiaMaximaHora(potenciaPico * 3600.0),
      PotenciaPico(potenciaPico),
      Fuente(fuente) {
  FijarInclinacion(inclinacion);
  TPanelSolar::CambioEstacion();
  if (registro) registro_ = std::make_unique<TArchivoPanlog>(std::move(*registro));
}

TPanelSolar::TPanelSolar(Nucleo& nucleo, std::string nombre, double area, TFuenteDeSol& fuente,
                         std::span<const double, 12> inclinaciones, double potenciaPico,
                         std::optional<std::filesystem::path> registro)
    : TPanelSolar(nucleo, std::move(nombre), area, fuente, 35.0, potenciaPico,
                  std::move(registro)) {
  for (std::size_t m = 0; m < 12; ++m) InclinacionesMensuales[m] = inclinaciones[m];
  UnAnguloPorMes = true;
  TPanelSolar::CadaMes();
}

void TPanelSolar::FijarInclinacion(double grados) {
  // The source keeps the tilt as given; its plane clamps it above 90° for
  // the geometry only.
  Fuente.Inclinacion = grados / 180.0 * std::numbers::pi;
  Fuente.FijarPlano(Fuente.Inclinacion);
}

void TPanelSolar::CadaMes() {
  if (UnAnguloPorMes) FijarInclinacion(InclinacionesMensuales[reloj().Mes]);
}

void TPanelSolar::PrepararSimulacion() { CadaMes(); }

void TPanelSolar::CambioEstacion() {
  const unsigned estacion = reloj().Estacion;
  if (estacion < RendimientoDeEstacion.size()) Rendimiento = RendimientoDeEstacion[estacion];
}

void TPanelSolar::CadaHora() {
  // [J/m²] · [p.u.] · [m²], capped at the peak power held for the hour.
  double e = Fuente.IrradiacionDeLaHora() * Rendimiento * Area;
  if (e > EnergiaMaximaHora) e = EnergiaMaximaHora;
  // Skipped at their defaults, so an array without them gives the capped
  // energy unchanged.
  if (Perdidas != 0.0) e = e - e * Perdidas;
  if (FactorRegulador != 1.0) e = e * FactorRegulador;
  EnergiaHora = EnergiaHora + e;
}

void TPanelSolar::FijarSalida(double perdidasPorCiento, double factorRegulador) {
  if (!(perdidasPorCiento >= 0 && perdidasPorCiento <= 100)) {
    throw ErrorAlbor("TPanelSolar: las pérdidas del sistema deben estar entre 0 y 100 % (valor: " +
                         TextoDeValor(perdidasPorCiento) + ")",
                     ClaseDeError::Rango);
  }
  if (!(factorRegulador >= 0 && factorRegulador <= 1)) {
    throw ErrorAlbor("TPanelSolar: el factor del regulador debe estar entre 0 y 1 (valor: " +
                         TextoDeValor(factorRegulador) + ")",
                     ClaseDeError::Rango);
  }
  Perdidas = perdidasPorCiento / 100;
  FactorRegulador = factorRegulador;
}

void TPanelSolar::CerrarRegistro() {
  if (registro_) {
    registro_->Cerrar();
    registro_.reset();
  }
}

}  // namespace albor
