// "Importar serie medida…" beyond one file: the yearly files of a record
// joined into one series, the format said by the user, and the place of a
// plain CSV's stamps in their hours.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>

#include "comun/carpeta_temporal.h"
#include "dialogos_guionados.h"
#include "solar/datossitio.h"
#include "solar/lectoresclima.h"
#include "ui/sitios.h"
#include "ui/ufImportarSerie.h"

namespace albor {
namespace {

const QString kAmsterdam = QStringLiteral(ALBOR_CLIMA "/amsterdam-mayo.epw");

bool Esperar(const TfImportarSerie& d) {
  QElapsedTimer reloj;
  reloj.start();
  while (d.Ocupado() && reloj.elapsed() < 60000) {
    QApplication::processEvents();
    QThread::msleep(2);
  }
  return !d.Ocupado();
}

QString Encontrado(QWidget& d) {
  return d.findChild<QPlainTextEdit*>("txtEncontrado")->toPlainText();
}

// Chooses the entry of `nombre` whose data is `clave`, and waits for the
// reading it starts.
void Elegir(TfImportarSerie& d, const char* nombre, const QString& clave) {
  auto* cb = d.findChild<QComboBox*>(nombre);
  const int i = cb->findData(clave);
  ASSERT_GE(i, 0) << clave.toStdString();
  cb->setCurrentIndex(i);
  ASSERT_TRUE(Esperar(d));
}

// The Amsterdam piece (12 days of May) as two plain CSV files, its first
// six days and the rest, stamped at the start of each hour in UTC: a
// record split in files as yearly files split a longer one.
std::pair<std::string, std::string> AmsterdamEnDosCsv(const pruebas::CarpetaTemporal& t) {
  std::ifstream f(kAmsterdam.toStdString(), std::ios::binary);
  std::ostringstream texto;
  texto << f.rdbuf();
  const LecturaDeArchivo l = LeerArchivoClima(texto.str(), "amsterdam-mayo.epw", {});
  const std::string a = t / "mayo-1.csv", b = t / "mayo-2.csv";
  std::ofstream fa(a), fb(b);
  fa << "fecha,ghi,dhi\n";
  fb << "fecha,ghi,dhi\n";
  for (std::size_t i = 0; i < l.Registros.size(); ++i) {
    const RegistroLeido& r = l.Registros[i];
    const auto s = std::chrono::sys_seconds(std::chrono::seconds(r.Inicio));
    const auto dia = std::chrono::floor<std::chrono::days>(s);
    const std::chrono::year_month_day fecha(dia);
    const auto hora = std::chrono::hh_mm_ss(s - dia);
    char linea[96];
    std::snprintf(linea, sizeof linea, "%04d-%02u-%02uT%02ld:00Z,%.1f,%.1f\n",
                  static_cast<int>(fecha.year()), static_cast<unsigned>(fecha.month()),
                  static_cast<unsigned>(fecha.day()), static_cast<long>(hora.hours().count()),
                  r.Ghi, r.Dhi);
    (i < l.Registros.size() / 2 ? fa : fb) << linea;
  }
  return {a, b};
}

void Completar(QWidget& d, const QString& nombre) {
  d.findChild<QLineEdit*>("eNombre")->setText(nombre);
  // As the command line takes them: a hemisphere's letter or a sign.
  d.findChild<QLineEdit*>("eLatitud")->setText("52.3N");
  d.findChild<QLineEdit*>("eLongitud")->setText("4.77");
  d.findChild<QLineEdit*>("eZonaHoraria")->setText("1");
}

// Six days of May alone are refused (a month needs ten usable days); with
// the other file added they make one series of the site, both files named
// in the folder.
TEST(ImportarSerie, VariosArchivosFormanUnaSerie) {
  pruebas::CarpetaTemporal t;
  const auto [a, b] = AmsterdamEnDosCsv(t);
  std::filesystem::remove_all(CarpetaDelSitio("Amsterdam en dos"));
  DialogosGuionados dialogos;
  TfImportarSerie d(dialogos, {QString::fromStdString(a)});
  ASSERT_TRUE(Esperar(d));
  EXPECT_TRUE(Encontrado(d).contains("Archivo: mayo-1.csv (csv, 144 registros)"))
      << Encontrado(d).toStdString();
  // A plain CSV says neither where it is nor its stamps' place.
  EXPECT_TRUE(d.findChild<QLineEdit*>("eLatitud")->isEnabled());
  EXPECT_TRUE(d.findChild<QComboBox*>("cbMarca")->isEnabled());
  Completar(d, "Amsterdam en dos");
  d.findChild<QPushButton*>("btImportar")->click();
  ASSERT_TRUE(Esperar(d));
  ASSERT_EQ(dialogos.Textos(Mostrado::Error).size(), 1u);
  EXPECT_TRUE(dialogos.Textos(Mostrado::Error)[0].contains("el mes 1995-05 tiene 6 días"))
      << dialogos.Textos(Mostrado::Error)[0].toStdString();
  EXPECT_TRUE(d.Sitio().empty());

  dialogos.archivos = {QString::fromStdString(b)};
  d.findChild<QPushButton*>("btAgregarArchivos")->click();
  ASSERT_TRUE(Esperar(d));
  EXPECT_EQ(d.findChild<QListWidget*>("lstArchivos")->count(), 2);
  EXPECT_TRUE(Encontrado(d).contains("Archivo: mayo-2.csv (csv, 144 registros)"))
      << Encontrado(d).toStdString();
  // What was typed stays.
  EXPECT_EQ(d.findChild<QLineEdit*>("eLatitud")->text(), "52.3N");
  d.findChild<QPushButton*>("btImportar")->click();
  ASSERT_TRUE(Esperar(d));
  EXPECT_EQ(dialogos.Textos(Mostrado::Error).size(), 1u);
  ASSERT_EQ(d.Sitio(), "Amsterdam en dos");
  const DatosSitio datos = LeerDatosSitio(CarpetaDelSitio("Amsterdam en dos"));
  EXPECT_DOUBLE_EQ(datos.Latitud, 52.3);
  ASSERT_EQ(datos.Archivos.size(), 2u);
  EXPECT_EQ(datos.Archivos[0].Nombre, "mayo-1.csv");
  EXPECT_EQ(datos.Archivos[1].Nombre, "mayo-2.csv");
  EXPECT_GE(datos.Dias.size(), 10u);
  std::filesystem::remove_all(CarpetaDelSitio("Amsterdam en dos"));
}

// The format the user says is the one read: an EPW read as a plain CSV
// fails, as an EPW it reads; the stamp's place is asked only of a CSV.
TEST(ImportarSerie, ElFormatoElegido) {
  DialogosGuionados dialogos;
  TfImportarSerie d(dialogos, {kAmsterdam});
  ASSERT_TRUE(Esperar(d));
  auto* importar = d.findChild<QPushButton*>("btImportar");
  auto* marca = d.findChild<QComboBox*>("cbMarca");
  EXPECT_TRUE(Encontrado(d).contains("Archivo: amsterdam-mayo.epw (epw, 288 registros)"))
      << Encontrado(d).toStdString();
  EXPECT_TRUE(importar->isEnabled());
  EXPECT_FALSE(marca->isEnabled());

  Elegir(d, "cbFormato", "csv");
  EXPECT_FALSE(importar->isEnabled());
  EXPECT_TRUE(marca->isEnabled());
  EXPECT_TRUE(Encontrado(d).contains("amsterdam-mayo.epw")) << Encontrado(d).toStdString();

  Elegir(d, "cbFormato", "epw");
  EXPECT_TRUE(importar->isEnabled());
  EXPECT_FALSE(marca->isEnabled());
  EXPECT_TRUE(Encontrado(d).contains("Coordenadas: 52.3000º norte, 4.7700º este"));
}

// The mean solar hour of the library's daylight [h]: where a day's global
// irradiation is centred, averaged over the days.
double HoraCentral(const DatosSitio& datos) {
  double suma = 0;
  for (const DiaDelSitio& dia : datos.Dias) {
    double g = 0, gh = 0;
    for (std::size_t h = 0; h < 24; ++h) {
      g += dia.Global[h];
      gh += dia.Global[h] * (h + 0.5);
    }
    suma += gh / g;
  }
  return suma / datos.Dias.size();
}

// The same CSV files with their stamps read at the start and at the end of
// their hours: the second places every value an hour earlier, so its days
// are centred an hour before solar noon, or the import refuses it (light
// in an hour of night).
TEST(ImportarSerie, LaMarcaHorariaDelCsv) {
  pruebas::CarpetaTemporal t;
  const auto [a, b] = AmsterdamEnDosCsv(t);
  std::optional<double> centro[2];
  const char* marcas[] = {"inicio", "fin"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(marcas[i]);
    const QString nombre = QStringLiteral("Amsterdam %1").arg(marcas[i]);
    std::filesystem::remove_all(CarpetaDelSitio(nombre.toStdString()));
    DialogosGuionados dialogos;
    TfImportarSerie d(dialogos, {QString::fromStdString(a), QString::fromStdString(b)});
    ASSERT_TRUE(Esperar(d));
    Elegir(d, "cbMarca", marcas[i]);
    Completar(d, nombre);
    d.findChild<QPushButton*>("btImportar")->click();
    ASSERT_TRUE(Esperar(d));
    if (!d.Sitio().empty()) {
      centro[i] = HoraCentral(LeerDatosSitio(CarpetaDelSitio(d.Sitio())));
      std::filesystem::remove_all(CarpetaDelSitio(d.Sitio()));
    } else {
      ASSERT_EQ(dialogos.Textos(Mostrado::Error).size(), 1u);
      std::printf("marca %s: %s\n", marcas[i],
                  dialogos.Textos(Mostrado::Error)[0].toStdString().c_str());
    }
  }
  // Read as they were written, the days are centred on solar noon.
  ASSERT_TRUE(centro[0]);
  EXPECT_NEAR(*centro[0], 12.0, 0.25);
  if (centro[1]) {
    EXPECT_NEAR(*centro[0] - *centro[1], 1.0, 0.25);
  }
}

}  // namespace
}  // namespace albor
