// The appliance dialog opened from the load dialog: a table typed row by
// row, its totals, and the curve it fills.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "dialogos_guionados.h"
#include "modal.h"
#include "study/sistema.h"
#include "teclado.h"
#include "ui/ufAparatos.h"
#include "ui/ufCarga.h"
#include "ui/utilidades.h"

namespace albor {
namespace {

template <class T>
T* Hijo(QWidget& w, const char* nombre) {
  T* hijo = w.findChild<T*>(QString::fromUtf8(nombre));
  if (!hijo) ADD_FAILURE() << "no control " << nombre;
  return hijo;
}

QString Texto(QWidget& w, const char* nombre) { return Hijo<QLineEdit>(w, nombre)->text(); }

// Fills the rows of the table, each from a fresh "Agregar".
void LlenarFilas(QDialog& d, const std::vector<QStringList>& filas) {
  auto& tabla = *Hijo<QTableWidget>(d, "tbAparatos");
  for (const QStringList& fila : filas) {
    Hijo<QPushButton>(d, "btAgregar")->click();
    const int f = tabla.rowCount() - 1;
    for (int c = 0; c < fila.size(); ++c) tabla.item(f, c)->setText(fila[c]);
  }
}

// The house of the manual typed as a client names it: a 60 W fridge (AC)
// all day, four 10 W lamps (DC) 5 h in 18–22 h, an 80 W television (AC) 3 h
// in 20–23 h, and a 10 W radio (AC) 1 h in 0–2 h, 10/3 W an hour. By hand:
// 1890 Wh a day, 180 W at worst (hours 20–22), 140 W of it in AC (the radio
// never runs with the television). A bad cell blanks the totals and says why; "Aplicar"
// fills the load grid, and the curve read back is the table's to the bit,
// though the grid shows two decimals.
TEST(TfAparatos, LaTablaTecleadaLlenaLaCurva) {
  DialogosGuionados dialogos;
  TfCarga carga(dialogos);
  const Escenario porOmision;
  carga.MostrarValores(porOmision.CurvaDeCarga, porOmision.FactoresEstacionales);
  bool visto = false;
  AlAbrirseElModal([&](QDialog& d) {
    EXPECT_EQ(d.objectName(), "TfAparatos");
    LlenarFilas(d, {{"Heladera", "60", "1", "24", "0-23", "CA"},
                    {"Luces", "10", "4", "5", "18-22", "CC"},
                    {"Televisor", "80", "1", "3", "20-23", "ca"},
                    {"Radio", "10", "1", "1", "0-2", "CA"}});
    EXPECT_EQ(Texto(d, "eEnergiaDiaria"), "1890.00");
    EXPECT_EQ(Texto(d, "ePotenciaPico"), "180.00");
    EXPECT_EQ(Texto(d, "ePotenciaPicoCA"), "140.00");

    auto& tabla = *Hijo<QTableWidget>(d, "tbAparatos");
    tabla.item(1, 3)->setText("6");  // 6 h of use in 5 hours
    EXPECT_EQ(Texto(d, "eEnergiaDiaria"), "");
    EXPECT_EQ(Hijo<QLabel>(d, "lblProblema")->text(),
              "Aparato de la fila 2 («Luces»): las horas de uso deben estar entre 0 y las 5 horas "
              "del día en que funciona (valor: 6)");
    Hijo<QPushButton>(d, "btAplicar")->click();  // refused, said, still open
    EXPECT_EQ(dialogos.Textos(Mostrado::Error).size(), 1u);
    EXPECT_TRUE(d.isVisible());
    tabla.item(1, 3)->setText("5");
    EXPECT_EQ(Texto(d, "eEnergiaDiaria"), "1890.00");

    // A row added and removed leaves the table as it was.
    Hijo<QPushButton>(d, "btAgregar")->click();
    EXPECT_EQ(tabla.rowCount(), 5);
    Hijo<QPushButton>(d, "btQuitar")->click();
    EXPECT_EQ(tabla.rowCount(), 4);
    visto = true;
    Hijo<QPushButton>(d, "btAplicar")->click();
  });
  Hijo<QPushButton>(carga, "btAparatos")->click();
  ASSERT_TRUE(visto);

  auto& cdc = *Hijo<TStringGrid>(carga, "sg_CDC");
  EXPECT_EQ(cdc.Celda(1, 1), "63.33");   // hour 0: fridge and radio
  EXPECT_EQ(cdc.Celda(9, 1), "60.00");   // hour 8
  EXPECT_EQ(cdc.Celda(9, 2), "160.00");  // hour 20
  EXPECT_EQ(Texto(carga, "eEnergiaDiaria_CDC"), "1890.00");
  ASSERT_EQ(carga.Aparatos().size(), 4u);
  EXPECT_FALSE(carga.Aparatos()[1].CA);
  EXPECT_TRUE(carga.Aparatos()[2].CA);

  Escenario e;
  carga.LeerValores(e.CurvaDeCarga, e.FactoresEstacionales);
  e.Aparatos = carga.Aparatos();
  EXPECT_EQ(e.CurvaDeCarga[0], 60 + 10.0 / 3);
  EXPECT_TRUE(CurvaDeLosAparatos(e));

  // An hour edited by hand is the user's: the curve is no longer the table's.
  cdc.FijarCelda(1, 1, "70");
  carga.LeerValores(e.CurvaDeCarga, e.FactoresEstacionales);
  EXPECT_EQ(e.CurvaDeCarga[0], 70.0);
  EXPECT_EQ(e.CurvaDeCarga[1], 60 + 10.0 / 3);
  EXPECT_FALSE(CurvaDeLosAparatos(e));
}

// The table shown again opens with its rows, hours as ranges; "Cancelar"
// leaves the grid and the table as they were.
TEST(TfAparatos, MuestraLaTablaYCancelarNoCambiaNada) {
  DialogosGuionados dialogos;
  TfCarga carga(dialogos);
  const Escenario porOmision;
  carga.MostrarValores(porOmision.CurvaDeCarga, porOmision.FactoresEstacionales);
  TAparato bomba{"Bomba", 250, 2, 1.5, {}, false};
  bomba.Horas[6] = bomba.Horas[7] = bomba.Horas[18] = true;
  carga.MostrarAparatos({bomba});
  auto& cdc = *Hijo<TStringGrid>(carga, "sg_CDC");
  const QString antes = cdc.Celda(1, 2);
  AlAbrirseElModal([&](QDialog& d) {
    auto& tabla = *Hijo<QTableWidget>(d, "tbAparatos");
    ASSERT_EQ(tabla.rowCount(), 1);
    const QStringList esperadas = {"Bomba", "250", "2", "1.5", "6-7 18", "CC"};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(tabla.item(0, c)->text(), esperadas[c]) << c;
    EXPECT_EQ(Texto(d, "eEnergiaDiaria"), "750.00");
    EXPECT_EQ(Texto(d, "ePotenciaPicoCA"), "0.00");
    tabla.item(0, 1)->setText("1");
    Hijo<QPushButton>(d, "btCancelar")->click();
  });
  Hijo<QPushButton>(carga, "btAparatos")->click();
  EXPECT_EQ(carga.Aparatos(), std::vector<TAparato>{bomba});
  EXPECT_EQ(cdc.Celda(1, 2), antes);
}

// A row typed from the keyboard right after "Agregar", Tab after each cell,
// as a user fills it: each value lands in its own column.
TEST(TfAparatos, TabRecorreLasColumnasDeUnaFila) {
  DialogosGuionados dialogos;
  TfCarga carga(dialogos);
  const Escenario porOmision;
  carga.MostrarValores(porOmision.CurvaDeCarga, porOmision.FactoresEstacionales);
  bool visto = false;
  AlAbrirseElModal([&](QDialog& d) {
    auto& tabla = *Hijo<QTableWidget>(d, "tbAparatos");
    auto& agregar = *Hijo<QPushButton>(d, "btAgregar");
    agregar.setFocus();  // as a click leaves it
    agregar.click();
    QApplication::processEvents();
    const QStringList fila = {"Heladera", "60", "1", "24", "0-23", "CA"};
    for (const QString& valor : fila) {
      Teclear(valor);
      Pulsar(Qt::Key_Tab, QStringLiteral("\t"));
    }
    for (int c = 0; c < fila.size(); ++c) EXPECT_EQ(tabla.item(0, c)->text(), fila[c]) << c;
    EXPECT_EQ(Texto(d, "eEnergiaDiaria"), "1440.00");
    visto = true;
    Hijo<QPushButton>(d, "btCancelar")->click();
  });
  Hijo<QPushButton>(carga, "btAparatos")->click();
  EXPECT_TRUE(visto);
}

}  // namespace
}  // namespace albor
