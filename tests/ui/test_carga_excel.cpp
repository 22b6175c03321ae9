// The load dialog's exchange with a spreadsheet application: the button's
// caption as its state, the values that come back, the error boxes, and the
// workbook closed with the dialog. The application is a stand-in process;
// the user's edits and saves are made on the workbook's file.
#include <gtest/gtest.h>

#include <QPushButton>

#include "dialogos_guionados.h"
#include "modal.h"
#include "planillas.h"
#include "ui/uAlbor.h"

namespace albor {
namespace {

using namespace std::chrono_literals;
using pruebas::BotonExcel;
using pruebas::ConConsejo;
using pruebas::Control;
using pruebas::Esperar;
using pruebas::GuardarComoElUsuario;
using pruebas::LoQueMuestra;
using pruebas::ProcesoVivo;

const QString Exportar = QStringLiteral("Exportar a la planilla");
const QString Importar = QStringLiteral("Importar de la planilla");

// A stand-in application: a shell running `guion` with the workbook's path
// as $1.
AplicacionDePlanillas Guion(const std::string& guion) {
  return AplicacionDePlanillas{"/bin/sh", {"-c", guion, "sh"}, TipoDeAplicacion::Otra, {}};
}

class CargaConPlanilla : public testing::Test {
 protected:
  DialogosGuionados dialogos;
  Escenario escenario;
  TfCarga dialogo{dialogos};

  void SetUp() override {
    dialogo.MostrarValores(escenario.CurvaDeCarga, escenario.FactoresEstacionales);
    dialogo.ElegirAplicacionDePlanillas(Guion("exec sleep 60"));
    dialogo.show();
  }

  TStringGrid& Grilla(const char* nombre) { return Control<TStringGrid>(dialogo, nombre); }

  // Exports and returns the application's process id.
  pid_t Exportado() {
    const std::size_t mostrados = dialogos.mostrados.size();
    BotonExcel(dialogo).click();
    EXPECT_EQ(BotonExcel(dialogo).text(), Importar);
    EXPECT_EQ(dialogos.mostrados.size(), mostrados) << "no box on a good export";
    const TExcelFile* libro = dialogo.LibroExportado();
    if (!libro) {
      ADD_FAILURE() << "no workbook after export";
      return -1;
    }
    EXPECT_TRUE(std::filesystem::exists(libro->Archivo()));
    EXPECT_TRUE(ProcesoVivo(libro->IdDeAplicacion()));
    return libro->IdDeAplicacion();
  }
};

TEST_F(CargaConPlanilla, SinAplicacionInstaladaSigueEnExportar) {
  dialogo.ElegirAplicacionDePlanillas(
      AplicacionDePlanillas{"/no/existe/soffice", {}, TipoDeAplicacion::LibreOffice, {}});
  BotonExcel(dialogo).click();
  EXPECT_EQ(
      dialogos.Textos(Mostrado::Error),
      std::vector<QString>{"La aplicación de planillas /no/existe/soffice no está instalada."});
  EXPECT_EQ(BotonExcel(dialogo).text(), Exportar);
  EXPECT_EQ(dialogo.LibroExportado(), nullptr);
}

TEST_F(CargaConPlanilla, CeldaMalaAlExportarDejaElLibroVacioYAbierto) {
  Grilla("sg_Estacionalidad").FijarCelda(4, 1, "1;1");
  BotonExcel(dialogo).click();
  EXPECT_EQ(dialogos.Textos(Mostrado::Error),
            std::vector<QString>{"Factor de estacionalidad del mes 5: se esperaba un número y se "
                                 "encontró «1;1»"});
  // The workbook exists, nothing is in it and no application shows it yet.
  EXPECT_EQ(BotonExcel(dialogo).text(), Importar);
  ASSERT_NE(dialogo.LibroExportado(), nullptr);
  EXPECT_EQ(dialogo.LibroExportado()->IdDeAplicacion(), -1);

  // Importing the empty worksheet fails on its header and offers export.
  BotonExcel(dialogo).click();
  EXPECT_EQ(dialogos.Textos(Mostrado::Aviso),
            std::vector<QString>{ConConsejo(
                "Error al importar, esperaba que la línea 3 comenzara con P[W] y comienza con: ")});
  EXPECT_EQ(dialogos.mostrados.back().titulo, "Albor");
  EXPECT_EQ(BotonExcel(dialogo).text(), Exportar);
  EXPECT_EQ(dialogo.LibroExportado(), nullptr);
}

TEST_F(CargaConPlanilla, CabeceraEnMinusculasVuelveAExportar) {
  const pid_t id = Exportado();
  const auto carpeta = dialogo.LibroExportado()->Carpeta();
  const QStringList antes = LoQueMuestra(dialogo);
  GuardarComoElUsuario(*dialogo.LibroExportado(), [](HojaDeLibro& hoja) {
    hoja.FijarCelda(3, 1, std::string("p[w]"));
    hoja.FijarCelda(3, 2, 99.0);
  });
  BotonExcel(dialogo).click();
  EXPECT_EQ(dialogos.Textos(Mostrado::Aviso),
            std::vector<QString>{ConConsejo("Error al importar, esperaba que la línea 3 "
                                            "comenzara con P[W] y comienza con: p[w]")});
  EXPECT_EQ(BotonExcel(dialogo).text(), Exportar);
  EXPECT_EQ(dialogo.LibroExportado(), nullptr);
  EXPECT_FALSE(ProcesoVivo(id));
  EXPECT_FALSE(std::filesystem::exists(carpeta));
  EXPECT_EQ(LoQueMuestra(dialogo), antes);

  // Export is offered again, and works again.
  Exportado();
}

TEST_F(CargaConPlanilla, OtrosErroresDejanCorregirYVolverAImportar) {
  const pid_t id = Exportado();
  const QStringList antes = LoQueMuestra(dialogo);

  // Not saved yet, then saved with a text among the numbers: each time the
  // box, and the workbook stays open for another try.
  BotonExcel(dialogo).click();
  GuardarComoElUsuario(*dialogo.LibroExportado(),
                       [](HojaDeLibro& hoja) { hoja.FijarCelda(3, 4, std::string("doce")); });
  BotonExcel(dialogo).click();
  EXPECT_EQ(dialogos.Textos(Mostrado::Aviso),
            (std::vector<QString>{
                ConConsejo("El libro todavía no fue guardado: guárdelo en la aplicación de "
                           "planillas (en formato Excel, .xlsx, con el mismo nombre) y vuelva a "
                           "importar."),
                ConConsejo("La celda D3 no contiene un número: \"doce\".")}));
  EXPECT_EQ(BotonExcel(dialogo).text(), Importar);
  ASSERT_NE(dialogo.LibroExportado(), nullptr);
  EXPECT_TRUE(ProcesoVivo(id));
  EXPECT_EQ(LoQueMuestra(dialogo), antes);

  GuardarComoElUsuario(*dialogo.LibroExportado(), [](HojaDeLibro& hoja) {
    hoja.FijarCelda(3, 4, 12.0);  // hour 2
  });
  BotonExcel(dialogo).click();
  EXPECT_EQ(dialogos.Textos(Mostrado::Aviso).size(), 2u);
  EXPECT_EQ(BotonExcel(dialogo).text(), Exportar);
  EXPECT_EQ(Grilla("sg_CDC").Celda(3, 1), "12.00");
  EXPECT_EQ(Control<QLineEdit>(dialogo, "eEnergiaDiaria_CDC").text(), "177.00");
  EXPECT_FALSE(ProcesoVivo(id));
}

// The application closed without saving: the message says only that, the
// workbook is let go, and the button offers a new export, which works.
TEST_F(CargaConPlanilla, AplicacionCerradaSinGuardarVuelveAExportar) {
  dialogo.ElegirAplicacionDePlanillas(Guion("exit 0"));
  BotonExcel(dialogo).click();
  ASSERT_NE(dialogo.LibroExportado(), nullptr);
  const pid_t id = dialogo.LibroExportado()->IdDeAplicacion();
  const auto carpeta = dialogo.LibroExportado()->Carpeta();
  ASSERT_TRUE(Esperar([&] { return !ProcesoVivo(id); }, 10s));
  BotonExcel(dialogo).click();
  EXPECT_EQ(dialogos.Textos(Mostrado::Aviso),
            std::vector<QString>{
                "La aplicación de planillas ya se cerró sin guardar el libro: exporte de nuevo."});
  EXPECT_EQ(BotonExcel(dialogo).text(), Exportar);
  EXPECT_EQ(dialogo.LibroExportado(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(carpeta));

  dialogo.ElegirAplicacionDePlanillas(Guion("exec sleep 60"));
  Exportado();
  Control<QPushButton>(dialogo, "Button2").click();
  EXPECT_FALSE(dialogo.isVisible());
  EXPECT_EQ(dialogo.LibroExportado(), nullptr);
}

TEST_F(CargaConPlanilla, CerrarDeCualquierModoCierraElLibro) {
  // Each way out of the dialog; the close box asks first.
  struct Caso {
    const char* modo;
    std::function<void()> cerrar;
    int resultado;
  };
  const Caso casos[] = {
      {"Aceptar", [&] { Control<QPushButton>(dialogo, "Button1").click(); }, QDialog::Accepted},
      {"Cancelar", [&] { Control<QPushButton>(dialogo, "Button2").click(); }, QDialog::Rejected},
      {"caja, Sí",
       [&] {
         dialogos.respuestas = {TRespuesta::Si};
         dialogo.close();
       },
       QDialog::Accepted},
      {"caja, No",
       [&] {
         dialogos.respuestas = {TRespuesta::No};
         dialogo.close();
       },
       QDialog::Rejected},
  };
  for (const Caso& caso : casos) {
    dialogo.MostrarValores(escenario.CurvaDeCarga, escenario.FactoresEstacionales);
    dialogo.show();
    // An edit, so that the close box has something to ask about.
    Grilla("sg_CDC").FijarCelda(1, 1, "5");
    const pid_t id = Exportado();
    const auto carpeta = dialogo.LibroExportado()->Carpeta();
    caso.cerrar();
    EXPECT_FALSE(dialogo.isVisible()) << caso.modo;
    EXPECT_EQ(dialogo.result(), caso.resultado) << caso.modo;
    EXPECT_EQ(dialogo.LibroExportado(), nullptr) << caso.modo;
    EXPECT_FALSE(ProcesoVivo(id)) << caso.modo;
    EXPECT_FALSE(std::filesystem::exists(carpeta)) << caso.modo;
    EXPECT_EQ(BotonExcel(dialogo).text(), Exportar) << caso.modo;
  }

  // The close box answered Cancel keeps the dialog, and the workbook, open.
  dialogo.MostrarValores(escenario.CurvaDeCarga, escenario.FactoresEstacionales);
  dialogo.show();
  Grilla("sg_CDC").FijarCelda(1, 1, "5");
  const pid_t id = Exportado();
  dialogos.respuestas = {TRespuesta::Cancelar};
  EXPECT_FALSE(dialogo.close());
  EXPECT_TRUE(dialogo.isVisible());
  EXPECT_NE(dialogo.LibroExportado(), nullptr);
  EXPECT_TRUE(ProcesoVivo(id));
  EXPECT_EQ(BotonExcel(dialogo).text(), Importar);
}

// Through the main window: the values travel from the grids to the
// workbook and back, and reach the scenario only when the dialog is
// accepted.
class CargaDesdeLaVentana : public testing::Test {
 protected:
  DialogosGuionados dialogos;
  TfAlbor ventana{dialogos, nullptr};

  void SetUp() override { ventana.show(); }

  void AbrirCarga(std::function<void(TfCarga&)> accion) {
    AlAbrirseElModal([accion = std::move(accion)](QDialog& d) {
      auto* carga = qobject_cast<TfCarga*>(&d);
      ASSERT_NE(carga, nullptr);
      carga->ElegirAplicacionDePlanillas(Guion("exec sleep 60"));
      accion(*carga);
      if (carga->isVisible()) Control<QPushButton>(*carga, "Button2").click();
    });
    Control<QPushButton>(ventana, "Button2").click();
  }
};

TEST_F(CargaDesdeLaVentana, ExportarEImportarDevuelveLoMismoYElEscenarioEsperaAAceptar) {
  const Escenario inicial = ventana.escenario();
  AbrirCarga([&](TfCarga& carga) {
    // An edited cell goes out with the rest, although the energy boxes
    // never showed it.
    Control<TStringGrid>(carga, "sg_CDC").FijarCelda(1, 1, "16.5");  // hour 0
    const QStringList editado = LoQueMuestra(carga);
    BotonExcel(carga).click();
    GuardarComoElUsuario(*carga.LibroExportado(), [](HojaDeLibro&) {});
    BotonExcel(carga).click();
    EXPECT_EQ(BotonExcel(carga).text(), Exportar);
    // The same cells, the edited one now in the grid's format, and the
    // energy boxes filled anew: 165 + 16.5 [Wh].
    const QStringList importado = LoQueMuestra(carga);
    EXPECT_EQ(importado[0], "16.50");
    EXPECT_EQ(importado.mid(1, 23), editado.mid(1, 23));
    EXPECT_EQ(importado.mid(25, 12), editado.mid(25, 12));
    EXPECT_EQ(importado[24], "181.50");
    EXPECT_EQ(importado[37], "217.80");  // January: 1.2 × 181.5

    // Edited in the workbook: hour 23 [W] and December's factor.
    BotonExcel(carga).click();
    GuardarComoElUsuario(*carga.LibroExportado(), [](HojaDeLibro& hoja) {
      hoja.FijarCelda(3, 25, 20.0);
      hoja.FijarCelda(7, 13, 1.5);
    });
    BotonExcel(carga).click();
    EXPECT_EQ(Control<TStringGrid>(carga, "sg_CDC").Celda(12, 2), "20.00");
    EXPECT_EQ(Control<TStringGrid>(carga, "sg_Estacionalidad").Celda(11, 1), "1.50");
    EXPECT_EQ(Control<QLineEdit>(carga, "eEnergiaDiaria_CDC").text(), "201.50");
    EXPECT_EQ(Control<TStringGrid>(carga, "sg_EnergiaMediaDiaria").Celda(11, 1), "302.25");
    EXPECT_TRUE(dialogos.mostrados.empty());
    EXPECT_TRUE(ventana.escenario() == inicial);
    EXPECT_FALSE(ventana.Modificado());
    Control<QPushButton>(carga, "Button1").click();
  });
  EXPECT_EQ(ventana.escenario().CurvaDeCarga[0], 16.5);
  EXPECT_EQ(ventana.escenario().CurvaDeCarga[23], 20.0);
  EXPECT_EQ(ventana.escenario().FactoresEstacionales[11], 1.5);
  EXPECT_EQ(ventana.escenario().FactoresEstacionales[0], 1.2);
  EXPECT_TRUE(ventana.Modificado());
}

TEST_F(CargaDesdeLaVentana, ImportadoYCanceladoNoCambiaElEscenario) {
  const Escenario inicial = ventana.escenario();
  AbrirCarga([&](TfCarga& carga) {
    BotonExcel(carga).click();
    GuardarComoElUsuario(*carga.LibroExportado(),
                         [](HojaDeLibro& hoja) { hoja.FijarCelda(3, 2, 500.0); });
    BotonExcel(carga).click();
    EXPECT_EQ(Control<TStringGrid>(carga, "sg_CDC").Celda(1, 1), "500.00");
    Control<QPushButton>(carga, "Button2").click();
  });
  EXPECT_TRUE(ventana.escenario() == inicial);
  EXPECT_FALSE(ventana.Modificado());
}

}  // namespace
}  // namespace albor
