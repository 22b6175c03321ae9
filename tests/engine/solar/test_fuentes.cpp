// The two sun sources: their daily rules, the construction order, the
// monthly factor and the hours they hand out.
#include <gtest/gtest.h>

#include <cmath>

#include "accesorios.h"
#include "kernel/nucleo.h"
#include "numeric/errores.h"
#include "solar/fdsol_ktcegh.h"
#include "solar/fuentesol.h"
#include "stochastic/fddp.h"

namespace albor {
namespace {

using pruebas::CarpetaTemporal;

constexpr double WhAJ = 3600;

TEST(Curvas, RadiacionBaseAnillo) {
  EXPECT_NEAR(RadiacionBaseAnillo(274), 581.8, 1e-12);
  int pico = 1;
  for (int d = 1; d <= 365; ++d)
    if (RadiacionBaseAnillo(d) > RadiacionBaseAnillo(pico)) pico = d;
  EXPECT_NEAR(pico, 355, 1);
}

TEST(Curvas, H0Ajustada) {
  EXPECT_NEAR(H0Ajustada(355), 1073.78, 5e-3);
  EXPECT_NEAR(H0Ajustada(173), 380.28, 5e-3);
  EXPECT_NEAR(H0Ajustada(173) * 0.5, 190.14, 5e-3);
  int mayor = 1, menor = 1;
  for (int d = 1; d <= 366; ++d) {
    if (H0Ajustada(d) > H0Ajustada(mayor)) mayor = d;
    if (H0Ajustada(d) < H0Ajustada(menor)) menor = d;
  }
  EXPECT_EQ(mayor, 355);
  EXPECT_EQ(menor, 173);
}

// A study's data folder with a horizontal plane prepared, a run context at
// 1991-12-31 23:00, and site factors of month / 12 at the default site
// (31.7 S, 56.0 W) against the reference point.
class PruebaFuentes : public ::testing::Test {
 protected:
  void SetUp() override {
    pruebas::EscribirAdatos(carpeta.ruta(), pruebas::RegistrosCentrales());
    pruebas::EscribirMat12(carpeta / "mat12.dat", [](int m, int i, int j) {
      return i == 8 && j == 11 ? m : i == 18 && j == 18 ? 12.0 : 3.0;
    });
    solar.it4.IT_Init(carpeta.ruta(), carpeta.ruta());
    solar.it4.IT_FijarPlano(0);
    nucleo.CrearDespachadores();
    nucleo.ReiniciarReloj();
    nucleo.ListaDeActores = std::make_unique<TListaRef<TActor>>();
  }

  // A one-series model: deformer D, A[1,1], B[1,1], optional initial value.
  std::string Modelo(const std::vector<double>& D, double A, double B,
                     const char* inicial = nullptr) {
    std::string t = "Modelo\nNSeries\t1\nNDeformadores\t1\nNPuntos\t" + std::to_string(D.size()) +
                    "\nX\t1\nSerie\tKT\nf\nD1\tKT";
    char num[64];
    for (double d : D) {
      std::snprintf(num, sizeof num, "\t%.17g", d);
      t += num;
    }
    std::snprintf(num, sizeof num, "\t\t%.17g\t\t%.17g\t\n", A, B);
    t += std::string("\nModelo lineal\nNEntradas\t1\nMatrices\nFila\n-\n1\tKT") + num;
    t += inicial != nullptr
             ? std::string("NFilasReduccion\t1\nR1\t1\tKT\t1\tx0\t") + inicial + "\nL1\t0\n"
             : "fin\n";
    const std::string ruta = carpeta / "ModeloKT.txt";
    pruebas::EscribirTexto(ruta, t);
    return ruta;
  }

  // The hours of the day the clock enters next, summed [J/m²].
  double SumaDelDiaSiguiente(const TFuenteDeSol& fuente, std::array<double, 24>& horas) {
    double suma = 0;
    for (int h = 0; h < 24; ++h) {
      nucleo.AvanzarHora();
      EXPECT_EQ(nucleo.reloj.Hora, h);
      horas[static_cast<std::size_t>(h)] = fuente.IrradiacionDeLaHora();
      suma += horas[static_cast<std::size_t>(h)];
    }
    return suma;
  }

  CarpetaTemporal carpeta;
  ContextoAleatorio azar;
  ContextoSolar solar{azar};
  Nucleo nucleo;
};

// Noise −0.5 on every sample: H = 0.5 · RadiacionBaseAnillo(d) · factor, and
// on a horizontal plane the day on the plane is H itself (no hour capped).
TEST_F(PruebaFuentes, AnilloRuidoso) {
  pruebas::EscribirRn01(carpeta.ruta(), -1.0L, 0.5L, 1, {1});
  FuenteAnilloRuidoso sol(nucleo, "Sol", 31.7, 56.0, solar);
  // Built on 31 December: December's factor 12 / 12, and that day computed.
  EXPECT_EQ(nucleo.reloj.DiaDelAnio, 365);
  EXPECT_EQ(sol.FactorDelMes(), 1.0);
  EXPECT_NEAR(sol.IrradiacionDiaria(), 0.5 * RadiacionBaseAnillo(365) * 11.62 * WhAJ, 1e-6);
  EXPECT_EQ(sol.Latitud, 31.7);
  EXPECT_EQ(sol.Longitud, 56.0);
  EXPECT_EQ(sol.Inclinacion, 0.0);

  std::array<double, 24> horas{};
  const double suma = SumaDelDiaSiguiente(sol, horas);
  EXPECT_NEAR(sol.FactorDelMes(), 1.0 / 12, 1e-11);
  EXPECT_NEAR(sol.IrradiacionDiaria(), 0.5 * RadiacionBaseAnillo(1) * (1.0 / 12) * 11.62 * WhAJ,
              1e-6);
  EXPECT_EQ(sol.IrradiacionDelDia(), sol.IrradiacionDiaria());
  EXPECT_NEAR(suma, sol.IrradiacionDiaria(), 1e-6);
  for (int h : {0, 1, 2, 3, 4, 19, 20, 21, 22, 23})
    EXPECT_EQ(horas[static_cast<std::size_t>(h)], 0) << h;
  EXPECT_GT(horas[12], 0);
}

// A noise value of −1 gives a day of zeros.
TEST_F(PruebaFuentes, RuidoMenosUnoDaUnDiaNulo) {
  pruebas::EscribirRn01(carpeta.ruta(), -1.0L, 0.0L, 3, {7, 8, 9});
  FuenteAnilloRuidoso sol(nucleo, "Sol", 31.7, 56.0, solar);
  std::array<double, 24> horas{};
  EXPECT_EQ(SumaDelDiaSiguiente(sol, horas), 0);
  EXPECT_EQ(sol.IrradiacionDiaria(), 0);
}

TEST_F(PruebaFuentes, AnilloSinRn01) {
  try {
    FuenteAnilloRuidoso sol(nucleo, "Sol", 31.7, 56.0, solar);
    FAIL();
  } catch (const ErrorAlbor& e) {
    EXPECT_STREQ(e.what(), "No puedo encontrar el archivo rn01.dat");
  }
}

// No reduction section and D[1] ≥ 0: the state starts at −3.69. With
// B = 0 it then decays by A once in the constructor and once per day.
TEST_F(PruebaFuentes, KtceghEstadoInicialYPasoEnElConstructor) {
  TFDSol_ktcegh quieto(nucleo, "Sol", 31.7, 56.0, solar, Modelo({0.2, 0.4, 0.6}, 1, 0));
  EXPECT_EQ(quieto.EstadoGaussiano(), -3.69);
  EXPECT_EQ(quieto.KT(), 0.2);

  TFDSol_ktcegh sol(nucleo, "Sol2", 31.7, 56.0, solar, Modelo({0.2, 0.4, 0.6}, 0.5, 0));
  EXPECT_EQ(sol.EstadoGaussiano(), -1.845);
  sol.CadaDia();
  EXPECT_EQ(sol.EstadoGaussiano(), -0.9225);

  // A reduction section's initial value goes through the deformer first.
  TFDSol_ktcegh conInicial(nucleo, "Sol3", 31.7, 56.0, solar, Modelo({0.2, 0.4, 0.6}, 1, 0, "0.5"));
  EXPECT_EQ(conInicial.EstadoGaussiano(), PhiInversa(0.5));
  EXPECT_EQ(conInicial.KT(), 0.4);
}

// A = 0, B = 1: independent days, each the next accepted normal draw of the
// shared uniform generator, mapped through D.
TEST_F(PruebaFuentes, KtceghDiasIndependientes) {
  std::vector<double> D;
  for (int k = 0; k <= 100; ++k) D.push_back(0.2 + 0.005 * k);
  ContextoAleatorio espejo;
  Tf_ddp_GaussianaNormal normal(espejo.MadreUniforme, 0);
  auto siguiente = [&normal] {
    double e;
    do e = normal.ValorAlAzar();
    while (!(-3.69 < e && e < 3.69));
    return e;
  };
  TFDSol_ktcegh sol(nucleo, "Sol", 31.7, 56.0, solar, Modelo(D, 0, 1));
  for (int dia = 0; dia < 200; ++dia) {
    const double e = siguiente();
    EXPECT_EQ(sol.EstadoGaussiano(), e);
    EXPECT_EQ(sol.KT(), ValorDesdeGaussiano(D, e));
    sol.CadaDia();
  }
}

// A draw outside (−3.69, 3.69) is drawn again. The uniform generator is
// first advanced to where the next normal value lies beyond 3.69 (found by
// trying offsets on a copy): the constructor's step must then take the
// second value of that polar pair.
TEST_F(PruebaFuentes, KtceghRechazaEpsilonFueraDelCorte) {
  int desplazamiento = 0;
  double segundo = 0;
  for (;; ++desplazamiento) {
    ContextoAleatorio espejo;
    for (int i = 0; i < desplazamiento; ++i) espejo.MadreUniforme.ValorAlAzar();
    Tf_ddp_GaussianaNormal normal(espejo.MadreUniforme, 0);
    if (std::fabs(normal.ValorAlAzar()) >= 3.69) {
      segundo = normal.ValorAlAzar();
      break;
    }
  }
  ASSERT_LT(std::fabs(segundo), 3.69);
  for (int i = 0; i < desplazamiento; ++i) azar.MadreUniforme.ValorAlAzar();
  std::vector<double> D;
  for (int k = 0; k <= 100; ++k) D.push_back(0.2 + 0.005 * k);
  TFDSol_ktcegh sol(nucleo, "Sol", 31.7, 56.0, solar, Modelo(D, 0, 1));
  EXPECT_EQ(sol.EstadoGaussiano(), segundo);
}

// KT = 0.5 every day, factor 1 (December), day 173: H = H0Ajustada(173) · 0.5
// ≈ 190.14 cal/cm², which a horizontal plane receives whole.
TEST_F(PruebaFuentes, KtceghIrradiacionDelDia) {
  nucleo.reloj.DiaDelAnio = 173;
  TFDSol_ktcegh sol(nucleo, "Sol", 31.7, 56.0, solar, Modelo({0.5, 0.5, 0.5}, 0.3, 0.9));
  EXPECT_EQ(sol.KT(), 0.5);
  EXPECT_NEAR(sol.IrradiacionDiaria(), H0Ajustada(173) * 0.5 * 11.62 * WhAJ, 1e-6);
  EXPECT_EQ(sol.IrradiacionDelDia(), sol.IrradiacionDiaria());
}

TEST_F(PruebaFuentes, KtceghSinModelo) {
  try {
    TFDSol_ktcegh sol(nucleo, "Sol", 31.7, 56.0, solar);
    FAIL();
  } catch (const ErrorAlbor& e) {
    EXPECT_EQ(std::string(e.what()), "No se encuentra el archivo " + (carpeta / "ModeloKT.txt"));
  }
}

}  // namespace
}  // namespace albor
