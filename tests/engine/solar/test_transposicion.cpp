// Transposition to the tilted plane: the three sky models against their
// worked examples, the Perez bins, whole days and the model errors.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "accesorios.h"
#include "comun/errores.h"
#include "numeric/errores.h"
#include "solar/IT4.h"

namespace albor {
namespace {

using pruebas::CarpetaTemporal;

using PruebaTransposicion = pruebas::ConIT4;

// 45° plane, Ig = 50, Ib = 30, Id = 20 cal/cm², cos θz = 0.8, cos θ = 0.9:
// Bt = 33.75, Dt ≈ 17.0711, Rt ≈ 1.8306; with I0h = 80 the HDKR sky gives
// f ≈ 0.774597, Ai = 0.375, Dt ≈ 19.5701.
TEST_F(PruebaTransposicion, LiuJordanYHDKR) {
  it4.IT_FijarPlano(0.785398);
  EXPECT_NEAR(it4.ModeloLiuJordan(20, 30, 50, 0.8, 0.9), 52.6517, 5e-5);
  it4.I0h = 80;
  EXPECT_NEAR(it4.ModeloHDKR(20, 30, 50, 0.8, 0.9), 55.1507, 5e-5);
  // The beam part alone, and the ground part alone.
  EXPECT_NEAR(it4.ModeloLiuJordan(0, 30, 0, 0.8, 0.9), 33.75, 1e-12);
  EXPECT_NEAR(it4.ModeloLiuJordan(0, 0, 50, 0.8, 0.9), 1.8306, 5e-5);
  // Sun behind the plane: no beam, but the HDKR circumsolar term turns negative.
  EXPECT_NEAR(it4.ModeloLiuJordan(20, 30, 50, 0.8, -0.2), 17.0711 + 1.8306, 5e-5);
  EXPECT_LT(it4.ModeloHDKR(20, 30, 50, 0.8, -0.2), it4.ModeloHDKR(20, 30, 50, 0.8, 0.0));

  // A vertical plane: Rt ≈ 0.125 · Ig, sky ≈ Id / 2.
  it4.IT_FijarPlano(1.570796);
  EXPECT_NEAR(it4.ModeloLiuJordan(0, 0, 50, 0.8, 0.9), 0.125 * 50, 1e-5);
  EXPECT_NEAR(it4.ModeloLiuJordan(20, 0, 0, 0.8, 0.9), 10, 1e-5);
  // A horizontal plane: the beam is Ib and the whole hour is Ig.
  it4.IT_FijarPlano(0);
  EXPECT_DOUBLE_EQ(it4.ModeloLiuJordan(20, 30, 50, 0.8, 0.8), 50);
}

// The worked Perez example: day 172, hour 12, plane and beta 0.785398,
// Id = 5, Ib = 10, Ig = 15 cal/cm².
TEST_F(PruebaTransposicion, PerezEjemploResuelto) {
  it4.IT_FijarPlano(0.785398);
  it4.DiaActual = 172;
  it4.HorasDeSol();
  const auto a = it4.AngulosDeLaHora(12);
  EXPECT_NEAR(a.omega, 3.141592 / 24, 1e-15);
  EXPECT_NEAR(a.deltaOmega, 3.141592 / 12, 1e-15);
  double Ig = 15, Ib = 10, Id = 5;
  it4.AcotarAExtraterrestre(172, Ig, Ib, Id, a.deltaOmega, a.omega);
  EXPECT_NEAR(it4.I0h, 58.7146, 5e-5);
  EXPECT_EQ(Ig, 15);  // not capped
  const double cosW = std::cos(a.omega);
  const double cosTz =
      cosW * it4.cosPhi * it4.cosDeclinacion[172] + it4.sinPhi * it4.sinDeclinacion[172];
  const double cosT = cosW * it4.cosPhiMasBeta * it4.cosDeclinacion[172] +
                      it4.sinPhiMasBeta * it4.sinDeclinacion[172];
  EXPECT_NEAR(cosTz, 0.518308, 5e-7);
  EXPECT_NEAR(cosT, 0.965255, 5e-7);
  EXPECT_NEAR(ArcCosIT4(cosTz), 1.025924, 5e-7);

  const double tmh = it4.ModeloPerez(Id, Ib, Ig, cosTz, cosT, a.deltaOmega, 0.785398);
  EXPECT_NEAR(tmh, 27.4558, 5e-5);
  const double Bt = 18.62318, Rt = 0.549175;
  EXPECT_NEAR(it4.ModeloPerez(0, Ib, 0, cosTz, cosT, a.deltaOmega, 0.785398), Bt, 5e-6);
  // The sky part agrees with the stated F1 ≈ 0.617854, F2 ≈ 0.254382, Rb ≈ 1.862318.
  const double Dt = tmh - Bt - Rt;
  EXPECT_NEAR(Dt, 8.28349, 5e-5);
  EXPECT_NEAR(
      Dt,
      5 * ((1 - 0.617854) * (1 + it4.cosBeta) / 2 + 0.617854 * 1.862318 + 0.254382 * it4.sinBeta),
      5e-5);
  // Δ ≈ 0.00108789 with the divisor 3.6 · G0n · Δω · cos θ.
  EXPECT_NEAR(5 / (3.6 * it4.G0n[172] * a.deltaOmega * cosT), 0.00108789, 5e-9);
}

// All diffuse: ε = 1, bin 1, where F1 comes out negative and is used as 0
// while F2 stays negative. Id = 0: no sky part at all.
TEST_F(PruebaTransposicion, PerezF1RecortadoF2No) {
  it4.IT_FijarPlano(0.785398);
  it4.DiaActual = 172;
  const double cosTz = 0.5, cosT = 0.9, dw = 3.141592 / 12, Id = 10;
  const double tz = ArcCosIT4(cosTz);
  const double delta = Id / (3.6 * it4.G0n[172] * dw * cosT);
  const double F1 = -0.196 + 1.084 * delta - 0.006 * tz;
  const double F2 = -0.114 + 0.180 * delta - 0.019 * tz;
  ASSERT_LT(F1, 0);
  ASSERT_LT(F2, 0);
  const double Rt = (1 - it4.cosBeta) * 0.25 / 2 * Id;
  EXPECT_NEAR(it4.ModeloPerez(Id, 0, Id, cosTz, cosT, dw, 0.785398),
              Id * ((1 + it4.cosBeta) / 2 + F2 * it4.sinBeta) + Rt, 1e-12);

  EXPECT_NEAR(it4.ModeloPerez(0, 8, 8, cosTz, cosT, dw, 0.785398),
              8 * cosT / cosTz + (1 - it4.cosBeta) * 0.25 / 2 * 8, 1e-12);
  // Exactly in the plane (cos θ = 0) the brightness is taken as 0: a finite hour.
  const double enElPlano = it4.ModeloPerez(Id, 5, Id + 5, cosTz, 0.0, dw, 0.785398);
  EXPECT_TRUE(std::isfinite(enElPlano));
}

TEST(Perez, LimitesDeLosIntervalosDeEpsilon) {
  EXPECT_EQ(BinPerez(1.0), 1);
  EXPECT_EQ(BinPerez(1.065), 1);
  EXPECT_EQ(BinPerez(std::nextafter(1.065, 2.0)), 2);
  EXPECT_EQ(BinPerez(2.81658), 6);
  EXPECT_EQ(BinPerez(6.2), 7);
  EXPECT_EQ(BinPerez(std::nextafter(6.2, 7.0)), 8);
  EXPECT_EQ(BinPerez(std::nan("")), 8);
}

TEST(Perez, ArcCosDelModulo) {
  EXPECT_EQ(ArcCosIT4(1.0), 0.0);  // the sun at the zenith
  EXPECT_EQ(ArcCosIT4(-1.0), 3.141592);
  EXPECT_NEAR(ArcCosIT4(0.5), std::acos(0.5), 1e-6);
  EXPECT_NEAR(ArcCosIT4(0.0), 1.570796, 1e-15);
}

TEST(Modelos, Codigos) {
  EXPECT_EQ(CodigoDeModelo("Liu-Jordan"), 1);
  EXPECT_EQ(CodigoDeModelo("HDKR"), 2);
  EXPECT_EQ(CodigoDeModelo("Perez"), 3);
  EXPECT_EQ(CodigoDeModelo("liu-jordan"), -1);
  EXPECT_EQ(CodigoDeModelo(""), -1);
}

// A horizontal plane gives back each hour's Ig: the whole day returns H when
// no hour is capped. The total equals the sum of the buffer, in cal/cm² and
// after the conversion by 11.62 to Wh/m²; hours outside 05..19 stay 0.
TEST_F(PruebaTransposicion, DiaCompleto) {
  it4.IT_FijarPlano(0);
  const uint32_t semilla = azar.SemillaEntera;
  const double total = it4.TransformadaAPlanoInclinado(15, "Liu-Jordan", 0, 300);
  EXPECT_NEAR(total, 300, 1e-9);
  const auto registro = it4.RegistroActual;
  for (int h = 0; h < 24; ++h) {
    const double esperado =
        h >= 5 && h <= 18 ? 300 * registro.FraccionGlobal[static_cast<std::size_t>(h - 4)] : 0;
    EXPECT_NEAR(it4.IrradiacionHoraria[static_cast<std::size_t>(h)], esperado, 1e-12) << h;
  }
  for (const char* modelo : {"Liu-Jordan", "HDKR", "Perez"}) {
    it4.IT_FijarPlano(0.6);
    azar.SemillaEntera = semilla;
    const double cal = it4.TransformadaAPlanoInclinado(200, modelo, 0.6, 250);
    EXPECT_NEAR(cal,
                std::accumulate(it4.IrradiacionHoraria.begin(), it4.IrradiacionHoraria.end(), 0.0),
                1e-9);
    azar.SemillaEntera = semilla;
    const double wh = it4.IrradiacionEnPlano(200, modelo, 0.6, 250);
    EXPECT_DOUBLE_EQ(wh, cal * 11.62) << modelo;
    EXPECT_NEAR(wh,
                std::accumulate(it4.IrradiacionHoraria.begin(), it4.IrradiacionHoraria.end(), 0.0),
                1e-9);
    for (int h : {0, 1, 2, 3, 4, 19, 20, 21, 22, 23})
      EXPECT_EQ(it4.IrradiacionHoraria[static_cast<std::size_t>(h)], 0);
  }
}

// The hour geometry of a day is kept from the day's first evaluation: after
// another tilt, evaluating the day again gives bit for bit what a module
// that never saw the day gives, in every sky model.
TEST_F(PruebaTransposicion, GeometriaGuardadaIgualQueRecienCalculada) {
  const uint32_t semilla = azar.SemillaEntera;
  it4.IT_FijarPlano(0.3);
  (void)it4.TransformadaAPlanoInclinado(200, "Liu-Jordan", 0.3, 250);
  for (const char* modelo : {"Liu-Jordan", "HDKR", "Perez"}) {
    it4.IT_FijarPlano(0.9);
    azar.SemillaEntera = semilla;
    const double guardada = it4.TransformadaAPlanoInclinado(200, modelo, 0.9, 250);

    ContextoAleatorio otroAzar;
    otroAzar.SemillaEntera = semilla;
    IT4 nuevo(otroAzar);
    nuevo.IT_Init(carpeta.ruta(), carpeta.ruta());
    nuevo.IT_FijarPlano(0.9);
    EXPECT_EQ(nuevo.TransformadaAPlanoInclinado(200, modelo, 0.9, 250), guardada) << modelo;
    EXPECT_EQ(nuevo.IrradiacionHoraria, it4.IrradiacionHoraria) << modelo;
    EXPECT_EQ(nuevo.I0h, it4.I0h) << modelo;
  }
}

TEST_F(PruebaTransposicion, ModeloDesconocido) {
  try {
    it4.TransformadaAPlanoInclinado(100, "liu-jordan", 0.785398, 300);
    FAIL();
  } catch (const ErrorAlbor& e) {
    EXPECT_STREQ(e.what(), " Modelo no válido, IT4->TransformadaAPlanoInclinado ");
  }
  EXPECT_ERROR_ALBOR("TransformadaAPlanoInclinado: día fuera de 1..366",
                     it4.TransformadaAPlanoInclinado(0, "Liu-Jordan", 0, 300));
  EXPECT_ERROR_ALBOR("TransformadaAPlanoInclinado: día fuera de 1..366",
                     it4.TransformadaAPlanoInclinado(367, "Liu-Jordan", 0, 300));
}

// A beam share above 1 makes Id negative; with the sun behind a vertical
// plane at 05:00 on 1 January the hour turns negative and the day fails.
TEST_F(PruebaTransposicion, HoraNegativa) {
  Iniciar(pruebas::RegistrosPorMes([](int mes, int k) {
    auto r = pruebas::RegistroCentral(k);
    if (mes == 1) {
      r.FraccionGlobal[1] = 0.05;
      r.FraccionDirecta[1] = 2;
    }
    return r;
  }));
  it4.IT_FijarPlano(1.570796);
  try {
    it4.TransformadaAPlanoInclinado(1, "Liu-Jordan", 1.570796, 100);
    FAIL();
  } catch (const ErrorAlbor& e) {
    EXPECT_STREQ(e.what(), "tmh < 0 , IT4->TransformadaAPlanoInclinado");
  }
}

}  // namespace
}  // namespace albor
