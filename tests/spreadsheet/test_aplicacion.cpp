#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include "ayudas.h"
#include "spreadsheet/cargaexcel.h"

extern char** environ;

namespace albor {
namespace {

using pruebas::CargaDePrueba;
using pruebas::Esperar;
using pruebas::GuardarComoElUsuario;
using pruebas::ProcesoVivo;
using namespace std::chrono_literals;

void CrearEjecutable(const std::filesystem::path& camino) {
  std::filesystem::create_directories(camino.parent_path());
  std::ofstream(camino) << "#!/bin/sh\n";
  std::filesystem::permissions(camino, std::filesystem::perms::owner_all);
}

TEST(BuscarAplicacion, LibreOfficeAntesQueElManejadorDelEscritorio) {
  CarpetaPrivada carpeta;
  const auto a = carpeta.Camino() / "a", b = carpeta.Camino() / "b", c = carpeta.Camino() / "c";
  CrearEjecutable(a / "xdg-open");
  CrearEjecutable(b / "soffice");
  std::filesystem::create_directories(c / "soffice");  // a folder is no program
  const std::string camino = c.string() + ":" + a.string() + ":" + b.string();

  const auto libreOffice = BuscarAplicacionDePlanillas(camino);
  EXPECT_EQ(libreOffice.programa, b / "soffice");
  EXPECT_EQ(libreOffice.tipo, TipoDeAplicacion::LibreOffice);

  const auto escritorio = BuscarAplicacionDePlanillas(c.string() + ":" + a.string());
  EXPECT_EQ(escritorio.programa, a / "xdg-open");
  EXPECT_EQ(escritorio.tipo, TipoDeAplicacion::Predeterminada);

  // A relative entry (the working folder) is never searched.
  const auto actual = std::filesystem::current_path();
  std::filesystem::current_path(b);
  try {
    BuscarAplicacionDePlanillas(":.:" + c.string());
    ADD_FAILURE();
  } catch (const ErrorHoja& e) {
    EXPECT_STREQ(e.what(),
                 "No hay una aplicación de planillas instalada: instale LibreOffice Calc "
                 "(paquete libreoffice-calc) o una aplicación que abra archivos .xlsx.");
  }
  std::filesystem::current_path(actual);
}

TEST(BuscarAplicacion, UnaAplicacionAusenteFallaAlCrearElLibro) {
  try {
    CrearLibroDeCarga(
        AplicacionDePlanillas{"/no/existe/soffice", {}, TipoDeAplicacion::LibreOffice, {}});
    ADD_FAILURE();
  } catch (const ErrorHoja& e) {
    EXPECT_STREQ(e.what(), "La aplicación de planillas /no/existe/soffice no está instalada.");
    EXPECT_EQ(e.ContextoDeAyuda(), 0);
  }
}

TEST(BuscarAplicacion, LineaDeOrdenesDeLibreOfficeConPerfilPropio) {
  const AplicacionDePlanillas lo{
      "/usr/bin/soffice", {"--headless"}, TipoDeAplicacion::LibreOffice, {}};
  EXPECT_EQ(lo.LineaDeOrdenes("/tmp/a b/carga.xlsx", "/tmp/a b"),
            (std::vector<std::string>{
                "/usr/bin/soffice", "-env:UserInstallation=file:///tmp/a%20b/perfil", "--norestore",
                "--nologo", "--headless", "/tmp/a b/carga.xlsx"}));
  const AplicacionDePlanillas xdg{"/usr/bin/xdg-open", {}, TipoDeAplicacion::Predeterminada, {}};
  EXPECT_EQ(xdg.LineaDeOrdenes("/tmp/x/carga.xlsx", "/tmp/x"),
            (std::vector<std::string>{"/usr/bin/xdg-open", "/tmp/x/carga.xlsx"}));
}

// A stand-in application: a shell that runs `guion` with the workbook's
// path as $1 and `extra` as $0.
AplicacionDePlanillas Guion(const std::string& guion, const std::string& extra = "sh") {
  return AplicacionDePlanillas{"/bin/sh", {"-c", guion, extra}, TipoDeAplicacion::Otra, {}};
}

std::unique_ptr<TExcelFile> Exportado(const AplicacionDePlanillas& aplicacion) {
  auto libro = CrearLibroDeCarga(aplicacion);
  const CargaDeExcel carga = CargaDePrueba();
  ExportarCarga(*libro, carga.curva, carga.factores);
  return libro;
}

std::string MensajeDeImportar(std::unique_ptr<TExcelFile>& ArchivoExcel) {
  try {
    ImportarCargaDeExcel(ArchivoExcel);
  } catch (const ErrorHoja& e) {
    return e.what();
  }
  return "";
}

TEST(Aplicacion, SinGuardarNoSeImportaYGuardadoSiAunqueSigaAbierta) {
  auto ArchivoExcel = Exportado(Guion("exec sleep 60"));
  const pid_t id = ArchivoExcel->IdDeAplicacion();
  ASSERT_GT(id, 0);
  EXPECT_TRUE(ArchivoExcel->AplicacionEnMarcha());
  EXPECT_EQ(MensajeDeImportar(ArchivoExcel),
            "El libro todavía no fue guardado: guárdelo en la aplicación de planillas (en formato "
            "Excel, .xlsx, con el mismo nombre) y vuelva a importar.");
  ASSERT_NE(ArchivoExcel, nullptr);

  LibroDeCalculo editado = LeerLibroXlsx(ArchivoExcel->Archivo());
  editado.hojas[0].FijarCelda(3, 2, 99.0);
  GuardarComoElUsuario(ArchivoExcel->Archivo(), [&](const std::filesystem::path& nuevo) {
    EscribirLibroXlsx(editado, nuevo, ArchivoExcel->Carpeta());
  });
  const auto carpeta = ArchivoExcel->Carpeta();
  EXPECT_EQ(ImportarCargaDeExcel(ArchivoExcel).curva[0], 99.0);
  // Importing closed the workbook: the application and the folder are gone.
  EXPECT_EQ(ArchivoExcel, nullptr);
  EXPECT_FALSE(ProcesoVivo(id));
  EXPECT_FALSE(std::filesystem::exists(carpeta));
}

TEST(Aplicacion, CerradaSinGuardarLoDiceYCierraElLibro) {
  auto ArchivoExcel = Exportado(Guion("exit 0"));
  ASSERT_TRUE(Esperar([&] { return !ArchivoExcel->AplicacionEnMarcha(); }, 10s));
  const auto carpeta = ArchivoExcel->Carpeta();
  EXPECT_EQ(MensajeDeImportar(ArchivoExcel),
            "La aplicación de planillas ya se cerró sin guardar el libro: exporte de nuevo.");
  // Nothing can come back: the workbook and its folder went with the error.
  EXPECT_EQ(ArchivoExcel, nullptr);
  EXPECT_FALSE(std::filesystem::exists(carpeta));
}

TEST(Aplicacion, ElManejadorDelEscritorioTerminaEnseguidaYNoCuentaComoCerrada) {
  // xdg-open hands the file on and ends: its end says nothing of the
  // application, so the user is asked to save, not to export again.
  CarpetaPrivada carpeta;
  const auto xdg = carpeta.Camino() / "xdg-open";
  std::ofstream(xdg) << "#!/bin/sh\nexit 0\n";
  std::filesystem::permissions(xdg, std::filesystem::perms::owner_all);
  auto ArchivoExcel =
      Exportado(AplicacionDePlanillas{xdg, {}, TipoDeAplicacion::Predeterminada, {}});
  ASSERT_TRUE(Esperar([&] { return !ArchivoExcel->AplicacionEnMarcha(); }, 10s));
  EXPECT_TRUE(MensajeDeImportar(ArchivoExcel).starts_with("El libro todavía no fue guardado"));
}

TEST(Aplicacion, CerrarTerminaLoQueElProgramaInicioYNadaMas) {
  // The application starts a child of its own and either waits for it, or
  // leaves behind one deaf to the request to end (as LibreOffice's launcher
  // may leave the application).
  for (const char* guion :
       {"sleep 60 & echo $! > \"$0\"; wait", "trap '' TERM; sleep 60 & echo $! > \"$0\""}) {
    CarpetaPrivada carpeta;
    const auto archivoDeId = carpeta.Camino() / "nieto";
    auto ArchivoExcel = Exportado(Guion(guion, archivoDeId.string()));
    const pid_t hijo = ArchivoExcel->IdDeAplicacion();
    pid_t nieto = 0;
    ASSERT_TRUE(Esperar(
        [&] {
          std::ifstream entrada(archivoDeId);
          return static_cast<bool>(entrada >> nieto);
        },
        10s));

    // A process the program did not start, of the same user.
    const char* argv[] = {"/bin/sleep", "60", nullptr};
    pid_t ajeno = 0;
    ASSERT_EQ(posix_spawn(&ajeno, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ), 0);

    ASSERT_TRUE(ProcesoVivo(nieto)) << guion;
    const auto libro = ArchivoExcel->Carpeta();
    ArchivoExcel->Cerrar();
    EXPECT_FALSE(ProcesoVivo(hijo)) << guion;
    EXPECT_TRUE(Esperar([&] { return !ProcesoVivo(nieto); }, 5s)) << guion;
    EXPECT_FALSE(std::filesystem::exists(libro));
    EXPECT_TRUE(ProcesoVivo(ajeno)) << guion;

    kill(ajeno, SIGKILL);
    waitpid(ajeno, nullptr, 0);
  }
}

TEST(Aplicacion, SinSalirAlCerrarLaAplicacionSigueConSuArchivo) {
  auto libro = std::make_unique<TExcelFile>("carga", true, false, false, Guion("exec sleep 60"));
  libro->Mostrar();
  const pid_t id = libro->IdDeAplicacion();
  const auto archivo = libro->Archivo();
  libro->Cerrar();
  libro.reset();
  EXPECT_TRUE(ProcesoVivo(id));
  EXPECT_TRUE(std::filesystem::exists(archivo));

  kill(-id, SIGKILL);
  waitpid(id, nullptr, 0);
  std::filesystem::remove_all(archivo.parent_path());
}

TEST(Aplicacion, ElDestructorCierraComoCerrar) {
  pid_t id = 0;
  std::filesystem::path carpeta;
  {
    auto ArchivoExcel = Exportado(Guion("exec sleep 60"));
    id = ArchivoExcel->IdDeAplicacion();
    carpeta = ArchivoExcel->Carpeta();
  }
  EXPECT_FALSE(ProcesoVivo(id));
  EXPECT_FALSE(std::filesystem::exists(carpeta));
}

}  // namespace
}  // namespace albor
