// "Sitio por valores mensuales…": a site folder of the user's made from the
// twelve monthly means of daily global horizontal irradiation an atlas or a
// nearby station gives, with the monthly mean temperatures if known. Each
// field is checked as it is typed, with the engine's own message beside it;
// a row or a column pasted from a spreadsheet into any field fills all
// twelve. The coordinates are typed (ISO signs or hemisphere letters) or
// picked on the world outline. The folder is built on a worker thread and
// its validation shown, as for an imported series.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <QDialog>

#include "solar/ajustesitio.h"
#include "solar/datossitio.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QThread;

namespace albor {

class Dialogos;
class TMapaMundo;
class TVistaValidacion;

class TfSitioMensual : public QDialog {
  Q_OBJECT

 public:
  // The coordinates first shown [º], north and east positive.
  TfSitioMensual(Dialogos& dialogos, double latitud, double longitud, QWidget* padre = nullptr);
  ~TfSitioMensual() override;

  // Whether the worker is building the folder.
  bool Ocupado() const noexcept { return hilo_ != nullptr; }
  // The site made, once built; empty before.
  const std::string& Sitio() const noexcept { return sitio_; }
  // Its coordinates [º], north and east positive.
  double Latitud() const noexcept { return latitud_; }
  double Longitud() const noexcept { return longitud_; }

 private:
  // What the fields hold once all of them are right.
  struct TValores {
    std::string nombre;
    double latitud = 0;
    double longitud = 0;
    std::array<double, 12> irradiacion{};
    std::optional<std::array<double, 12>> temperaturas;
  };
  // What the worker made.
  struct TCreacion {
    std::optional<DatosSitio> datos;
    std::optional<ValidacionDeSitio> validacion;
    std::string error;
  };

  // Checks every field, writes each fault beside its field and enables
  // "Crear" when there is none; the values when all are right.
  std::optional<TValores> Comprobar();
  // A field of a month column changed: several values in it are a paste
  // that fills the column.
  void CampoMensualCambiado(std::array<QLineEdit*, 12>& columna, int mes);
  void Crear();
  void Creado();
  void closeEvent(QCloseEvent* evento) override;
  void reject() override;

  Dialogos& dialogos_;
  QThread* hilo_ = nullptr;
  bool repartiendo_ = false;  // a paste is filling a column
  TValores valores_;
  TCreacion creacion_;
  std::filesystem::path carpeta_;
  std::string sitio_;
  double latitud_ = 0;
  double longitud_ = 0;

  QLabel* lblEstado;
  QLineEdit* eNombre;
  QLineEdit* eLatitud;
  QLineEdit* eLongitud;
  QLabel* lblCoordenadas;
  QLabel* lblErrorCoordenadas;
  TMapaMundo* mapaMundo;
  QLabel* pista;
  QWidget* panelMeses;
  std::array<QLineEdit*, 12> eIrradiacion{};
  std::array<QLineEdit*, 12> eTemperatura{};
  std::array<QLabel*, 12> lblError{};
  TVistaValidacion* vistaValidacion;
  QPushButton* btCrear;
  QPushButton* btCerrar;
};

}  // namespace albor
