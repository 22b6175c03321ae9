#include "components/panelsolar.h"

#include <numbers>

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
  EnergiaHora = EnergiaHora + e;
}

void TPanelSolar::CerrarRegistro() {
  if (registro_) {
    registro_->Cerrar();
    registro_.reset();
  }
}

}  // namespace albor
