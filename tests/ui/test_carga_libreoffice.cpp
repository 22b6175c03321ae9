// The load dialog's round trip through a real LibreOffice Calc, headless:
// the dialog exports and LibreOffice opens the workbook; a script drives
// LibreOffice through its own scripting bridge (UNO) to change cells and
// save as .xlsx, as a user would with the keyboard; the dialog imports and
// shows what was saved.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "dialogos_guionados.h"
#include "planillas.h"
#include "spreadsheet/aplicacion.h"

namespace albor {
namespace {

using pruebas::BotonExcel;
using pruebas::Control;
using pruebas::LoQueMuestra;
using pruebas::ProcesoVivo;

using pruebas::Citar;
using pruebas::Python;

class CargaConLibreOffice : public testing::Test {
 protected:
  DialogosGuionados dialogos;
  Escenario escenario;
  TfCarga dialogo{dialogos};
  std::string tubo_;
  std::filesystem::path perfil_, registro_;

  void SetUp() override {
    AplicacionDePlanillas calc = BuscarAplicacionDePlanillas();
    ASSERT_EQ(calc.tipo, TipoDeAplicacion::LibreOffice)
        << "LibreOffice Calc no está instalado (paquete libreoffice-calc)";
    ASSERT_TRUE(std::filesystem::exists(Python));
    const std::string propio = std::to_string(getpid()) + "-" +
                               testing::UnitTest::GetInstance()->current_test_info()->name();
    tubo_ = "albor-carga-" + propio;
    perfil_ = std::filesystem::path(ALBOR_CARPETA_DE_PRUEBAS) / ("perfil-libreoffice-" + propio);
    registro_ = std::filesystem::path(ALBOR_CARPETA_DE_PRUEBAS) / ("uno-" + propio + ".log");
    std::filesystem::remove_all(perfil_);
    // Headless, listening on a pipe of its own, on a profile of its own
    // under the build folder.
    calc.argumentos = {"--headless", "--accept=pipe,name=" + tubo_ + ";urp;"};
    calc.perfil = perfil_;
    dialogo.ElegirAplicacionDePlanillas(calc);
    dialogo.MostrarValores(escenario.CurvaDeCarga, escenario.FactoresEstacionales);
    dialogo.show();
  }

  void TearDown() override {
    // Closing the dialog ends the LibreOffice it started, if any is left,
    // before its profile goes.
    const pid_t id = dialogo.LibroExportado() ? dialogo.LibroExportado()->IdDeAplicacion() : -1;
    Control<QPushButton>(dialogo, "Button2").click();
    EXPECT_FALSE(ProcesoVivo(id));
    std::filesystem::remove_all(perfil_);
  }

  // Exports and returns LibreOffice's process id.
  pid_t Exportado() {
    BotonExcel(dialogo).click();
    EXPECT_TRUE(dialogos.mostrados.empty());
    EXPECT_EQ(BotonExcel(dialogo).text(), "Importar de la planilla");
    const TExcelFile* libro = dialogo.LibroExportado();
    if (!libro) {
      ADD_FAILURE() << "no workbook after export";
      return -1;
    }
    EXPECT_GT(libro->IdDeAplicacion(), 0);
    return libro->IdDeAplicacion();
  }

  // Runs the editing script against the LibreOffice the dialog started;
  // bounded by its own waits and by `timeout`.
  void EditarEnLibreOffice(const std::vector<std::string>& celdas) {
    ASSERT_NE(dialogo.LibroExportado(), nullptr);
    std::string orden = "timeout -k 5 150";
    for (const std::string& parte : {Python.string(), std::string(ALBOR_GUION_UNO), tubo_,
                                     UrlDeArchivo(dialogo.LibroExportado()->Archivo())}) {
      orden += ' ';
      orden += Citar(parte);
    }
    for (const auto& celda : celdas) {
      orden += ' ';
      orden += Citar(celda);
    }
    orden += " > " + Citar(registro_) + " 2>&1";
    const int estado = std::system(orden.c_str());
    std::ifstream registro(registro_);
    const std::string salida((std::istreambuf_iterator<char>(registro)), {});
    ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << orden << "\n" << salida;
  }

  // Imports and checks that LibreOffice ended and its folder went.
  void Importado(pid_t id) {
    const auto carpeta = dialogo.LibroExportado()->Carpeta();
    BotonExcel(dialogo).click();
    EXPECT_TRUE(dialogos.mostrados.empty())
        << (dialogos.mostrados.empty() ? "" : dialogos.mostrados.back().texto.toStdString());
    EXPECT_EQ(BotonExcel(dialogo).text(), "Exportar a la planilla");
    EXPECT_EQ(dialogo.LibroExportado(), nullptr);
    EXPECT_FALSE(ProcesoVivo(id));
    EXPECT_FALSE(std::filesystem::exists(carpeta));
  }
};

TEST_F(CargaConLibreOffice, GuardadoSinCambiosVuelveIgual) {
  const QStringList antes = LoQueMuestra(dialogo);
  const pid_t id = Exportado();
  ASSERT_NO_FATAL_FAILURE(EditarEnLibreOffice({}));
  Importado(id);
  EXPECT_EQ(LoQueMuestra(dialogo), antes);
}

TEST_F(CargaConLibreOffice, CeldasCambiadasEnCalcSeVenEnElDialogo) {
  const pid_t id = Exportado();
  // Hour 0 and hour 23 [W], hour 11 emptied (13 W before), February's and
  // December's factors.
  ASSERT_NO_FATAL_FAILURE(EditarEnLibreOffice({"B3=250.5", "Y3=42", "M3=", "C7=0.5", "M7=2"}));
  ASSERT_TRUE(ProcesoVivo(id));
  Importado(id);

  auto& cdc = Control<TStringGrid>(dialogo, "sg_CDC");
  EXPECT_EQ(cdc.Celda(1, 1), "250.50");
  EXPECT_EQ(cdc.Celda(12, 1), "0.00");
  EXPECT_EQ(cdc.Celda(12, 2), "42.00");
  EXPECT_EQ(cdc.Celda(1, 2), "73.00");  // hour 12, as exported
  // 165 + 250.5 + 42 − 13 [Wh]
  EXPECT_EQ(Control<QLineEdit>(dialogo, "eEnergiaDiaria_CDC").text(), "444.50");
  auto& factores = Control<TStringGrid>(dialogo, "sg_Estacionalidad");
  auto& energias = Control<TStringGrid>(dialogo, "sg_EnergiaMediaDiaria");
  EXPECT_EQ(factores.Celda(1, 1), "0.50");
  EXPECT_EQ(factores.Celda(11, 1), "2.00");
  EXPECT_EQ(factores.Celda(0, 1), "1.20");
  EXPECT_EQ(energias.Celda(0, 1), "533.40");   // 1.2 × 444.5
  EXPECT_EQ(energias.Celda(1, 1), "222.25");   // 0.5 × 444.5
  EXPECT_EQ(energias.Celda(11, 1), "889.00");  // 2 × 444.5
  EXPECT_EQ(energias.Celda(5, 1), "444.50");
}

}  // namespace
}  // namespace albor
