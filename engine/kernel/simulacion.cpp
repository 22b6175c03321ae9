#include <string>

#include "kernel/nucleo.h"
#include "kernel/seres.h"

namespace albor {

Nucleo::Nucleo() = default;

Nucleo::~Nucleo() = default;

void Nucleo::VerificarInicializacion() const {
  // Two blanks after the colon: ErrorFatal adds one before the leading one.
  if (SegundosPorPaso == -1.0 || AniosASimular == -1 || !ProcInicioSimulacion || !ProcFinDeAnio ||
      !ProcFinSimulacion) {
    ErrorFatal(" Variable no inicializada");
  }
}

void Nucleo::TareaAnual() {
  if (!ListaDeActores) ErrorFatal("TareaAnual fuera de una simulación");
  if (ProcFinDeAnio) ProcFinDeAnio();
  ++AnioSimulado;
  for (auto* p = ListaDeActores->primero(); p != nullptr; p = p->enlace)
    p->cosa->LimpiarAcumulados();
}

void Nucleo::Simular() {
  if (corriendo_) ErrorFatal("Simular no admite una simulación dentro de otra");
  corriendo_ = true;
  struct Salida {
    bool& corriendo;
    ~Salida() { corriendo = false; }
  } salida{corriendo_};

  CrearDespachadores();
  ofertas_.Vaciar(0);
  demandas_.Vaciar(0);
  ReiniciarReloj();
  // Actors left from a run that ended by an error were freed by their owners
  // as the error unwound; only the empty registry remains to be replaced.
  ListaDeActores = std::make_unique<TListaRef<TActor>>();

  if (ProcInicioSimulacion) ProcInicioSimulacion();
  VerificarInicializacion();

  for (auto* p = ListaDeActores->primero(); p != nullptr; p = p->enlace)
    p->cosa->PrepararSimulacion();
  for (auto* p = ListaDeActores->primero(); p != nullptr; p = p->enlace)
    p->cosa->LimpiarAcumulados();

  AnioSimulado = 1;
  if (AnioSimulado <= AniosASimular && !ProcPaso) ErrorFatal("ProcPaso no inicializado");
  while (AnioSimulado <= AniosASimular) {
    if (ProcesarMensajes) ProcesarMensajes();
    ProcPaso();
  }

  if (ProcFinSimulacion) ProcFinSimulacion();
  ListaDeActores.reset();
  LiberarDespachadores();
}

}  // namespace albor
