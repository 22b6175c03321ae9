#include "solar/fdsol_ktcegh.h"

#include <cmath>

namespace albor {

double H0Ajustada(int d) {
  return 727.0380584 + 346.7540654 * std::cos((d - 274 - 81.3907235) * 0.017214246575342465754);
}

TFDSol_ktcegh::TFDSol_ktcegh(Nucleo& nucleo, std::string nombre, double latitud, double longitud,
                             ContextoSolar& solar, const std::string& rutaModelo)
    : TFuenteDeSol(nucleo, std::move(nombre), solar) {
  // Seed 0: the normal draws from the study's shared uniform generator.
  normal_ = std::make_unique<Tf_ddp_GaussianaNormal>(solar_.azar.MadreUniforme, 0);
  sintetizador_ = std::make_unique<TDTSintetizador>(
      rutaModelo.empty() ? it4().DirectorioDeDatos() + "/ModeloKT.txt" : rutaModelo);
  x_ = GaussianoDesdeValor(sintetizador_->Deformadores[0][0], sintetizador_->ValoresIniciales[0]);
  solar_.Factores.FijarDirectorios(it4().DirectorioDeDatos(), it4().DirectorioDeTrabajo());
  solar_.Factores.CalcularFactoresMensuales(57.75, 34.25, longitud, latitud);
  Latitud = latitud;
  Longitud = longitud;
  TFDSol_ktcegh::CadaMes();
  TFDSol_ktcegh::CadaDia();
}

void TFDSol_ktcegh::CadaMes() { factorMensual_ = solar_.Factores.FactorMensual(reloj().Mes + 1); }

void TFDSol_ktcegh::CadaDia() {
  double eps;
  do {
    eps = normal_->ValorAlAzar();
  } while (!(-CorteEpsilon < eps && eps < CorteEpsilon));
  x_ = sintetizador_->MatrizA->Valor(1, 1) * x_ + sintetizador_->MatrizB->Valor(1, 1) * eps;
  KT_ = ValorDesdeGaussiano(sintetizador_->Deformadores[0][0], x_);

  const int dia = reloj().DiaDelAnio;
  energiaDelDia_ = H0Ajustada(dia) * KT_ * factorMensual_;  // [cal/cm²] for a moment
  horizontalDelDia_ = energiaDelDia_ * IT4::CalCm2AWhM2;
  extraterrestreDelDia_ = it4().H0[static_cast<std::size_t>(dia)] * IT4::CalCm2AWhM2;
  const double E =
      it4().IrradiacionEnPlano(dia, solar_.ModeloKtcegh, Inclinacion, energiaDelDia_);  // [Wh/m²]
  energiaDelDia_ = E * 3600;
}

double TFDSol_ktcegh::IrradiacionDeLaHora() const {
  return it4().IrradiacionHoraria[reloj().Hora] * 3600;
}

}  // namespace albor
