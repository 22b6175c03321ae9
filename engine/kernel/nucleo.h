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
#include "kernel/ficha.h"
#include "kernel/listas.h"

namespace albor {

class TActor;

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
  // The study's set-up hook sets TPasoHorario{this}, which the loop calls
  // directly.
  TProcedimiento ProcPaso;
  // Called once before every step so the front end can handle its pending
  // window messages; empty does nothing.
  std::function<void()> ProcesarMensajes;

  // Every live actor, newest first; exists only while a run is in progress.
  std::unique_ptr<TListaRef<TActor>> ListaDeActores;

  // Tokens posted this hour at a level 1..10, newest first.
  const TNivelDeFichas& Ofertas(int nivel) const { return ofertas_.Nivel(nivel); }
  const TNivelDeFichas& Demandas(int nivel) const { return demandas_.Nivel(nivel); }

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

  // One side of the clearing: the tokens of each level 1..10 in place, in
  // a slice of `almacen` as long as the registry, and a mask of the levels
  // that hold tokens so that the walks pass over empty ones. Every actor
  // posts at most one token a side, so no slice can overflow; nothing is
  // allocated or re-linked from one hour to the next.
  struct Lado {
    std::array<TNivelDeFichas, NivelMaximo + 1> niveles;  // index 0 unused
    uint32_t ocupados = 0;                                // bit n: level n holds tokens
    std::vector<TFicha> almacen;                          // NivelMaximo slices of `porNivel`
    std::size_t porNivel = 0;

    const TNivelDeFichas& Nivel(int nivel) const;
    TNivelDeFichas& operator[](int nivel) { return niveles[static_cast<std::size_t>(nivel)]; }
    // Empties the levels of the last hour; with room for `actores` tokens
    // per level.
    void Vaciar(std::size_t actores);
    [[gnu::noinline]] void Dimensionar(std::size_t actores);
  };

  template <bool LimpiarUltimos>
  void Recoger();
  static void Publicar(const TFicha& borrador, Lado& lado);
  static double SumaDelNivel(const TNivelDeFichas& nivel);
  template <void (TActor::*Informe)(TFicha&)>
  static void InformarNivel(TNivelDeFichas& nivel);
  template <void (TActor::*Informe)(TFicha&)>
  static void InformarNivelesHaciaArriba(Lado& lado, int desde);
  template <void (TActor::*Informe)(TFicha&)>
  static void InformarNivelesHaciaAbajo(Lado& lado, int desde);
  void PartirOferta(int k, double resto);
  void PartirDemanda(int k, double resto);

  Lado ofertas_;
  Lado demandas_;

  std::array<std::unique_ptr<TDespachador>, NPeriodos> despachadores_;
  bool corriendo_ = false;
};

inline void TProcedimiento::operator()() const {
  switch (propio_) {
    case Propio::Paso: nucleo_->AvanzarHora(); return;
    case Propio::Despacho: nucleo_->DespachoHorario(); return;
    case Propio::Ninguno: break;
  }
  proc_();
}

}  // namespace albor
