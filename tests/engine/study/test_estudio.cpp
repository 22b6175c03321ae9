#include "study/estudio.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "numeric/errores.h"

namespace albor {
namespace {

namespace fs = std::filesystem;

class Anotador : public TObservadorEstudio {
 public:
  void Progreso(int32_t posicion) override { posiciones.push_back(posicion); }
  void Resultados(const TResultadosEstudio& r) override {
    resultados = r;
    ++veces;
  }
  void Error(const std::string& informe) override { errores.push_back(informe); }
  void ProcesarMensajes() override { ++mensajes; }

  std::vector<int32_t> posiciones;
  TResultadosEstudio resultados;
  int veces = 0;
  long mensajes = 0;
  std::vector<std::string> errores;
};

class Estudio : public ::testing::Test {
 protected:
  void SetUp() override {
    carpeta = fs::temp_directory_path() /
              ("albor-estudio-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(carpeta);
    fs::create_directories(carpeta);
  }
  void TearDown() override { fs::remove_all(carpeta); }

  std::vector<std::string> Lineas(const char* nombre) const {
    std::ifstream f(carpeta / nombre, std::ios::binary);
    std::vector<std::string> lineas;
    for (std::string l; std::getline(f, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      lineas.push_back(l);
    }
    return lineas;
  }

  bool Correr(const Escenario& e, Anotador& a) {
    TEntornoAlbor entorno(ALBOR_DATOS, carpeta);
    return EjecutarEstudio(entorno, e, carpeta, a);
  }

  fs::path carpeta;
};

TEST_F(Estudio, UnaLineaPorAnioLaPrimeraVacia) {
  struct Caso {
    int anios;
    std::vector<int32_t> posiciones;
  };
  const Caso casos[] = {{0, {}}, {1, {2}}, {2, {2, 3}}, {3, {2, 3, 4}}};
  for (const auto& c : casos) {
    Escenario e;
    e.FijarAniosASimular(c.anios);
    Anotador a;
    ASSERT_TRUE(Correr(e, a)) << (a.errores.empty() ? "" : a.errores[0]);
    const auto anual = Lineas("ddye.xlt");
    ASSERT_EQ(anual.size(), 2u + c.anios) << c.anios;
    if (c.anios > 0) {
      EXPECT_EQ(anual[2], " 0.00000000000000E+0000\t 0.00000000000000E+0000");
    }
    EXPECT_EQ(a.posiciones, c.posiciones);
    EXPECT_EQ(a.veces, 1);
  }
}

TEST_F(Estudio, DosCorridasIgualesSalvoLaFecha) {
  Escenario e;
  e.FijarAniosASimular(4);
  Anotador a, b;
  ASSERT_TRUE(Correr(e, a));
  const auto primera = Lineas("ddye.xlt");
  ASSERT_TRUE(Correr(e, b));
  EXPECT_EQ(Lineas("ddye.xlt"), primera);
  EXPECT_EQ(a.resultados.eDDDEsperados, b.resultados.eDDDEsperados);
  EXPECT_EQ(a.resultados.eDDEEsperados, b.resultados.eDDEEsperados);
  const auto resumen = Lineas("albor-sal2.xlt");
  ASSERT_EQ(resumen.size(), 3u);  // the header only when the file is created
  EXPECT_EQ(resumen[0].substr(0, 6), "Fecha\t");
  EXPECT_EQ(resumen[1].substr(resumen[1].find('\t')), resumen[2].substr(resumen[2].find('\t')));
  // Every step let the front end handle its messages: 1 + 366 x 24 x ... hours.
  EXPECT_EQ(a.mensajes, 1 + (366 + 365 + 365) * 24);
}

TEST_F(Estudio, ResultadosDelEscenarioPorDefecto) {
  Escenario e;
  e.FijarAniosASimular(2);
  Anotador a;
  ASSERT_TRUE(Correr(e, a));
  // The default load averages 181.5 Wh a day; a battery that has not worn
  // out in two years leaves the life histogram empty, whose mean is 10.2.
  EXPECT_EQ(a.resultados.lblEnergiaDelDiaMedio, "Energía del día medio [Wh]:181.5");
  EXPECT_EQ(a.resultados.eBatDeg_med, "10.2");
  EXPECT_DOUBLE_EQ(a.resultados.AniosVidaBateria, 10.2);
  const auto resumen = Lineas("albor-sal2.xlt");
  ASSERT_EQ(resumen.size(), 2u);
  EXPECT_NE(resumen[1].find("\t      181.50\t"), std::string::npos);
  EXPECT_NE(resumen[1].find("\t10.2\t198.00\t198.00\t198.00\t165.00\t"), std::string::npos);
}

TEST_F(Estudio, ErroresDeLaCorridaSeInformanUnaVez) {
  struct Caso {
    const char* pregunta;
    void (*cambiar)(Escenario&);
    const char* informe;
  };
  const Caso casos[] = {
      {"profundidades iguales", [](Escenario& e) { e.VidaUtil_Profundidad2 = e.VidaUtil_Profundidad1; },
       "Exception: TBateriaHD.Create ...> xx1, debe ser menor que xx2"},
      {"más ciclos a mayor profundidad", [](Escenario& e) { e.VidaUtil_Ciclos2 = 5000; },
       "Exception: TBateriaHD.Create ...> xy1, debe ser mayor que xy2"},
      {"sin días de déficit permitidos", [](Escenario& e) { e.DiasDeDeficitPermitidos = 0; },
       "EZeroDivide: Los días de déficit permitidos deben ser al menos 1 (valor: 0)"},
      {"curva de carga en cero", [](Escenario& e) { e.CurvaDeCarga.fill(0.0); }, nullptr},
      {"factores estacionales en cero", [](Escenario& e) { e.FactoresEstacionales.fill(0.0); }, nullptr},
  };
  for (const auto& c : casos) {
    Escenario e;
    e.FijarAniosASimular(2);
    c.cambiar(e);
    Anotador a;
    EXPECT_FALSE(Correr(e, a)) << c.pregunta;
    ASSERT_EQ(a.errores.size(), 1u) << c.pregunta;
    if (c.informe != nullptr) {
      EXPECT_EQ(a.errores[0], c.informe);
    } else {
      EXPECT_EQ(a.errores[0].rfind("EZeroDivide: La energía del día medio debe ser mayor que 0", 0), 0u)
          << a.errores[0];
    }
    EXPECT_EQ(a.veces, 0);
    // Nothing but the header reached the yearly file; no summary line.
    EXPECT_EQ(Lineas("ddye.xlt").size(), 2u) << c.pregunta;
    EXPECT_FALSE(fs::exists(carpeta / "albor-sal2.xlt")) << c.pregunta;
  }
}

TEST_F(Estudio, ArchivosDeDatosQueFaltan) {
  // Without adatos the program does not start.
  try {
    TEntornoAlbor entorno(carpeta, carpeta);
    FAIL();
  } catch (const ErrorAlbor& e) {
    EXPECT_EQ(std::string(e.what()),
              "Error!!, uidad: it4,  IT_Init, no puede abrir archivo '" + carpeta.string() + "/adatos'");
  }
  // With adatos alone, the run fails on the next file it needs.
  fs::copy_file(fs::path(ALBOR_DATOS) / "adatos", carpeta / "adatos");
  TEntornoAlbor entorno(carpeta, carpeta);
  Escenario e;
  e.FijarAniosASimular(1);
  Anotador a;
  EXPECT_FALSE(EjecutarEstudio(entorno, e, carpeta, a));
  ASSERT_EQ(a.errores.size(), 1u);
  EXPECT_NE(a.errores[0].find("ModeloKT.txt"), std::string::npos) << a.errores[0];
  // The ring source reads the site factors first, then its noise series.
  e.UsarModeloCEGH = false;
  a.errores.clear();
  EXPECT_FALSE(EjecutarEstudio(entorno, e, carpeta, a));
  ASSERT_EQ(a.errores.size(), 1u);
  EXPECT_EQ(a.errores[0], "Exception: ERROR:  No encuentro MAT12.DAT");
  fs::copy_file(fs::path(ALBOR_DATOS) / "mat12.dat", carpeta / "mat12.dat");
  a.errores.clear();
  EXPECT_FALSE(EjecutarEstudio(entorno, e, carpeta, a));
  ASSERT_EQ(a.errores.size(), 1u);
  EXPECT_EQ(a.errores[0], "EInOutError: No puedo encontrar el archivo rn01.dat");
}

}  // namespace
}  // namespace albor
