#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "numeric/errores.h"
#include "solar/datossitio.h"

namespace albor {
namespace {

TEST(ModeloSitio, ExtraterrestreDiaria) {
  // 43° N on 15 April: 33.8 MJ/m² (Duffie & Beckman's worked example), to
  // the 1 % the different declination series allow.
  EXPECT_NEAR(ExtraterrestreDiaria(105, 43.0), 33.8e6 / 3600.0, 0.01 * 33.8e6 / 3600.0);
  // Both hemispheres mirror each other half a year apart.
  EXPECT_NEAR(ExtraterrestreDiaria(172, 40.0) / ExtraterrestreDiaria(355, -40.0), 1.0, 0.08);
  // Polar night and polar day.
  EXPECT_EQ(ExtraterrestreDiaria(355, 75.0), 0.0);
  EXPECT_GT(ExtraterrestreDiaria(172, 80.0), ExtraterrestreDiaria(172, 0.0));
}

ModeloMensualKT Uniforme(double desde, double hasta) {
  ModeloMensualKT m;
  for (int k = 0; k < ModeloMensualKT::NCuantiles; ++k) {
    m.Cuantiles[static_cast<std::size_t>(k)] =
        desde + (hasta - desde) * k / (ModeloMensualKT::NCuantiles - 1);
  }
  m.Media = (desde + hasta) / 2;
  return m;
}

TEST(ModeloSitio, GeneradorReproduceDistribucionYAutocorrelacion) {
  const ModeloMensualKT m = Uniforme(0.2, 0.7);
  EXPECT_DOUBLE_EQ(KTDesdeGaussiano(m, 0.0), 0.45);
  EXPECT_DOUBLE_EQ(KTDesdeGaussiano(m, -40.0), 0.2);
  EXPECT_DOUBLE_EQ(KTDesdeGaussiano(m, 40.0), 0.7);

  std::mt19937_64 azar(7);
  std::normal_distribution<double> normal;
  const double phi = 0.4;
  double x = 0.0;
  double suma = 0, suma2 = 0, cruzada = 0, anterior = 0;
  constexpr int N = 200000;
  int debajo = 0;
  for (int i = 0; i < N; ++i) {
    x = SiguienteEstadoKT(phi, x, normal(azar));
    const double kt = KTDesdeGaussiano(m, x);
    suma += kt;
    suma2 += kt * kt;
    if (i > 0) cruzada += (kt - 0.45) * (anterior - 0.45);
    anterior = kt;
    if (kt < 0.3) ++debajo;
  }
  const double media = suma / N;
  const double varianza = suma2 / N - media * media;
  EXPECT_NEAR(media, 0.45, 0.005);
  EXPECT_NEAR(static_cast<double>(debajo) / N, 0.2, 0.01);  // the 20 % quantile is 0.3
  // A Gaussian correlation of 0.4 maps to about 0.38 for a uniform margin.
  EXPECT_NEAR(cruzada / (N - 1) / varianza, 0.38, 0.02);
}

TEST(ModeloSitio, IndiceEligeDentroDeLaClaseOElMesMasCercano) {
  DatosSitio d;
  const double kts[] = {0.10, 0.30, 0.32, 0.34, 0.35, 0.36, 0.60, 0.70};
  for (double kt : kts) d.Dias.push_back({0, 3, 1, kt, 0, {}, {}});
  d.Dias.push_back({0, 9, 1, 0.5, 0, {}, {}});
  const TIndiceDeDias indice(d);
  // The mean index of the days picked for a drawn one, over u.
  const auto mediaElegida = [&](int mes, double kt) {
    constexpr int N = 1000;
    double suma = 0;
    for (int i = 0; i < N; ++i) suma += d.Dias[indice.Elegir(mes, kt, (i + 0.5) / N)].KT;
    return suma / N;
  };
  // Within the class, as many days below as above: where the days crowd
  // on one side the picks still average the drawn index (all five days of
  // the class would average 0.334 for 0.345).
  struct Caso {
    double kt, media;
  };
  for (const Caso c : {Caso{0.31, 0.31}, Caso{0.345, 0.3425}, Caso{0.33, 0.3275}}) {
    EXPECT_NEAR(mediaElegida(3, c.kt), c.media, 1e-9) << c.kt;
  }
  for (double u : {0.0, 0.5, 0.99}) {
    const double kt = d.Dias[indice.Elegir(3, 0.31, u)].KT;
    EXPECT_GE(kt, 0.30);
    EXPECT_LE(kt, 0.32);
  }
  // Between two days with none near: one of the pair, so they average the
  // drawn index; beyond the ends, the end day.
  EXPECT_NEAR(mediaElegida(3, 0.5), 0.5, 0.001);
  EXPECT_DOUBLE_EQ(d.Dias[indice.Elegir(3, 0.5, 0.0)].KT, 0.60);
  EXPECT_DOUBLE_EQ(d.Dias[indice.Elegir(3, 0.5, 0.99)].KT, 0.36);
  EXPECT_EQ(indice.Elegir(3, 0.05, 0.99), 0u);
  EXPECT_EQ(indice.Elegir(3, 0.95, 0.0), 7u);
  // May has no days: April's neighbour March is nearer than September.
  EXPECT_EQ(d.Dias[indice.Elegir(4, 0.5, 0.0)].Mes, 3);
  EXPECT_EQ(indice.Elegir(10, 0.5, 0.0), 8u);
  EXPECT_THROW(TIndiceDeDias(DatosSitio{}), ErrorAlbor);

  // A month's model scaled from its days: a drawn index is looked up at
  // the same place among the days, unscaled.
  double suma = 0;
  for (double kt : kts) suma += kt;
  d.KTMensual[2].Media = 2 * suma / std::size(kts);
  const TIndiceDeDias escalado(d);
  EXPECT_NEAR(d.Dias[escalado.Elegir(3, 0.62, 0.0)].KT, 0.30, 1e-12);
  EXPECT_NEAR(d.Dias[escalado.Elegir(3, 0.62, 0.99)].KT, 0.32, 1e-12);
}

}  // namespace
}  // namespace albor
