// The state of one simulation: the clock, the dispatchers, the registry of
// actors, the bid lists of the hourly clearing and the run variables.
//
// Everything a run touches lives in one Nucleo, handed by reference to the
// beings it creates, so two simulations can run at once on two threads, each
// with its own Nucleo. A Nucleo must outlive every being created on it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "kernel/calendario.h"
#include "kernel/listas.h"

namespace albor {

class TActor;
class TFicha;

inline constexpr int NivelMinimo = 1;
inline constexpr int NivelMaximo = 10;

class Nucleo {
 public:
  Nucleo();
  Nucleo(const Nucleo&) = delete;
  Nucleo& operator=(const Nucleo&) = delete;
  ~Nucleo();

  TReloj reloj;

  // Run variables. -1 means never set; an empty hook is the placeholder that
  // does nothing and counts as unset.
  double SegundosPorPaso = -1.0;
  int32_t AniosASimular = -1;
  int32_t AnioSimulado = 0;
  std::function<void()> ProcInicioSimulacion;
  std::function<void()> ProcFinDeAnio;
  std::function<void()> ProcFinSimulacion;
  std::function<void()> ProcPaso;
  // Called once before every step so the front end can handle its pending
  // window messages; empty does nothing.
  std::function<void()> ProcesarMensajes;

  // Every live actor, newest first; exists only while a run is in progress.
  std::unique_ptr<TListaRef<TActor>> ListaDeActores;

  // Tokens posted this hour, one list per level 1..10 (index 0 unused).
  std::array<TListaRef<TFicha>, NivelMaximo + 1> Ofertas;
  std::array<TListaRef<TFicha>, NivelMaximo + 1> Demandas;

  // The dispatcher of a boundary; none outside a run.
  TDespachador* Despachador(Periodo periodo) const noexcept {
    return despachadores_[static_cast<std::size_t>(periodo)].get();
  }

  // Clock.
  void CrearDespachadores();
  void ReiniciarReloj();
  void LiberarDespachadores();
  void AvanzarHora();

  // Hourly clearing.
  void DespachoHorario();
  void RecogerFichas();
  void Despachar();

  // Run.
  void Simular();
  void TareaAnual();
  void VerificarInicializacion() const;

 private:
  void AvanzarDia();
  void AvanzarSemana();
  void AvanzarMes();
  void AvanzarEstacion();
  void AvanzarAnio();
  void Disparar(Periodo periodo) { despachadores_[static_cast<std::size_t>(periodo)]->run(); }

  TFicha& NuevaFichaPublicada(const TFicha& modelo);
  double SumaDelNivel(const TListaRef<TFicha>& nivel) const;
  template <class Informe>
  void InformarNivel(TListaRef<TFicha>& nivel, Informe informe);
  void PartirOferta(int k, double resto);
  void PartirDemanda(int k, double resto);

  std::array<std::unique_ptr<TDespachador>, NPeriodos> despachadores_;
  // Posted tokens are copies kept in this pool and reused every hour.
  std::vector<std::unique_ptr<TFicha>> fichas_;
  std::size_t fichasUsadas_ = 0;
  bool corriendo_ = false;
};

}  // namespace albor
