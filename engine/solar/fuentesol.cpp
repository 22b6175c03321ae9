#include "solar/fuentesol.h"

#include <cmath>

namespace albor {

TFuenteDeSol::TFuenteDeSol(Nucleo& nucleo, std::string nombre, ContextoSolar& solar)
    : TSerVivo(nucleo, std::move(nombre)), solar_(solar) {}

double RadiacionBaseAnillo(int d) {
  // 6.2832 / 365: the curve's own rounding of 2π.
  const double b = (d - 274) * 0.017214246575342465754;
  return 534.5 + 47.3 * std::cos(b) + 252.3 * std::sin(b);
}

FuenteAnilloRuidoso::FuenteAnilloRuidoso(Nucleo& nucleo, std::string nombre, double latitud,
                                         double longitud, ContextoSolar& solar)
    : TFuenteDeSol(nucleo, std::move(nombre), solar) {
  solar_.Factores.FijarDirectorios(it4().DirectorioDeDatos(), it4().DirectorioDeTrabajo());
  solar_.Factores.CalcularFactoresMensuales(57.75, 34.25, longitud, latitud);
  Latitud = latitud;
  Longitud = longitud;
  ruido_ = std::make_unique<TFDREAV>(solar_.azar, it4().DirectorioDeDatos(), 3);
  FuenteAnilloRuidoso::CadaMes();
  FuenteAnilloRuidoso::CadaDia();
}

void FuenteAnilloRuidoso::CadaMes() {
  factorMensual_ = solar_.Factores.FactorMensual(reloj().Mes + 1);
}

void FuenteAnilloRuidoso::CadaDia() {
  const int dia = reloj().DiaDelAnio;
  const double r = ruido_->Muestrear();
  energiaDelDia_ = (r + 1) * RadiacionBaseAnillo(dia) * factorMensual_;  // [cal/cm²] for a moment
  horizontalDelDia_ = energiaDelDia_ * IT4::CalCm2AWhM2;
  extraterrestreDelDia_ = it4().H0[static_cast<std::size_t>(dia)] * IT4::CalCm2AWhM2;
  const double E = it4().IrradiacionEnPlano(dia, solar_.ModeloAnilloRuidoso, Inclinacion,
                                            energiaDelDia_);  // [Wh/m²]
  energiaDelDia_ = E * 3600;
}

double FuenteAnilloRuidoso::IrradiacionDeLaHora() const {
  return it4().IrradiacionHoraria[reloj().Hora] * 3600;
}

}  // namespace albor
