// Sun sources: the beings that draw each simulated day's solar irradiation,
// transpose it to the panel plane and hand it out hour by hour.
#pragma once

#include <memory>
#include <string>

#include "kernel/seres.h"
#include "solar/IT4.h"
#include "solar/datossitio.h"
#include "solar/fuentesruido.h"
#include "stochastic/fddp.h"

namespace albor {

// The solar resource of one study: the IT4 module, the monthly site factors
// and the transposition model name of each source kind, created once per
// study and shared by reference with its sun source. Call it4.IT_Init before
// creating a source; the site factors read mat12.dat from the same folders.
struct ContextoSolar {
  explicit ContextoSolar(ContextoAleatorio& azar) : azar(azar), it4(azar) {}
  ContextoSolar(const ContextoSolar&) = delete;
  ContextoSolar& operator=(const ContextoSolar&) = delete;

  ContextoAleatorio& azar;
  IT4 it4;
  FactoresSitio Factores;
  // Set at start-up; nothing in the program changes them.
  const std::string ModeloAnilloRuidoso = "Liu-Jordan";
  const std::string ModeloKtcegh = "Liu-Jordan";

  // A site folder's data, read once for every study of the environment;
  // null for the shipped data, which IT4 and the files beside it serve.
  std::shared_ptr<const DatosSitio> Sitio;
};

// The sun-source interface. The panel array writes Inclinacion [rad]
// whenever it sets its tilt, and re-prepares the geometry through it4().
class TFuenteDeSol : public TSerVivo {
 public:
  TFuenteDeSol(Nucleo& nucleo, std::string nombre, ContextoSolar& solar);

  double Inclinacion = 0.0;  // tilt of the receiving plane [rad]
  double Latitud = 0.0;      // site latitude [degrees], as the scenario holds it
  double Longitud = 0.0;     // site longitude [degrees]

  // The current day's irradiation on the panel plane [J/m²].
  virtual double IrradiacionDiaria() const = 0;
  // The current clock hour's irradiation on the panel plane [J/m²].
  virtual double IrradiacionDeLaHora() const = 0;
  // The same as IrradiacionDiaria [J/m²].
  virtual double IrradiacionDelDia() const = 0;

  // The receiving plane's tilt beta [rad], facing the equator. The IT4
  // sources prepare IT4's plane constants.
  virtual void FijarPlano(double beta) { it4().IT_FijarPlano(beta); }
  // The current day's global horizontal irradiation and its extraterrestrial
  // counterpart [Wh/m²], as the source drew them (before any hour was
  // capped), for the daily and monthly outputs.
  double HorizontalDelDia() const noexcept { return horizontalDelDia_; }
  double ExtraterrestreDelDia() const noexcept { return extraterrestreDelDia_; }

  IT4& it4() const noexcept { return solar_.it4; }
  ContextoSolar& solar() const noexcept { return solar_; }

 protected:
  ContextoSolar& solar_;
  double horizontalDelDia_ = 0.0;      // [Wh/m²]
  double extraterrestreDelDia_ = 0.0;  // [Wh/m²]
};

// Base daily global horizontal irradiation of the ring source [cal/cm²] for
// day of year d: 534.5 + 47.3 cos b + 252.3 sin b, b = (d − 274) · 6.2832 / 365.
double RadiacionBaseAnillo(int d);

// A fixed seasonal curve times noise from the recorded series rn01.dat,
// drawn in runs of three days.
class FuenteAnilloRuidoso : public TFuenteDeSol {
 public:
  // Ends with one month and one day computed, so the new source holds a
  // valid day at once.
  FuenteAnilloRuidoso(Nucleo& nucleo, std::string nombre, double latitud, double longitud,
                      ContextoSolar& solar);

  void CadaMes() override;
  void CadaDia() override;
  double IrradiacionDiaria() const override { return energiaDelDia_; }
  double IrradiacionDeLaHora() const override;
  double IrradiacionDelDia() const override { return energiaDelDia_; }

  double FactorDelMes() const noexcept { return factorMensual_; }

 private:
  double energiaDelDia_ = 0.0;  // [J/m²]
  double factorMensual_ = 0.0;
  std::unique_ptr<TFDREAV> ruido_;
};

}  // namespace albor
