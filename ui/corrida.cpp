#include "ui/corrida.h"

#include <cstdio>

#include <QCoreApplication>

#include "numeric/duraciones.h"
#include "ui/utilidades.h"

namespace albor {
namespace {

// How often a run lets the window process its pending messages [ms]: often
// enough for a live window, rarely enough to cost nothing beside the run.
constexpr qint64 kIntervaloDeEventos = 30;

}  // namespace

TCorrida::TCorrida(EjecutorDeEstudio* ejecutor, QObject* padre)
    : QObject(padre), ejecutor_(ejecutor) {}

std::optional<std::filesystem::path> TCorrida::CarpetaDeDatos() const {
  return ejecutor_ ? ejecutor_->CarpetaDeDatos() : std::nullopt;
}

void TCorrida::UsarCarpetaDeSitio(const std::optional<std::filesystem::path>& carpeta) {
  if (ejecutor_) ejecutor_->UsarCarpetaDeSitio(carpeta);
}

std::optional<TOrigenDelSol> TCorrida::OrigenDelSol(const Escenario& escenario) const {
  if (!ejecutor_) return std::nullopt;
  return ejecutor_->OrigenDelSol(escenario);
}

TFinDeEstudio TCorrida::Ejecutar(const Escenario& escenario, const std::filesystem::path& carpeta,
                                 TOpcionesEstudio opciones) {
  if (!ejecutor_ || enEjecucion_) return TFinDeEstudio::Fallido;
  cancelar_ = false;
  opciones.Cancelar = &cancelar_;
  enEjecucion_ = true;
  desdeEventos_.start();
  desdeInicio_.start();
  TFinDeEstudio fin = TFinDeEstudio::Fallido;
  try {
    fin = ejecutor_->Ejecutar(escenario, carpeta, *this, opciones);
  } catch (const std::exception& error) {
    // The study reports its own errors; this is a last guard.
    enEjecucion_ = false;
    emit Fallo(QString::fromStdString(error.what()));
    return TFinDeEstudio::Fallido;
  }
  enEjecucion_ = false;
  return fin;
}

void TCorrida::Cancelar() {
  if (enEjecucion_) cancelar_ = true;
}

double TCorrida::Segundos() const { return desdeInicio_.elapsed() / 1000.0; }

void TCorrida::Progreso(int32_t aniosHechos, int32_t total) {
  QString texto = QStringLiteral("Año %1 de %2").arg(aniosHechos).arg(total);
  if (const auto segundos = SegundosRestantes(Segundos(), aniosHechos, total)) {
    texto += QStringLiteral(" — quedan ") + QString::fromStdString(TextoDeDuracion(*segundos));
  }
  emit Avance(aniosHechos, total, texto);
}

void TCorrida::ProcesarMensajes() {
  // Here the window repaints and answers the user ("Cancelar", help,
  // "&Guardar"). The commands that would replace the scenario are disabled
  // meanwhile, and closing the window asks the user to wait, so the
  // scenario the study reads does not change under it.
  if (!desdeEventos_.hasExpired(kIntervaloDeEventos)) return;
  QCoreApplication::processEvents();
  desdeEventos_.restart();
}

void TCorrida::Resultados(const TResultadoEstudio& resultado) { emit ResultadoListo(resultado); }

void TCorrida::Series(const TSeriesEstudio& series) { emit SeriesListas(series); }

void TCorrida::Error(const ErrorAlbor& error) {
  // The user reads the message; the kind of fault goes to the log.
  std::fprintf(stderr, "albor: %s\n", error.Informe().c_str());
  emit Fallo(QString::fromUtf8(error.what()));
}

}  // namespace albor
