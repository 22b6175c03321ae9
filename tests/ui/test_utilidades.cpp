// Reading the numbers the user types, the time left of a run, and fitting
// a grid to its cells.
#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>
#include <utility>

#include <QLocale>
#include <QScrollBar>
#include <QStyle>

#include "numeric/errores.h"
#include "ui/utilidades.h"

namespace albor {
namespace {

// Which texts are numbers: "." or "," as decimal separator, blanks around
// the number are allowed, nothing else is.
TEST(LeerReal, AceptaLaSintaxisSimpleConPunto) {
  // Each pair is an input text and the value it must read as; the cases cover signs, a missing
  // integer or fraction part, exponents in either case, and the comma as decimal separator, with
  // or without an exponent.
  const std::pair<const char*, double> casos[] = {
      {"48.0", 48.0}, {" 12 ", 12.0},   {"-0.5", -0.5},  {"+3", 3.0},
      {".25", 0.25},  {"5.", 5.0},      {"1e3", 1000.0}, {"2.5E-2", 0.025},
      {"1,5", 1.5},   {"0,001", 0.001}, {",5", 0.5},     {"-2,5e1", -25.0},
  };
  for (const auto& [texto, valor] : casos) {
    EXPECT_DOUBLE_EQ(LeerReal(QString::fromUtf8(texto)), valor) << texto;
  }
}

// Every rejected text must raise ErrorAlbor of class Conversion, and the message must quote the
// text exactly, even when it is empty. Mixed or repeated separators, special values, hex, a
// trailing unit and "1e999", which overflows a double, all count as not a number.
TEST(LeerReal, RechazaConElMensajeDeConversion) {
  for (const char* texto :
       {"abc", "", "1,2,3", "1.2,3", "1.000,5", "1.2.3", "inf", "nan", "0x10", "12 V", "1e999"}) {
    try {
      LeerReal(QString::fromUtf8(texto));
      // ADD_FAILURE records the failure but lets the loop continue, so one accepted text does not
      // hide the rest.
      ADD_FAILURE() << "accepted: " << texto;
    } catch (const ErrorAlbor& e) {
      EXPECT_EQ(e.what(), "se esperaba un número y se encontró «" + std::string(texto) + "»");
      EXPECT_EQ(e.Clase(), ClaseDeError::Conversion);
    }
  }
}

// Both ends of the 32-bit signed range are accepted, with a leading "+" or surrounding blanks.
TEST(LeerEntero, AceptaEnterosDe32Bits) {
  EXPECT_EQ(LeerEntero("100"), 100);
  EXPECT_EQ(LeerEntero(" -7 "), -7);
  EXPECT_EQ(LeerEntero("+2147483647"), 2147483647);
  EXPECT_EQ(LeerEntero("-2147483648"), INT32_MIN);
}

TEST(LeerEntero, RechazaDecimalesYDesbordes) {
  // "100.0" and "1e2" are whole values but are still rejected by their form. 2147483648 and
  // -2147483649 lie one past each end of the range.
  for (const char* texto : {"100.0", "1e2", "", "diez", "2147483648", "-2147483649"}) {
    try {
      LeerEntero(QString::fromUtf8(texto));
      ADD_FAILURE() << "accepted: " << texto;
    } catch (const ErrorAlbor& e) {
      EXPECT_EQ(e.what(),
                "se esperaba un número entero y se encontró «" + std::string(texto) + "»");
    }
  }
}

// A user whose regional settings write "0,5" still gets "0.5" written, and
// either is read.
TEST(Numeros, ConPuntoSeaCualSeaLaConfiguracionRegional) {
  // The Qt default locale and the C numeric locale are saved first and restored last, so later
  // tests in the same process keep their settings. EXPECT does not return on failure, so the
  // restore still runs.
  const QLocale antes;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const std::string cNumerico = std::setlocale(LC_NUMERIC, nullptr);
  // If that locale is missing, setlocale returns null and changes nothing, and the test then only
  // checks the Qt default.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // where that locale is installed
  // With five decimals, 0.001 is written as "0.00100", with a point and not the German comma.
  EXPECT_EQ(TextoFijo(0.001, 6, 5), "0.00100");
  EXPECT_EQ(TextoFijo(1234.5, 6, 2), "1234.50");
  EXPECT_DOUBLE_EQ(LeerReal("0.5"), 0.5);
  EXPECT_DOUBLE_EQ(LeerReal("0,5"), 0.5);
  std::setlocale(LC_NUMERIC, cNumerico.c_str());
  QLocale::setDefault(antes);
}

// Limits far above the grid's size give a size equal to the sum of the 13 column widths and 3 row
// heights, plus the frame on both sides, with neither scroll bar shown.
TEST(AjustarGrilla, SinLimitesQuedaDelTamanoDeSusCeldas) {
  TStringGrid grilla(13, 3, 1, 1, nullptr);
  AjustarGrilla(grilla, 100000, 100000);
  int ancho = 2 * grilla.frameWidth();
  int alto = 2 * grilla.frameWidth();
  for (int c = 0; c < 13; ++c) ancho += grilla.columnWidth(c);
  for (int f = 0; f < 3; ++f) alto += grilla.rowHeight(f);
  EXPECT_EQ(grilla.width(), ancho);
  EXPECT_EQ(grilla.height(), alto);
  EXPECT_EQ(grilla.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(grilla.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST(AjustarGrilla, PasadoElLimiteLoRespetaYDejaLugarALaBarra) {
  TStringGrid grilla(13, 30, 1, 1, nullptr);
  const int barra = grilla.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grilla);
  const int altoLimite = 3 * grilla.rowHeight(0);
  // Width limit below one column: the first column already stops the walk.
  const int anchoLimite = 10;
  AjustarGrilla(grilla, anchoLimite, altoLimite);
  // The height adds room for the horizontal bar above the limit, while the width stays at the
  // limit with nothing added.
  EXPECT_EQ(grilla.height(), altoLimite + barra);
  EXPECT_EQ(grilla.width(), anchoLimite);
  EXPECT_EQ(grilla.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(grilla.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

// One fixed row and one fixed column: item(0, 1) and item(1, 0) lie in them and are never
// editable. Other cells are editable until FijarEditable(false).
TEST(TStringGrid, LasCeldasFijasNoSeEditan) {
  TStringGrid grilla(3, 2, 1, 1, nullptr);
  grilla.FijarCelda(1, 1, "x");
  EXPECT_EQ(grilla.Celda(1, 1), "x");
  EXPECT_FALSE(grilla.item(0, 1)->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(grilla.item(1, 0)->flags() & Qt::ItemIsEditable);
  EXPECT_TRUE(grilla.item(1, 1)->flags() & Qt::ItemIsEditable);
  grilla.FijarEditable(false);
  EXPECT_FALSE(grilla.item(1, 1)->flags() & Qt::ItemIsEditable);
}

}  // namespace
}  // namespace albor
