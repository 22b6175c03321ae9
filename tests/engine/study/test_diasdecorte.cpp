#include "study/diasdecorte.h"

#include <gtest/gtest.h>

#include <vector>

namespace albor {
namespace {

// Days with a cut and days with a full bank, against a count made by hand
// over a small schedule: two years of three days (72 hours each, all in
// January), the first year dropped as the run's empty first year is.
TEST(DiasDeCorte, CuentaDiasConAlgunaHoraSinServir) {
  TDiasDeCorte d;
  struct Hora {
    int dia, hora;
    double noServida, estado;
  };
  // Year 2: day 0 one unserved hour at 20 h; day 1 none, full at noon;
  // day 2 unserved at 0 h and 23 h (one day), full at 13 h; a remainder of
  // rounding (1e-12 of the hour) is no cut.
  const std::vector<Hora> especiales = {{0, 20, 1000, 0.4}, {1, 12, 0, 1.0},
                                        {2, 0, 500, 0.3},   {2, 23, 200, 0.3},
                                        {2, 13, 0, 1.0},    {1, 5, 1e-12 * 3600, 0.5}};
  for (int anio = 1; anio <= 2; ++anio) {
    for (int dia = 0; dia < 3; ++dia) {
      for (int h = 0; h < 24; ++h) {
        double noServida = anio == 1 ? 3600 : 0;  // the dropped year cuts every hour
        double estado = 0.5;
        for (const Hora& e : especiales) {
          if (anio == 2 && e.dia == dia && e.hora == h) {
            noServida = e.noServida;
            estado = e.estado;
          }
        }
        d.Hora(0, h, 3600 - noServida, noServida, estado);
      }
    }
    d.CerrarAnio(anio > 1);
  }
  EXPECT_EQ(d.DiasConCorte(), std::vector<double>{2});
  EXPECT_EQ(d.DiasConBateriaLlena(), std::vector<double>{2});
  // January's mean state of charge over the kept year's 72 hours: 66 at
  // 0.5 and the six listed.
  const double suma = 66 * 0.5 + 0.4 + 1.0 + 0.3 + 0.3 + 1.0 + 0.5;
  EXPECT_NEAR(d.EstadoDeCargaMedio(0), suma / 72, 1e-15);
  EXPECT_EQ(d.EstadoDeCargaMedio(5), 0.0);  // no hour of June
}

}  // namespace
}  // namespace albor
