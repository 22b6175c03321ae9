// "Importar serie medida…": measured hourly weather files (one, or the
// yearly files of a multi-year record) made into a site folder of the
// user's. The files are read on a worker thread (a record of many years is
// large); the dialog shows what they hold, lets the user say their format
// and, for the plain CSV, where in its hour each stamp lies, asks only for
// what the files do not say (the coordinates, the time zone, the name), then
// builds the folder on the worker and shows the validation: the series
// against synthetic years of the fitted model, as a table and as a chart of
// the monthly means.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QDialog>
#include <QStringList>

#include "solar/ajustesitio.h"
#include "solar/lectoresclima.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QThread;

namespace albor {

class Dialogos;
class TVistaValidacion;

class TfImportarSerie : public QDialog {
  Q_OBJECT

 public:
  // Starts reading `archivos` at once.
  TfImportarSerie(Dialogos& dialogos, const QStringList& archivos, QWidget* padre = nullptr);
  ~TfImportarSerie() override;

  // Whether the worker is reading or building.
  bool Ocupado() const noexcept { return hilo_ != nullptr; }
  // The site made, once built; empty before.
  const std::string& Sitio() const noexcept { return sitio_; }
  // Its coordinates [º], north and east positive.
  double Latitud() const noexcept { return latitud_; }
  double Longitud() const noexcept { return longitud_; }

  // The filter of the weather files the file dialog offers.
  static const QString kFiltroDeSeries;

 private:
  // What the first reading of the files found, each with the format it was
  // read in.
  struct TLectura {
    std::vector<LecturaDeArchivo> lecturas;
    std::vector<FormatoClima> formatos;
    std::string error;
  };
  // What the import made.
  struct TImportacion {
    std::optional<SerieMedida> serie;
    std::optional<DatosSitio> datos;
    std::optional<ValidacionDeSitio> validacion;
    std::string error;
  };

  // Reads the files again with the format and stamp chosen.
  void Leer();
  void Leido();
  void AgregarArchivos();
  void QuitarArchivo();
  void Importar();
  void Importado();
  // Runs `trabajo` on a worker thread and `luego` back here when it ends.
  void EnSegundoPlano(std::function<void()> trabajo, void (TfImportarSerie::*luego)());
  void closeEvent(QCloseEvent* evento) override;
  void reject() override;

  Dialogos& dialogos_;
  std::vector<std::string> archivos_;
  QThread* hilo_ = nullptr;
  TLectura lectura_;
  TImportacion importacion_;
  OpcionesDeLectura opciones_;
  std::filesystem::path carpeta_;
  std::string sitio_;
  double latitud_ = 0;
  double longitud_ = 0;

  QLabel* lblEstado;
  QListWidget* lstArchivos;
  QPushButton* btAgregarArchivos;
  QPushButton* btQuitarArchivo;
  QComboBox* cbFormato;
  QComboBox* cbMarca;
  QPlainTextEdit* txtEncontrado;
  QLineEdit* eNombre;
  QLineEdit* eLatitud;
  QLineEdit* eLongitud;
  QLineEdit* eZonaHoraria;
  QPushButton* btImportar;
  QPushButton* btCerrar;
  TVistaValidacion* vistaValidacion;
};

}  // namespace albor
