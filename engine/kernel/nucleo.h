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
  std::function<void()> ProcPaso;
  // Called once before every step so the front end can handle its pending
  // window messages; empty does nothing.
  std::function<void()> ProcesarMensajes;

  // Every live actor, newest first; exists only while a run is in progress.
  std::unique_ptr<TListaRef<TActor>> ListaDeActores;

  // Tokens posted this hour at a level 1..10, newest first.
  const TListaRef<TFicha>& Ofertas(int nivel) const { return ofertas_.Nivel(nivel); }
  const TListaRef<TFicha>& Demandas(int nivel) const { return demandas_.Nivel(nivel); }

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

  // One side of the clearing: a token list per level 1..10, and a mask of
  // the levels that hold tokens so that the walks pass over empty ones.
  struct Lado {
    std::array<TListaRef<TFicha>, NivelMaximo + 1> niveles;  // index 0 unused
    uint32_t ocupados = 0;                                   // bit n: level n holds tokens

    const TListaRef<TFicha>& Nivel(int nivel) const;
    TListaRef<TFicha>& operator[](int nivel) { return niveles[static_cast<std::size_t>(nivel)]; }
    bool Vacio(int nivel) const { return (ocupados & (1u << nivel)) == 0; }
    void Vaciar();
  };

  void Publicar(const TFicha& borrador, Lado& lado);
  static double SumaDelNivel(const TListaRef<TFicha>& nivel);
  template <class Informe>
  static void InformarNivel(TListaRef<TFicha>& nivel, Informe informe);
  template <class Informe>
  static void InformarNivelesHaciaArriba(Lado& lado, int desde, Informe informe);
  template <class Informe>
  static void InformarNivelesHaciaAbajo(Lado& lado, int desde, Informe informe);
  void PartirOferta(int k, double resto);
  void PartirDemanda(int k, double resto);

  Lado ofertas_;
  Lado demandas_;

  std::array<std::unique_ptr<TDespachador>, NPeriodos> despachadores_;
  // Posted tokens are copies kept in this pool and reused every hour; it is
  // sized before each collection so that it never moves while the lists of
  // the hour point into it.
  std::vector<TFicha> fichas_;
  std::size_t fichasUsadas_ = 0;
  bool corriendo_ = false;
};

}  // namespace albor
