// "Importar serie medida…": a measured hourly weather file made into a site
// folder of the user's. The file is read on a worker thread (a file of many
// years is large); the dialog shows what it found, asks only for what the
// file does not say (the coordinates, the time zone, the name), then builds
// the folder on the worker and shows the validation: the series against
// synthetic years of the fitted model, as a table and as a chart of the
// monthly means.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <functional>

#include <QDialog>

#include "solar/ajustesitio.h"
#include "solar/lectoresclima.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QThread;

class QChartView;

namespace albor {

class Dialogos;

class TfImportarSerie : public QDialog {
  Q_OBJECT

 public:
  // Starts reading `archivo` at once.
  TfImportarSerie(Dialogos& dialogos, const QString& archivo, QWidget* padre = nullptr);
  ~TfImportarSerie() override;

  // Whether the worker is reading or building.
  bool Ocupado() const noexcept { return hilo_ != nullptr; }
  // The site made, once built; empty before.
  const std::string& Sitio() const noexcept { return sitio_; }
  // Its coordinates [º], north and east positive.
  double Latitud() const noexcept { return latitud_; }
  double Longitud() const noexcept { return longitud_; }

 private:
  // What the first reading of the file found.
  struct TLectura {
    std::optional<LecturaDeArchivo> lectura;
    std::string error;
  };
  // What the import made.
  struct TImportacion {
    std::optional<SerieMedida> serie;
    std::optional<DatosSitio> datos;
    std::optional<ValidacionDeSitio> validacion;
    std::string error;
  };

  void Leido();
  void Importar();
  void Importado();
  // `diasPorMes`: the series' usable days of each month, January first; a
  // month without any has no measured figures.
  void MostrarValidacion(const ValidacionDeSitio& v, const std::array<int, 12>& diasPorMes);
  // Runs `trabajo` on a worker thread and `luego` back here when it ends.
  void EnSegundoPlano(std::function<void()> trabajo, void (TfImportarSerie::*luego)());
  void closeEvent(QCloseEvent* evento) override;
  void reject() override;

  Dialogos& dialogos_;
  std::string archivo_;
  QThread* hilo_ = nullptr;
  TLectura lectura_;
  TImportacion importacion_;
  OpcionesDeLectura opciones_;
  std::filesystem::path carpeta_;
  std::string sitio_;
  double latitud_ = 0;
  double longitud_ = 0;

  QLabel* lblEstado;
  QPlainTextEdit* txtEncontrado;
  QLineEdit* eNombre;
  QLineEdit* eLatitud;
  QLineEdit* eLongitud;
  QLineEdit* eZonaHoraria;
  QPushButton* btImportar;
  QPushButton* btCerrar;
  QTableWidget* tablaValidacion;
  QChartView* graficoMensual;
};

}  // namespace albor
