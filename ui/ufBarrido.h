// "Barrido": a sizing sweep of the current scenario over panels and battery
// capacity, run on worker threads while the window stays live, shown as a
// heat map and a table; a case can be taken back into the scenario and the
// table exported.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QDialog>
#include <QElapsedTimer>

#include "scenario/escenario.h"
#include "study/barrido.h"
#include "study/dimensionadoestudio.h"
#include "ui/logica/frente.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace albor {

class Dialogos;
class TFrenteDeBarrido;
class TMapaDeBarrido;

class TfBarrido : public QDialog {
  Q_OBJECT

 public:
  // The ranges are prefilled around `escenario`, which is copied: the sweep
  // varies that copy. `carpetaDatos` holds the site data files.
  TfBarrido(Dialogos& dialogos, const Escenario& escenario, std::filesystem::path carpetaDatos,
            QWidget* padre = nullptr);
  // A sweep still running is cancelled and waited for.
  ~TfBarrido() override;

  bool EnEjecucion() const noexcept { return hilo_.joinable(); }
  // The plan and the results of the last completed sweep; no plan before one.
  const TPlanBarrido* Plan() const noexcept { return resultados_.empty() ? nullptr : plan_.get(); }
  const std::vector<TResultadoEstudio>& Resultados() const noexcept { return resultados_; }
  // The last sweep's cheapest case that meets the criterion; empty without
  // prices or before a sweep.
  std::optional<std::size_t> MasBarato() const { return CasoMasBarato(PuntosDeCosto()); }
  // The last sweep's table, as barrido.csv holds it; empty before one.
  const std::string& TextoCsv() const noexcept { return csv_; }

 signals:
  // The user took case `caso` of Plan() into the scenario.
  void CasoElegido(int caso);
  // The user took the sizing search's answer into the scenario.
  void DimensionadoElegido(double nPaneles, double capacidad);

 public slots:
  // "Ejecutar": reads the fields, checks the plan and starts the sweep; a
  // bad field is shown and nothing runs.
  void Ejecutar();
  // "Dimensionar": the same ranges, searched for the cheapest meeting case
  // (the smallest when the scenario has no prices) without running the
  // whole grid, on the worker as a sweep runs.
  void Dimensionar();
  // "Cargar en el escenario": the search's answer through
  // DimensionadoElegido.
  void CargarDimensionado();
  // "Cancelar": every running case stops within a simulated hour.
  void Cancelar();
  // "Exportar…": the table to a file the user chooses.
  void Exportar();
  // A click on the map's cell or a double click on the table's row: case
  // `caso` goes to the scenario through CasoElegido.
  void ElegirCaso(int caso);

 protected:
  // Closing while a sweep runs asks first, and cancels it when the user
  // discards it; otherwise the window stays open and the sweep runs on.
  void reject() override;

 private:
  struct TFinDelHilo {
    std::optional<TResultadoBarrido> resultado;
    std::string error;
  };

  void MostrarProgreso(std::size_t hechos, std::size_t total);
  void Terminar(const TFinDelHilo& fin);
  void MostrarResultados();
  // The map in the colouring cbColorMapa holds, with both marks.
  void MostrarMapa();
  // The cases' cost figures; empty when the table has none.
  std::vector<TPuntoDeCosto> PuntosDeCosto() const;
  void Habilitar();
  struct TFinDelDimensionado {
    std::optional<TDimensionadoEstudio> resultado;
    std::string error;
  };
  void TerminarDimensionado(const TFinDelDimensionado& fin);
  // The plan of the fields as written; empty after showing what is wrong.
  std::unique_ptr<TPlanBarrido> LeerPlan();
  // Waits for the worker, cancelling it first.
  void Detener();

  Dialogos& dialogos_;
  const Escenario escenario_;
  const std::filesystem::path carpetaDatos_;
  std::unique_ptr<TPlanBarrido> plan_;
  std::vector<TResultadoEstudio> resultados_;
  TTablaBarrido tabla_;  // the last completed sweep's
  std::string csv_;
  std::atomic<bool> cancelar_{false};  // the sweep's one stop flag
  std::jthread hilo_;
  bool dimensionando_ = false;  // the worker runs the search, not a sweep
  std::size_t casosDeLaGrilla_ = 0;
  // The last search's answer [NPaneles, Capacidad]; empty for none.
  std::optional<std::pair<double, double>> dimensionado_;
  QElapsedTimer desdeInicio_;

  QLineEdit* ePanelesDesde;
  QLineEdit* ePanelesHasta;
  QLineEdit* ePanelesPaso;
  QLineEdit* eCapacidadDesde;
  QLineEdit* eCapacidadHasta;
  QLineEdit* eCapacidadPaso;
  QLineEdit* eAnios;
  QSpinBox* sbHilos;
  QPushButton* btEjecutar;
  QPushButton* btCancelar;
  QPushButton* btDimensionar;
  QPushButton* btCargarDimensionado;
  QPushButton* btExportar;
  QProgressBar* pbBarrido;
  QLabel* lblElegido;
  QComboBox* cbColorMapa;
  TMapaDeBarrido* mapa;
  TFrenteDeBarrido* frente;
  QTableWidget* tabla;
};

}  // namespace albor
