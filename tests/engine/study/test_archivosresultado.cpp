#include "study/archivosresultado.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "comun/errores.h"
#include "numeric/errores.h"
#include "numeric/textos.h"
#include "scenario/escenario.h"
#include "study/estudio.h"

namespace albor {
namespace {

namespace fs = std::filesystem;

class ArchivosResultado : public ::testing::Test {
 protected:
  void SetUp() override {
    carpeta =
        fs::temp_directory_path() /
        ("albor-resultados-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(carpeta);
    fs::create_directories(carpeta);
  }
  void TearDown() override { fs::remove_all(carpeta); }

  static std::string Leer(const fs::path& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // Splits on CR LF; a lone LF would stay inside a line and fail the checks.
  static std::vector<std::string> Lineas(const std::string& texto) {
    std::vector<std::string> lineas;
    std::size_t desde = 0;
    for (std::size_t fin; (fin = texto.find("\r\n", desde)) != std::string::npos; desde = fin + 2) {
      lineas.push_back(texto.substr(desde, fin - desde));
    }
    EXPECT_EQ(desde, texto.size()) << "the last line must end with CR LF";
    return lineas;
  }

  fs::path carpeta;
};

TEST_F(ArchivosResultado, ArchivoAnualDeTresAnios) {
  TArchivoAnual anual(carpeta);
  anual.EscribirAnio(0.0, 0.0);
  anual.EscribirAnio(1.5, -0.25);
  anual.EscribirAnio(12.0, 300.0);
  anual.Confirmar();
  const auto lineas = Lineas(Leer(carpeta / "ddye.xlt"));
  ASSERT_EQ(lineas.size(), 5u);
  EXPECT_EQ(lineas[0],
            "D\xE9"
            "ficit y exceso de energ\xED"
            "a expresados en d\xED"
            "as equivalentes de energ\xED"
            "a.");
  EXPECT_EQ(lineas[1],
            "D\xE9"
            "ficit\tExceso");
  EXPECT_EQ(lineas[2], " 0.00000000000000E+0000\t 0.00000000000000E+0000");
  EXPECT_EQ(lineas[3], " 1.50000000000000E+0000\t-2.50000000000000E-0001");
  EXPECT_EQ(lineas[4], " 1.20000000000000E+0001\t 3.00000000000000E+0002");
}

TEST_F(ArchivosResultado, ArchivoAnualSoloReemplazaAlConfirmar) {
  {
    TArchivoAnual anual(carpeta);
    anual.EscribirAnio(1, 1);
    anual.Confirmar();
  }
  {
    // Not confirmed (a run that failed): the previous file stays, and the
    // partial one goes.
    TArchivoAnual anual(carpeta);
    anual.EscribirAnio(2, 2);
  }
  EXPECT_EQ(Lineas(Leer(carpeta / "ddye.xlt")).size(), 3u);
  EXPECT_EQ(std::distance(fs::directory_iterator(carpeta), fs::directory_iterator()), 1);
  TArchivoAnual anual(carpeta);
  anual.Confirmar();
  EXPECT_EQ(Lineas(Leer(carpeta / "ddye.xlt")).size(), 2u);
}

TEST_F(ArchivosResultado, ArchivoAnualEnCarpetaInexistente) {
  try {
    TArchivoAnual anual(carpeta / "no-existe");
    FAIL();
  } catch (const ErrorAlbor& e) {
    EXPECT_EQ(e.Clase(), ClaseDeError::EntradaSalida);
    EXPECT_EQ(std::string(e.what()),
              "Archivo no encontrado: " + (carpeta / "no-existe" / "ddye.xlt").string());
  }
}

TLineaResumen Linea() {
  TLineaResumen l;
  l.Fecha = "16/12/2026 10:30:00";
  l.CapBat = 150;
  l.PPCB = 0.3;
  l.nP48W = 1;
  l.betaMin = 50;
  l.betaMax = 50;
  l.dddPne90 = 3.25;
  l.dddVm = 123456.7;
  l.DemProm = 181.5;
  l.AniosVidaBateria = 10.2;  // an empty column when there is none
  l.EnergiaMes.fill(165.0);
  l.EnergiaMes[0] = 165.0 * 1.2;
  l.AnguloMes.fill(50.0);
  return l;
}

TEST_F(ArchivosResultado, ResumenCreaConEncabezadoYLuegoAgrega) {
  AgregarLineaResumen(carpeta, Linea());
  AgregarLineaResumen(carpeta, Linea());
  const auto lineas = Lineas(Leer(carpeta / "albor-sal2.xlt"));
  ASSERT_EQ(lineas.size(), 3u);
  EXPECT_EQ(lineas[0], EncabezadoResumen());
  EXPECT_EQ(lineas[1], lineas[2]);
  for (const auto& linea : lineas) {
    EXPECT_EQ(std::count(linea.begin(), linea.end(), '\t'), 37) << linea;
    EXPECT_NE(linea.back(), '\t');
  }
  EXPECT_EQ(
      lineas[1],
      "16/12/2026 10:30:00\t150.00\t  0.30\t  1.00\t 50.00\t 50.00\t    3.25\t123456.70\t    0.00\t"
      "      181.50\t    0.00\t    0.00\t    0.00\t10.2\t198.00\t165.00\t165.00\t165.00\t165.00\t"
      "165.00\t165.00\t165.00\t165.00\t165.00\t165.00\t165.00\t50.0\t50.0\t50.0\t50.0\t50.0\t50.0\t"
      "50.0\t50.0\t50.0\t50.0\t50.0\t50.0");
}

TEST_F(ArchivosResultado, EncabezadoDelResumen) {
  const std::string e = EncabezadoResumen();
  const std::string inicio =
      "Fecha\tCapBat[Ah]\tPPCB[p.u.]\tnP48W[u]\tbetaM\xEDn[\xBA]\tbetaM\xE1x[\xBA]\tddd-pne90%\t";
  EXPECT_EQ(e.substr(0, inicio.size()), inicio);
  EXPECT_NE(e.find("\tDem.Prom. [Wh/d\xED"
                   "a]\t"),
            std::string::npos);
  EXPECT_NE(e.find("\tA\xF1os de vida de la bater\xED"
                   "a\t[Wh/d\xED"
                   "a] 1\t"),
            std::string::npos);
  EXPECT_EQ(e.substr(e.size() - 12), "\t[\xBA]11\t[\xBA]12");
}

TEST_F(ArchivosResultado, ResumenSinVidaDeBateriaDejaLaColumnaVacia) {
  TLineaResumen l = Linea();
  l.AniosVidaBateria.reset();
  EXPECT_NE(TextoLineaResumen(l).find("\t    0.00\t\t198.00\t"), std::string::npos);
}

// An existing summary that cannot be appended to keeps every line it has:
// the run reports the error instead of starting the file anew. Run in a
// child process; the superuser, who may write any file, first becomes the
// unprivileged user.
TEST_F(ArchivosResultado, ResumenQueNoSePuedeAgregarNoSeTrunca) {
  AgregarLineaResumen(carpeta, Linea());
  const std::string antes = Leer(carpeta / "albor-sal2.xlt");
  fs::permissions(carpeta, fs::perms::all);
  fs::permissions(carpeta / "albor-sal2.xlt", fs::perms::owner_read | fs::perms::others_read);
  auto intento = [&] {
    if (::geteuid() == 0 && ::setuid(65534) != 0) std::_Exit(2);
    try {
      AgregarLineaResumen(carpeta, Linea());
      std::_Exit(3);
    } catch (const ErrorAlbor& error) {
      std::fprintf(stderr, "%s\n", error.what());
      std::_Exit(0);
    }
  };
  EXPECT_EXIT(intento(), ::testing::ExitedWithCode(0), "^Acceso denegado");
  EXPECT_EQ(Leer(carpeta / "albor-sal2.xlt"), antes);
}

TEST_F(ArchivosResultado, ResumenQueNoSePuedeEscribir) {
  fs::create_directories(carpeta / "albor-sal2.xlt");  // a folder stands where the file goes
  try {
    AgregarLineaResumen(carpeta, Linea());
    FAIL();
  } catch (const ErrorAlbor& e) {
    EXPECT_EQ(e.Clase(), ClaseDeError::EntradaSalida);
    EXPECT_EQ(std::string(e.what()), "Acceso denegado: " + (carpeta / "albor-sal2.xlt").string());
  }
}

// A whole file written beside its name: it replaces the previous one only
// when whole, and a failure names the file the user asked for, never the
// provisional one, which does not stay behind.
TEST_F(ArchivosResultado, ArchivoCompleto) {
  const fs::path ruta = carpeta / "tabla.csv";
  { std::ofstream(ruta) << "anterior\n"; }
  EscribirArchivoCompleto(ruta, "nueva\n");
  EXPECT_EQ(Leer(ruta), "nueva\n");

  struct Caso {
    const char* pregunta;
    fs::path ruta;
    std::string error;
  };
  fs::create_directories(carpeta / "carpeta.csv" / "llena");
  const Caso casos[] = {
      {"una carpeta en su lugar", carpeta / "carpeta.csv",
       "Acceso denegado: " + (carpeta / "carpeta.csv").string()},
      {"una carpeta que falta", carpeta / "falta" / "t.csv",
       "Archivo no encontrado: " + (carpeta / "falta" / "t.csv").string()},
  };
  for (const Caso& c : casos) {
    try {
      EscribirArchivoCompleto(c.ruta, "x\n");
      ADD_FAILURE() << c.pregunta;
    } catch (const ErrorAlbor& e) {
      EXPECT_EQ(std::string(e.what()), c.error) << c.pregunta;
    }
  }
  for (const auto& entrada : fs::directory_iterator(carpeta)) {
    EXPECT_EQ(entrada.path().filename().string().find(".parcial-"), std::string::npos)
        << entrada.path();
  }
}

// A run's files replace the previous ones together: when one rename fails
// (a folder stands where the last file goes), the files renamed before it
// are put back, a file that had no previous version goes again, and nothing
// is left beside them; the error names the file and the cause.
TEST_F(ArchivosResultado, UnJuegoSeReemplazaEnteroONada) {
  { std::ofstream(carpeta / "a.xlt") << "a anterior"; }
  { std::ofstream(carpeta / "b.xlt") << "b anterior"; }
  fs::create_directories(carpeta / "d.xlt" / "llena");
  const auto juego = [&](std::vector<std::string> nombres) {
    std::vector<std::unique_ptr<TArchivoProvisional>> archivos;
    for (const std::string& nombre : nombres) {
      archivos.push_back(std::make_unique<TArchivoProvisional>(carpeta / nombre));
      archivos.back()->Abrir();
      archivos.back()->Escribir(nombre + " nuevo");
    }
    return archivos;
  };
  const auto punteros = [](const std::vector<std::unique_ptr<TArchivoProvisional>>& archivos) {
    std::vector<TArchivoProvisional*> p;
    for (const auto& a : archivos) p.push_back(a.get());
    return p;
  };
  const auto nombres = [&] {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(carpeta)) n.push_back(e.path().filename());
    std::sort(n.begin(), n.end());
    return n;
  };

  {
    const auto archivos = juego({"a.xlt", "b.xlt", "c.xlt", "d.xlt"});
    EXPECT_TRUE(pruebas::FallaConMensaje([&] { ConfirmarJuntos(punteros(archivos)); },
                                         "Acceso denegado: " + (carpeta / "d.xlt").string()));
    EXPECT_EQ(Leer(carpeta / "a.xlt"), "a anterior");
    EXPECT_EQ(Leer(carpeta / "b.xlt"), "b anterior");
    EXPECT_FALSE(fs::exists(carpeta / "c.xlt"));
  }
  EXPECT_EQ(nombres(), (std::vector<std::string>{"a.xlt", "b.xlt", "d.xlt"}));
  EXPECT_TRUE(fs::exists(carpeta / "d.xlt" / "llena"));

  const auto archivos = juego({"a.xlt", "b.xlt", "c.xlt"});
  ConfirmarJuntos(punteros(archivos));
  for (const char* nombre : {"a.xlt", "b.xlt", "c.xlt"}) {
    EXPECT_EQ(Leer(carpeta / nombre), std::string(nombre) + " nuevo");
  }
  EXPECT_EQ(nombres(), (std::vector<std::string>{"a.xlt", "b.xlt", "c.xlt", "d.xlt"}));
}

// The same through a whole study: a folder in place of the panel log, the
// rename after the yearly file's, fails the run, and the folder keeps the
// previous run's yearly file and summary, byte for byte.
TEST_F(ArchivosResultado, UnaCorridaQueNoPuedeReemplazarSuJuegoDejaElAnterior) {
  struct TObservador : TObservadorEstudio {
    void Error(const ErrorAlbor& e) override { errores.push_back(e.what()); }
    std::vector<std::string> errores;
  };
  Escenario e;
  e.FijarAniosASimular(2);
  TEntornoAlbor entorno(ALBOR_DATOS, carpeta);
  TObservador primera;
  ASSERT_EQ(EjecutarEstudio(entorno, e, carpeta, primera), TFinDeEstudio::Completo);
  const std::string anual = Leer(carpeta / NombreArchivoAnual);
  const std::string resumen = Leer(carpeta / NombreArchivoResumen);
  const fs::path registro = carpeta / "panlog.xlt";
  fs::remove(registro);
  fs::create_directories(registro / "llena");
  const auto antes = std::distance(fs::directory_iterator(carpeta), fs::directory_iterator());

  e.FijarAniosASimular(3);
  TObservador segunda;
  EXPECT_EQ(EjecutarEstudio(entorno, e, carpeta, segunda), TFinDeEstudio::Fallido);
  EXPECT_EQ(segunda.errores, std::vector<std::string>{"Acceso denegado: " + registro.string()});
  EXPECT_EQ(Leer(carpeta / NombreArchivoAnual), anual);
  EXPECT_EQ(Leer(carpeta / NombreArchivoResumen), resumen);
  EXPECT_EQ(std::distance(fs::directory_iterator(carpeta), fs::directory_iterator()), antes);
}

TEST(TextoWindows1252, LetrasDelProgramaYCaracteresAjenos) {
  EXPECT_EQ(TextoWindows1252("día º ñ € Año"),
            "d\xED"
            "a \xBA \xF1 \x80 A\xF1o");
  EXPECT_ERROR_ALBOR("Texto no representable en Windows-1252: \xE2\x82",
                     TextoWindows1252("\xE2\x82"));  // truncated sequence
  EXPECT_ERROR_ALBOR("Texto no representable en Windows-1252: 世", TextoWindows1252("世"));
}

}  // namespace
}  // namespace albor
