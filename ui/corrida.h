// A study run from the main window: started, followed and cancelled here.
//
// The run stays on the user-interface thread, which processes its pending
// messages between simulated hours (time-throttled), so the window repaints
// and answers "Cancelar" meanwhile. What the study reports reaches the
// window through this object's signals.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include "study/estudio.h"
#include "ui/ejecutor.h"

namespace albor {

class TCorrida : public QObject, private TObservadorEstudio {
  Q_OBJECT

 public:
  // `ejecutor` runs the studies, not owned; none makes every run
  // unavailable.
  explicit TCorrida(EjecutorDeEstudio* ejecutor, QObject* padre = nullptr);

  bool Disponible() const noexcept { return ejecutor_ != nullptr; }
  bool EnEjecucion() const noexcept { return enEjecucion_; }
  // The site data folder, for the sweep; none without a runner that has one.
  std::optional<std::filesystem::path> CarpetaDeDatos() const;
  // The runs from now on read the site folder `carpeta`; none, the runner's
  // own data.
  void UsarCarpetaDeSitio(const std::optional<std::filesystem::path>& carpeta);
  // Which sun and site data the runs of `escenario` use; nothing without a
  // runner that can say.
  std::optional<TOrigenDelSol> OrigenDelSol(const Escenario& escenario) const;

  // Runs `escenario` to its end with its result files in `carpeta`; returns
  // how it ended. A failure that escapes the study is reported as Fallo.
  TFinDeEstudio Ejecutar(const Escenario& escenario, const std::filesystem::path& carpeta,
                         TOpcionesEstudio opciones);
  // The run stops within a simulated hour and leaves the previous result
  // files as they were.
  void Cancelar();
  bool Cancelada() const noexcept { return cancelar_; }
  // Since the run started [s].
  double Segundos() const;

 signals:
  // `texto` says where the run is: "Año 3 de 10 — quedan 5 s".
  void Avance(int aniosHechos, int total, const QString& texto);
  void ResultadoListo(const TResultadoEstudio& resultado);
  void SeriesListas(const TSeriesEstudio& series);
  // The message the user reads.
  void Fallo(const QString& mensaje);

 private:
  void Progreso(int32_t aniosHechos, int32_t total) override;
  void ProcesarMensajes() override;
  void Resultados(const TResultadoEstudio& resultado) override;
  void Series(const TSeriesEstudio& series) override;
  void Error(const ErrorAlbor& error) override;

  EjecutorDeEstudio* ejecutor_;
  bool enEjecucion_ = false;
  std::atomic<bool> cancelar_{false};
  QElapsedTimer desdeEventos_;
  QElapsedTimer desdeInicio_;
};

}  // namespace albor
