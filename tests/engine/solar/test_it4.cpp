// The IT4 module: day tables, sun hours, capping, the index of adatos and the
// profile picker's walk, the log, and the refusal of bad data files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "accesorios.h"
#include "comun/errores.h"
#include "numeric/errores.h"
#include "solar/IT4.h"

namespace albor {
namespace {

using pruebas::CarpetaTemporal;

constexpr double Hora = 3.141592 / 12;

using PruebaIT4 = pruebas::ConIT4;

// Day tables and sun hours against the worked values of days 172 and 1.
TEST_F(PruebaIT4, GeometriaDeLosDias172y1) {
  EXPECT_NEAR(it4.Declinacion[172], 0.409260, 5e-7);
  EXPECT_NEAR(it4.G0n[172], 5052.115, 5e-4);
  EXPECT_NEAR(it4.OmegaS[172], 1.263387, 5e-7);
  EXPECT_NEAR(it4.H0[172], 373.23, 5e-3);
  it4.DiaActual = 172;
  it4.HorasDeSol();
  EXPECT_NEAR(it4.Atardecer - it4.Amanecer, 9.6516, 5e-5);
  EXPECT_NEAR(it4.Amanecer, 7.1742, 5e-5);
  EXPECT_EQ(it4.PrimeraHora, 7);
  EXPECT_EQ(it4.HoraFin, 17);
  auto a = it4.AngulosDeLaHora(7);  // from sunrise to 08:00
  EXPECT_DOUBLE_EQ(a.omega - a.deltaOmega / 2, -it4.OmegaS[172]);
  EXPECT_NEAR(a.omega + a.deltaOmega / 2, -4 * Hora, 1e-15);
  a = it4.AngulosDeLaHora(16);  // from 16:00 to sunset
  EXPECT_NEAR(a.omega - a.deltaOmega / 2, 4 * Hora, 1e-15);
  EXPECT_NEAR(a.omega + a.deltaOmega / 2, it4.OmegaS[172], 1e-15);

  EXPECT_NEAR(it4.Declinacion[1], -0.401891, 5e-7);
  EXPECT_NEAR(it4.OmegaS[1], 1.871823, 5e-7);
  EXPECT_NEAR(it4.H0[1], 1057.43, 5e-3);
  it4.DiaActual = 1;
  it4.HorasDeSol();
  EXPECT_NEAR(it4.Amanecer, 4.8502, 5e-5);
  EXPECT_EQ(it4.PrimeraHora, 4);
  EXPECT_EQ(it4.HoraFin, 20);
  a = it4.AngulosDeLaHora(5);  // a full hour
  EXPECT_NEAR(a.omega - a.deltaOmega / 2, -7 * Hora, 1e-15);
  EXPECT_NEAR(a.omega + a.deltaOmega / 2, -6 * Hora, 1e-15);
  EXPECT_NEAR(a.deltaOmega, Hora, 1e-15);
}

// Above 90° the tilt is held at 1.570796; below 0 it is used as given.
TEST_F(PruebaIT4, InclinacionLimitadaSoloArriba) {
  it4.IT_FijarPlano(1.570796);
  const double cosB = it4.cosBeta, sinB = it4.sinBeta, s3 = it4.sen3MedioBeta;
  it4.IT_FijarPlano(2.0);
  EXPECT_EQ(it4.cosBeta, cosB);
  EXPECT_EQ(it4.sinBeta, sinB);
  EXPECT_EQ(it4.sen3MedioBeta, s3);
  it4.IT_FijarPlano(-0.3);
  EXPECT_DOUBLE_EQ(it4.sinBeta, std::sin(-0.3));
  EXPECT_DOUBLE_EQ(it4.cosPhiMasBeta, std::cos(IT4::Latitud - 0.3));
}

// An hour at 1.5 times its extraterrestrial value with a beam share of 0.6
// is capped at 0.9 · I0h keeping that share.
TEST_F(PruebaIT4, AcotarAExtraterrestre) {
  it4.DiaActual = 172;
  it4.HorasDeSol();
  const auto a = it4.AngulosDeLaHora(12);
  double Ig = 1, Ib = 1, Id = 0;
  it4.AcotarAExtraterrestre(172, Ig, Ib, Id, a.deltaOmega, a.omega);
  const double I0h = it4.I0h;
  ASSERT_GT(I0h, 0);
  Ig = 1.5 * I0h;
  Ib = 0.6 * Ig;
  Id = Ig - Ib;
  it4.AcotarAExtraterrestre(172, Ig, Ib, Id, a.deltaOmega, a.omega);
  EXPECT_NEAR(Ig, 0.9 * I0h, 1e-12);
  EXPECT_NEAR(Ib, 0.54 * I0h, 1e-12);
  EXPECT_NEAR(Id, 0.36 * I0h, 1e-12);
  // Below the extraterrestrial value nothing changes.
  Ig = 0.95 * I0h, Ib = 0.5, Id = Ig - 0.5;
  it4.AcotarAExtraterrestre(172, Ig, Ib, Id, a.deltaOmega, a.omega);
  EXPECT_EQ(Ig, 0.95 * I0h);
  EXPECT_EQ(Ib, 0.5);
}

// Month 3 (records 139..212) holds 20 records in band 10, 30 in band 12, 23
// in band 13 and one in band 20; every other month sits at its centre.
std::vector<RegistroADatos> RegistrosDelMes3() {
  return pruebas::RegistrosPorMes([](int mes, int k) {
    if (mes != 3) return pruebas::RegistroCentral(k);
    double kt = 0;
    if (k < 20)
      kt = 0.37;  // band 10
    else if (k < 50)
      kt = 0.45;  // band 12
    else if (k < 73)
      kt = 0.49;  // band 13
    else
      kt = 0.78;  // band 20
    auto r = pruebas::RegistroTipico(kt);
    r.FraccionDirecta[1] = 1000 + k;  // tells the records apart
    return r;
  });
}

TEST_F(PruebaIT4, IndiceYCaminataHaciaElCentro) {
  Iniciar(RegistrosDelMes3());
  // KT 0.45 in month 3 is class 72 = band 12 + 60.
  EXPECT_EQ(it4.CuentaDeClase(72), 30);
  EXPECT_EQ(it4.RegistroDeClase(72, 1), 139 + 20);
  EXPECT_EQ(it4.CuentaDeClase(70), 20);
  EXPECT_EQ(it4.CuentaDeClase(73), 23);
  EXPECT_EQ(it4.CuentaDeClase(80), 1);
  EXPECT_EQ(it4.NRegistros(), 1280);

  it4.DiaActual = 75;
  it4.MesRegistro = 3;
  const double H0 = it4.H0[75];
  struct Caso {
    double kt;          // the day's clearness index
    double ktRegistro;  // KTDia of the record the walk must reach
  };
  // Band 3 walks up over empty bands 4..9 to band 10; band 25 walks down to
  // band 20; a KT of the centre band stays there; band 16 walks toward the
  // centre to band 13, though band 20 holds a record just as near.
  for (const Caso c : {Caso{0.10, 0.37}, Caso{0.98, 0.78}, Caso{0.45, 0.45}, Caso{0.62, 0.49}}) {
    for (int vez = 0; vez < 20; ++vez) {
      it4.SortearRegistro(c.kt * H0);
      EXPECT_NEAR(it4.KT, c.kt, 1e-12);
      EXPECT_EQ(it4.RegistroActual.KTDia, c.ktRegistro) << "KT " << c.kt;
    }
  }
  // With one record in the class, that record comes out whatever the draw.
  for (int vez = 0; vez < 10; ++vez) {
    it4.SortearRegistro(0.98 * H0);
    EXPECT_EQ(it4.RegistroActual.FraccionDirecta[1], 1000 + 73);
  }
  // Draws spread over the whole class: the 30 records of class 72 all come up.
  std::set<double> vistos;
  for (int vez = 0; vez < 600; ++vez) {
    it4.SortearRegistro(0.45 * H0);
    vistos.insert(it4.RegistroActual.FraccionDirecta[1]);
  }
  EXPECT_EQ(vistos.size(), 30u);
  EXPECT_EQ(*vistos.begin(), 1020);
  EXPECT_EQ(*vistos.rbegin(), 1049);
}

// The index and the day tables are built at the first call only: a later
// tilt does not read the file again (here spoilt in place after start-up).
TEST_F(PruebaIT4, IndiceConstruidoUnaVez) {
  const double h0 = it4.H0[100];
  {
    std::fstream f(carpeta / "adatos", std::ios::in | std::ios::out | std::ios::binary);
    const double negativo = -1;
    f.write(reinterpret_cast<const char*>(&negativo), sizeof negativo);
  }
  it4.IT_FijarPlano(0.3);
  EXPECT_EQ(it4.CuentaDeClase(12), 30);
  EXPECT_EQ(it4.H0[100], h0);
  EXPECT_DOUBLE_EQ(it4.sinBeta, std::sin(0.3));
  // A new start-up builds it again from the file as it now is.
  EXPECT_ERROR_ALBOR("El archivo adatos tiene un KTDia negativo o no numérico en el registro 1",
                     it4.IT_Init(carpeta.ruta(), carpeta.ruta()));
}

// The record month follows from the day number: trunc(d / 30.45 + 1), 12 for 366.
TEST_F(PruebaIT4, MesDeRegistroDelDia) {
  for (const auto& [dia, mes] :
       {std::pair{1, 1}, {30, 1}, {31, 2}, {60, 2}, {61, 3}, {365, 12}, {366, 12}}) {
    it4.TransformadaAPlanoInclinado(dia, "Liu-Jordan", 0.785398, 300);
    EXPECT_EQ(it4.MesRegistro, mes) << "día " << dia;
    EXPECT_EQ(it4.DiaActual, dia);
  }
}

TEST_F(PruebaIT4, LogYDirectorioDelPrograma) {
  it4.IT_Init(carpeta.ruta(), carpeta.ruta());
  it4.EscribirLog("otra línea");
  std::ifstream log(carpeta / "log.txt");
  std::string l1, l2, l3, resto;
  std::getline(log, l1);
  std::getline(log, l2);
  std::getline(log, l3);
  EXPECT_EQ(l1, "hola-inicio");
  EXPECT_EQ(l2, "hola-inicio");
  EXPECT_EQ(l3, "otra línea");
  EXPECT_FALSE(std::getline(log, resto));

  const std::string dir = DirectorioDelPrograma();
  EXPECT_EQ(dir, std::filesystem::canonical("/proc/self/exe").parent_path().string());
  EXPECT_NE(dir.back(), '/');
}

TEST(IT4Init, SinAdatosElMensajeNombraLaCarpeta) {
  CarpetaTemporal carpeta;
  ContextoAleatorio azar;
  IT4 it4(azar);
  try {
    it4.IT_Init(carpeta.ruta(), carpeta.ruta());
    FAIL();
  } catch (const ErrorAlbor& e) {
    EXPECT_STREQ(e.what(), ("Error!!, uidad: it4,  IT_Init, no puede abrir archivo '" +
                            carpeta.ruta() + "/adatos'")
                               .c_str());
  }
  EXPECT_FALSE(std::filesystem::exists(carpeta / "log.txt"));
}

// Bad adatos files are refused when the index is built, with a message that
// says what is wrong, instead of being read out of bounds or walked forever.
TEST(IT4Init, ArchivosAdatosDefectuosos) {
  struct Caso {
    const char* que;
    std::function<void(std::vector<RegistroADatos>&)> estropear;
    std::size_t bytesDeMenos;
    ClaseDeError clase;
    std::string mensaje;
  };
  const std::vector<Caso> casos{
      {"truncado a mitad de registro", [](auto&) {}, 100, ClaseDeError::EntradaSalida,
       "El archivo adatos está truncado: 296860 bytes no son registros enteros de 232 bytes"},
      {"más de 1280 registros", [](auto& v) { v.push_back(v.back()); }, 0, ClaseDeError::Rango,
       "El archivo adatos tiene más de 1280 registros"},
      {"KTDia negativo", [](auto& v) { v[700].KTDia = -0.01; }, 0, ClaseDeError::Rango,
       "El archivo adatos tiene un KTDia negativo o no numérico en el registro 701"},
      {"clase con 31 registros", [](auto& v) { v[30].KTDia = 0.45; }, 0, ClaseDeError::Rango,
       "El archivo adatos tiene más de 30 registros en la clase 12 (registro 31)"},
      {"mes con todos sus días de un lado del centro vacío",
       [](auto& v) {
         for (int n = 213; n <= 298; ++n)
           v[static_cast<std::size_t>(n - 1)].KTDia = 0.05 + 0.04 * ((n - 213) / 30);
       },
       0, ClaseDeError::Rango,
       "El archivo adatos no tiene días del mes 4 con KT entre 0.44 y 0.52 (clases 102 y 103 "
       "vacías)"},
      {"archivo corto al que le faltan los últimos meses", [](auto& v) { v.resize(564); }, 0,
       ClaseDeError::Rango,
       "El archivo adatos no tiene días del mes 7 con KT entre 0.44 y 0.52 (clases 192 y 193 "
       "vacías)"},
  };
  for (const auto& c : casos) {
    CarpetaTemporal carpeta;
    auto registros = pruebas::RegistrosCentrales();
    c.estropear(registros);
    pruebas::EscribirAdatos(carpeta.ruta(), registros);
    if (c.bytesDeMenos > 0)
      std::filesystem::resize_file(carpeta / "adatos",
                                   std::filesystem::file_size(carpeta / "adatos") - c.bytesDeMenos);
    ContextoAleatorio azar;
    IT4 it4(azar);
    try {
      it4.IT_Init(carpeta.ruta(), carpeta.ruta());
      ADD_FAILURE() << c.que;
    } catch (const ErrorAlbor& e) {
      EXPECT_EQ(e.Clase(), c.clase) << c.que;
      EXPECT_EQ(std::string(e.what()), c.mensaje) << c.que;
    }
  }
}

// A day whose KT falls outside classes 1..390 is a range error, not a read
// outside the index.
TEST_F(PruebaIT4, KTFueraDeLasClases) {
  it4.DiaActual = 360;
  it4.MesRegistro = 12;
  EXPECT_ERROR_ALBOR("SortearRegistro: clase de KT fuera de 1..390 (KT = 2.500000, mes 12)",
                     it4.SortearRegistro(2.5 * it4.H0[360]));
  EXPECT_ERROR_ALBOR("SortearRegistro: clase de KT fuera de 1..390 (KT = nan, mes 12)",
                     it4.SortearRegistro(std::nan("")));
  // A negative day in January falls in class 0; in a later month it lands in
  // the previous month's band 30 and walks up to its own first filled band.
  it4.SortearRegistro(-1);
  EXPECT_EQ(it4.RegistroActual.KTDia, 0.37);
  it4.DiaActual = 10;
  it4.MesRegistro = 1;
  EXPECT_ERROR_ALBOR("SortearRegistro: clase de KT fuera de 1..390 (KT = -0.000956, mes 1)",
                     it4.SortearRegistro(-1));
}

}  // namespace
}  // namespace albor
