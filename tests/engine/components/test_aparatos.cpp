#include "components/aparatos.h"

#include <gtest/gtest.h>

#include "comun/errores.h"
#include "numeric/errores.h"

namespace albor {
namespace {

TAparato Aparato(const char* nombre, double potencia, int32_t cantidad, double uso, int desde,
                 int hasta, bool ca) {
  TAparato a;
  a.Nombre = nombre;
  a.Potencia = potencia;
  a.Cantidad = cantidad;
  a.HorasDeUso = uso;
  for (int h = desde; h <= hasta; ++h) a.Horas[static_cast<std::size_t>(h)] = true;
  a.CA = ca;
  return a;
}

// A small house: a 60 W fridge (AC) all day, four 10 W lamps (DC) 5 h in
// 18–22 h, an 80 W television (AC) 3 h in 20–23 h. By hand: hours 0–17 carry
// 60 W, 18–19 100 W, 20–22 60 + 40 + 60 = 160 W, 23 60 + 60 = 120 W; the day
// 1440 + 200 + 240 = 1880 Wh, the curve's sum to the watt-hour; at worst
// 60 + 40 + 80 = 180 W at once, 140 W of it in AC.
TEST(Aparatos, ConstruyenLaCurvaExacta) {
  const TCurvaDeAparatos c = CurvaDeAparatos({Aparato("Heladera", 60, 1, 24, 0, 23, true),
                                              Aparato("Luces", 10, 4, 5, 18, 22, false),
                                              Aparato("Televisor", 80, 1, 3, 20, 23, true)});
  for (int h = 0; h < 24; ++h) {
    const double esperada = h < 18 ? 60 : h < 20 ? 100 : h < 23 ? 160 : 120;
    EXPECT_DOUBLE_EQ(c.Curva[static_cast<std::size_t>(h)], esperada) << h;
    EXPECT_DOUBLE_EQ(c.CurvaCA[static_cast<std::size_t>(h)], h < 20 ? 60 : 120) << h;
  }
  double suma = 0;
  for (const double w : c.Curva) suma += w;
  EXPECT_DOUBLE_EQ(suma, 1880.0);
  EXPECT_DOUBLE_EQ(c.EnergiaDiaria, 1880.0);
  EXPECT_DOUBLE_EQ(c.PotenciaPico, 180.0);
  EXPECT_DOUBLE_EQ(c.PotenciaPicoCA, 140.0);
  // No appliance, no load.
  EXPECT_EQ(CurvaDeAparatos({}).EnergiaDiaria, 0.0);
}

TEST(Aparatos, DatosRechazados) {
  EXPECT_ERROR_ALBOR("Aparato «Bomba»: la potencia no puede ser negativa (valor: -5)",
                     CurvaDeAparatos({Aparato("Bomba", -5, 1, 1, 8, 9, false)}));
  EXPECT_ERROR_ALBOR("Aparato «Luces»: la cantidad no puede ser negativa (valor: -1)",
                     CurvaDeAparatos({Aparato("Luces", 10, -1, 1, 8, 9, false)}));
  EXPECT_ERROR_ALBOR(
      "Aparato «Radio»: las horas de uso deben estar entre 0 y las 2 horas del día en que "
      "funciona (valor: 3)",
      CurvaDeAparatos({Aparato("Radio", 10, 1, 3, 8, 9, true)}));
  EXPECT_ERROR_ALBOR(
      "Aparato «Radio»: las horas de uso deben estar entre 0 y las 0 horas del día en que "
      "funciona (valor: 1)",
      CurvaDeAparatos({Aparato("Radio", 10, 1, 1, 9, 8, true)}));
}

}  // namespace
}  // namespace albor
