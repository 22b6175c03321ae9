// The sun source of the CEGH clearness-index model: a one-dimensional
// Gaussian state following a first-order autoregression from day to day,
// mapped through the model's deformer function to the day's clearness index.
#pragma once

#include <memory>
#include <string>

#include "solar/fuentesol.h"
#include "solar/uDTSintetizador.h"
#include "stochastic/fddp.h"

namespace albor {

// Fitted extraterrestrial daily irradiation on the horizontal [cal/cm²] for
// day of year d: largest at day 355, smallest at day 173.
double H0Ajustada(int d);

class TFDSol_ktcegh : public TFuenteDeSol {
 public:
  // rutaModelo: the CEGH model file, by default ModeloKT.txt in the data
  // folder of the solar context. Ends with one month and one daily step
  // computed, so the first simulated day is the chain's second step.
  TFDSol_ktcegh(Nucleo& nucleo, std::string nombre, double latitud, double longitud,
                ContextoSolar& solar, const std::string& rutaModelo = {});

  void CadaMes() override;
  void CadaDia() override;
  double IrradiacionDiaria() const override { return energiaDelDia_; }
  double IrradiacionDeLaHora() const override;
  double IrradiacionDelDia() const override { return energiaDelDia_; }

  double EstadoGaussiano() const noexcept { return x_; }
  double KT() const noexcept { return KT_; }
  double FactorDelMes() const noexcept { return factorMensual_; }
  const TDTSintetizador& Sintetizador() const noexcept { return *sintetizador_; }

  // ε outside (−3.69, 3.69) is drawn again.
  static constexpr double CorteEpsilon = 3.69;

 private:
  double x_ = 0.0;              // the day's Gaussian state
  double KT_ = 0.0;             // the day's clearness index
  double energiaDelDia_ = 0.0;  // [J/m²]
  double factorMensual_ = 0.0;
  std::unique_ptr<TDTSintetizador> sintetizador_;
  std::unique_ptr<Tf_ddp_GaussianaNormal> normal_;
};

}  // namespace albor
