// The photovoltaic array: turns the sun source's hourly irradiation on the
// panel plane into energy and offers it to the clearing at level 1.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "components/panlog.h"
#include "kernel/seres.h"
#include "numeric/matreal.h"
#include "solar/fuentesol.h"

namespace albor {

// The array owns the plane's tilt: it writes it into the sun source and
// re-prepares the IT4 geometry at creation and, with one tilt per month, at
// every month change. It also writes the hourly log (panlog.h).
class TPanelSolar : public TActor {
 public:
  // The level of its offer.
  static constexpr uint8_t NivelDeOferta = 1;
  // Where the log goes unless told otherwise: the working directory.
  static inline const std::filesystem::path RegistroPorOmision{"panlog.xlt"};

  // area [m²], inclinacion [degrees], potenciaPico [W]. registro: the log's
  // path, or std::nullopt for no log. The sun source is not owned and must
  // outlive the array.
  TPanelSolar(Nucleo& nucleo, std::string nombre, double area, TFuenteDeSol& fuente,
              double inclinacion, double potenciaPico,
              std::optional<std::filesystem::path> registro = RegistroPorOmision);
  // One tilt per month [degrees], January first.
  TPanelSolar(Nucleo& nucleo, std::string nombre, double area, TFuenteDeSol& fuente,
              std::span<const double, 12> inclinaciones, double potenciaPico,
              std::optional<std::filesystem::path> registro = RegistroPorOmision);

  // What stands between the array and the bank, applied to each hour's
  // energy after the peak-power cap: the system's losses (wiring, soiling,
  // mismatch) [%] and the charge controller's factor [p.u.]
  // (components/regulador.h). With 0 % and a factor of 1, the default, the
  // hour's energy is the capped one to the bit. Losses outside [0, 100] or
  // a factor outside [0, 1] are refused.
  void FijarSalida(double perdidasPorCiento, double factorRegulador);

  void CadaHora() override;
  void CadaMes() override;
  void CambioEstacion() override;
  void PrepararSimulacion() override;
  // The array never demands; the token is left as it is.
  bool Demandar(TFicha& ficha) override;
  // Logs the hour, offers what the hour produced, and starts the next hour
  // from 0. An input/output failure of the log is raised here and ends the
  // run.
  bool Ofertar(TFicha& ficha) override;

  // Writes what the log still holds and closes it, raising a failure that
  // the destructor would have to keep quiet; no log, nothing to do.
  void CerrarRegistro();
  const TArchivoPanlog* Registro() const noexcept { return registro_.get(); }

  const double Area;                                // [m²]
  double EnergiaHora = 0.0;                         // [J] produced in the current hour
  const double InclinacionGrados;                   // [degrees] given to the first constructor
  std::array<double, 12> InclinacionesMensuales{};  // [degrees], January first
  bool UnAnguloPorMes = false;
  double Rendimiento = 0.0;        // [p.u.] of the current season
  const double EnergiaMaximaHora;  // [J] per hour: PotenciaPico · 3600
  const double PotenciaPico;       // [W]
  TFuenteDeSol& Fuente;
  double Perdidas = 0.0;         // [p.u.] of the capped energy
  double FactorRegulador = 1.0;  // [p.u.]

 private:
  void FijarInclinacion(double grados);
  std::unique_ptr<TArchivoPanlog> registro_;
};

// Defined here, like the battery's bids, for the study's own clearing.
inline bool TPanelSolar::Demandar(TFicha&) { return false; }

inline bool TPanelSolar::Ofertar(TFicha& ficha) {
  if (registro_) {
    if (reloj().Hora == 0) registro_->AbrirRegistro(reloj());
    registro_->AgregarValor(EnergiaHora);
  }
  bool oferta = false;
  if (EnergiaHora >= EpsilonMaquina) {
    ficha.cantidad = EnergiaHora;
    ficha.nivel = NivelDeOferta;
    ficha.actor = this;
    oferta = true;
  }
  EnergiaHora = 0.0;
  return oferta;
}

}  // namespace albor
