#include "scenario/escenario.h"

#include "scenario/campos.h"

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
  for (const TCampoEscenario& campo : CamposDeEscenario()) campo.Fijar(*this, campo.PorOmision);
  // Who and where the study is for: no field of the table, no default.
  Cliente.clear();
  Lugar.clear();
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
