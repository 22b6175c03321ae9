// A site's data made by hand: two measured years with one day every date
// but one, each hour a share of the clear sky, and a flat clearness-index
// model for every month.
#pragma once

#include <cmath>

#include "solar/datossitio.h"
#include "solar/fuentesitio.h"
#include "solar/transposicionsitio.h"

namespace albor::pruebas {

inline DatosSitio SitioDePrueba(double latitud, bool medido = true) {
  DatosSitio s;
  s.Nombre = "Prueba";
  s.Latitud = latitud;
  s.Longitud = 10.0;
  s.Origen = medido ? OrigenDelSitio::SerieMedida : OrigenDelSitio::ValoresMensuales;
  s.Anios = {2019, 2020};
  s.Autocorrelacion = 0.3;
  for (ModeloMensualKT& m : s.KTMensual) {
    for (int k = 0; k < ModeloMensualKT::NCuantiles; ++k) {
      m.Cuantiles[static_cast<std::size_t>(k)] = 0.2 + 0.5 * k / (ModeloMensualKT::NCuantiles - 1);
    }
    m.Media = 0.45;
  }
  TTransposicionSitio t(latitud);
  for (const int anio : s.Anios) {
    for (int mes = 1; mes <= 12; ++mes) {
      const int dias = mes == 2 ? (anio == 2020 ? 29 : 28)
                                : (mes == 4 || mes == 6 || mes == 9 || mes == 11 ? 30 : 31);
      for (int dia = 1; dia <= dias; ++dia) {
        if (anio == 2019 && mes == 3 && dia == 10) continue;  // a day left out
        DiaDelSitio d;
        d.Anio = anio;
        d.Mes = mes;
        d.Dia = dia;
        const int n = DiaDelAnio(anio, mes, dia);
        d.KT = 0.2 + 0.5 * ((dia * 7 + mes + anio) % 11) / 10.0;
        double extraterrestre = 0;
        for (int h = 0; h < 24; ++h) {
          const auto k = static_cast<std::size_t>(h);
          // Mornings clearer than afternoons, so the hours differ.
          const double kt = d.KT * (1.15 - 0.3 * h / 23.0);
          d.Global[k] = static_cast<float>(kt * t.Extraterrestre(n, h));
          d.Difusa[k] = static_cast<float>(d.Global[k] * std::clamp(1.1 - kt, 0.1, 1.0));
          d.H += d.Global[k];
          extraterrestre += t.Extraterrestre(n, h);
        }
        d.KT = extraterrestre > 0 ? d.H / extraterrestre : 0.0;
        s.Dias.push_back(d);
      }
    }
  }
  return s;
}

}  // namespace albor::pruebas
