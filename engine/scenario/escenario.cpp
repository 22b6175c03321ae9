#include "scenario/escenario.h"

namespace albor {
namespace {

// The first value, replaced only by a strictly smaller (larger) one, so that
// ties keep the earliest month.
double MenorDe12(const TTablaR<1, 12>& a) {
  double resultado = a[1];
  for (int i = 2; i <= 12; ++i) {
    if (a[i] < resultado) resultado = a[i];
  }
  return resultado;
}

double MayorDe12(const TTablaR<1, 12>& a) {
  double resultado = a[1];
  for (int i = 2; i <= 12; ++i) {
    if (a[i] > resultado) resultado = a[i];
  }
  return resultado;
}

}  // namespace

void Escenario::Nuevo() {
  Latitud = 31.7;
  Longitud = 56.0;

  CurvaDeCarga.fill(0.0);
  CurvaDeCarga[8] = 3;
  CurvaDeCarga[9] = 3;
  CurvaDeCarga[10] = 9;
  CurvaDeCarga[11] = 13;
  CurvaDeCarga[12] = 73;
  CurvaDeCarga[13] = 13;
  CurvaDeCarga[14] = 13;
  CurvaDeCarga[17] = 10;
  CurvaDeCarga[18] = 19;
  CurvaDeCarga[19] = 9;

  // January to March and October to December carry 20 % more load.
  for (int m = 0; m <= 11; ++m) FactoresEstacionales[m] = (m <= 2 || m >= 9) ? 1.2 : 1.0;

  Capacidad = 150.0;
  CoeficienteTermico = 0.001;
  TemperaturaNominal = 25.0;
  ImaxDescarga = 30.0;
  ImaxRecarga = 20.0;
  Tension = 12.0;
  ProfundidadPermitida = 0.3;
  RendimientoCarga = 0.92;
  VidaUtil_Profundidad1 = 0.3;
  VidaUtil_Ciclos1 = 1200.0;
  VidaUtil_Profundidad2 = 0.5;
  VidaUtil_Ciclos2 = 200.0;

  NPaneles = 1;
  PotenciaPicoPorPanel = 48.0;
  Angulo = 50.0;
  UnAnguloPorMes = 0;
  for (int i = 1; i <= 12; ++i) AngulosMensuales[i] = Angulo;

  aniosASimular_ = 100;
  DiasDeDeficitPermitidos = 10;
  UsarModeloCEGH = true;
}

double Escenario::EnergiaDiaria() const {
  double suma = 0.0;
  for (int h = 0; h <= 23; ++h) suma += CurvaDeCarga[h];
  return suma;
}

double Escenario::EnergiaDiariaPorPares() const {
  double acumulador = 0.0;
  for (int h = 0; h <= 11; ++h) acumulador = acumulador + CurvaDeCarga[h] + CurvaDeCarga[h + 12];
  return acumulador;
}

double Escenario::EnergiaMediaDiariaDelMes(int mes) const {
  return FactoresEstacionales[mes] * EnergiaDiaria();
}

double Escenario::ConsumoMedioDiario() const {
  double suma = 0.0;
  for (int m = 0; m <= 11; ++m) suma += FactoresEstacionales[m];
  return EnergiaDiaria() * (suma / 12.0);
}

double Escenario::AnguloMensualMinimo() const { return MenorDe12(AngulosMensuales); }

double Escenario::AnguloMensualMaximo() const { return MayorDe12(AngulosMensuales); }

}  // namespace albor
