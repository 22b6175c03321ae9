// The round trip through a real LibreOffice Calc, headless: the program
// exports and LibreOffice opens the workbook; a script drives LibreOffice
// through its own scripting bridge (UNO) to change cells and save as .xlsx,
// as a user would with the keyboard; the program imports.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "ayudas.h"
#include "spreadsheet/cargaexcel.h"

namespace albor {
namespace {

using pruebas::CargaDePrueba;
using pruebas::ProcesoVivo;

using pruebas::Citar;
using pruebas::Python;

class LibreOfficeSinPantalla : public ::testing::Test {
 protected:
  void SetUp() override {
    aplicacion_ = BuscarAplicacionDePlanillas();
    ASSERT_EQ(aplicacion_.tipo, TipoDeAplicacion::LibreOffice)
        << "LibreOffice Calc no está instalado (paquete libreoffice-calc)";
    ASSERT_TRUE(std::filesystem::exists(Python));
    const std::string propio = std::to_string(getpid()) + "-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name();
    tubo_ = "albor-prueba-" + propio;
    perfil_ = std::filesystem::path(ALBOR_CARPETA_DE_PRUEBAS) / ("perfil-libreoffice-" + propio);
    registro_ = std::filesystem::path(ALBOR_CARPETA_DE_PRUEBAS) / ("uno-" + propio + ".log");
    std::filesystem::remove_all(perfil_);
    // Headless, listening on a pipe of its own, on a profile of its own
    // under the build folder.
    aplicacion_.argumentos = {"--headless", "--accept=pipe,name=" + tubo_ + ";urp;"};
    aplicacion_.perfil = perfil_;
  }

  void TearDown() override {
    // Ends LibreOffice (the group the program started) before its profile goes.
    ArchivoExcel_.reset();
    std::filesystem::remove_all(perfil_);
  }

  // Runs the editing script against the LibreOffice the program started;
  // bounded by its own waits and by `timeout`.
  void EditarEnLibreOffice(const std::vector<std::string>& celdas) {
    std::string orden = "timeout -k 5 150";
    for (const std::string& parte : {Python.string(), std::string(ALBOR_GUION_UNO), tubo_,
                                     UrlDeArchivo(ArchivoExcel_->Archivo())}) {
      orden += ' ';
      orden += Citar(parte);
    }
    for (const auto& celda : celdas) {
      orden += ' ';
      orden += Citar(celda);
    }
    orden += " > ";
    orden += Citar(registro_);
    orden += " 2>&1";
    const int estado = std::system(orden.c_str());
    std::ifstream registro(registro_);
    const std::string salida((std::istreambuf_iterator<char>(registro)), {});
    ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << orden << "\n" << salida;
  }

  AplicacionDePlanillas aplicacion_;
  std::string tubo_;
  std::filesystem::path perfil_, registro_;
  std::unique_ptr<TExcelFile> ArchivoExcel_;
};

TEST_F(LibreOfficeSinPantalla, GuardadoSinCambiosYEditadoSeImportaComoQuedoEnCalc) {
  CargaDeExcel carga = CargaDePrueba();
  carga.curva[5] = 12.345;
  carga.factores[3] = 0.85;
  ArchivoExcel_ = CrearLibroDeCarga(aplicacion_);
  ExportarCarga(*ArchivoExcel_, carga.curva, carga.factores);
  const pid_t id = ArchivoExcel_->IdDeAplicacion();
  ASSERT_GT(id, 0);

  // Saved by LibreOffice as it opened it: the same numbers come back.
  ASSERT_NO_FATAL_FAILURE(EditarEnLibreOffice({}));
  EXPECT_EQ(LeerCabeceraDeCarga(*ArchivoExcel_), "P[W]");
  const CargaDeExcel vuelta = LeerNumerosDeCarga(*ArchivoExcel_);
  EXPECT_EQ(vuelta.curva, carga.curva);
  EXPECT_EQ(vuelta.factores, carga.factores);

  // Cells changed in Calc and saved: the import shows the new values.
  ASSERT_NO_FATAL_FAILURE(EditarEnLibreOffice({"B3=250.5", "Y3=42", "G3=", "C7=0.75", "M7=1.125"}));
  ASSERT_TRUE(ProcesoVivo(id));
  const auto carpeta = ArchivoExcel_->Carpeta();
  const CargaDeExcel editada = ImportarCargaDeExcel(ArchivoExcel_);
  CargaDeExcel esperada = carga;
  esperada.curva[0] = 250.5;
  esperada.curva[23] = 42;
  esperada.curva[5] = 0;  // emptied in Calc
  esperada.factores[1] = 0.75;
  esperada.factores[11] = 1.125;
  EXPECT_EQ(editada.curva, esperada.curva);
  EXPECT_EQ(editada.factores, esperada.factores);

  // The import closed the workbook: LibreOffice ended, its folder removed.
  EXPECT_EQ(ArchivoExcel_, nullptr);
  EXPECT_FALSE(ProcesoVivo(id));
  EXPECT_FALSE(std::filesystem::exists(carpeta));
}

TEST_F(LibreOfficeSinPantalla, UnaCabeceraCambiadaEnCalcDevuelveAlEstadoDeExportar) {
  ArchivoExcel_ = CrearLibroDeCarga(aplicacion_);
  const CargaDeExcel carga = CargaDePrueba();
  ExportarCarga(*ArchivoExcel_, carga.curva, carga.factores);
  const pid_t id = ArchivoExcel_->IdDeAplicacion();
  ASSERT_NO_FATAL_FAILURE(EditarEnLibreOffice({"A3=p[w]"}));
  try {
    ImportarCargaDeExcel(ArchivoExcel_);
    ADD_FAILURE();
  } catch (const ErrorHoja& e) {
    EXPECT_STREQ(e.what(),
                 "Error al importar, esperaba que la línea 3 comenzara con P[W] y comienza con: "
                 "p[w]");
  }
  EXPECT_EQ(ArchivoExcel_, nullptr);
  EXPECT_FALSE(ProcesoVivo(id));
}

}  // namespace
}  // namespace albor
