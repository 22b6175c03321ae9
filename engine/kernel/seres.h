// Living beings, actors and their bid tokens.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "kernel/calendario.h"
#include "kernel/listas.h"
#include "kernel/nucleo.h"

namespace albor {

// Something that lives through simulated time. A new being is subscribed to
// all nine dispatchers; each default handler unsubscribes it from its own
// dispatcher, so after the first firing a dispatcher calls only the beings
// that react to it.
class TSerVivo : public TCosaConNombre {
 public:
  // Beings are created during a run, when the dispatchers exist.
  TSerVivo(Nucleo& nucleo, std::string nombre);
  TSerVivo(const TSerVivo&) = delete;
  TSerVivo& operator=(const TSerVivo&) = delete;
  ~TSerVivo() override;

  virtual void CadaSegundo();
  virtual void CadaMinuto();
  virtual void CadaHora();
  virtual void CadaDia();
  virtual void CadaSemana();
  virtual void CadaMes();
  virtual void CambioEstacion();
  virtual void CadaAnio();
  virtual void CambioHorario();

  Nucleo& nucleo() const noexcept { return nucleo_; }
  const TReloj& reloj() const noexcept { return nucleo_.reloj; }

 protected:
  void Desuscribirse(Periodo periodo);

 private:
  Nucleo& nucleo_;
};

// A being that trades energy in the hourly clearing and sums its outcomes
// per level for the current simulated year.
class TActor : public TSerVivo {
 public:
  // Joins the registry of the run at its head.
  TActor(Nucleo& nucleo, std::string nombre);
  ~TActor() override;

  virtual void PrepararSimulacion() {}
  // Fill the scratch token and answer true to post a copy of it.
  virtual bool Demandar(TFicha& ficha);
  virtual bool Ofertar(TFicha& ficha);

  // Each sums the amount into its level's total and keeps it as the last.
  // Defined here so that an actor that extends them calls them inline; the
  // clearing posts only levels 1..10, so they index without a check.
  virtual void OfertaNoDespachada(TFicha& ficha) {
    Acumular(acumOfertaNoDespachada, ultOfertaNoDespachada, ficha);
  }
  virtual void DemandaNoAtendida(TFicha& ficha) {
    Acumular(acumDemandaNoAtendida, ultDemandaNoAtendida, ficha);
  }
  virtual void DemandaAtendida(TFicha& ficha) {
    Acumular(acumDemandaAtendida, ultDemandaAtendida, ficha);
  }
  virtual void OfertaDespachada(TFicha& ficha) {
    Acumular(acumOfertaDespachada, ultOfertaDespachada, ficha);
  }

  // Totals [J] of the current year; a level outside 1..10 is a range error.
  virtual double TotalOfertaNoDespachada(int nivel) const;
  virtual double TotalDemandaNoAtendida(int nivel) const;
  virtual double TotalOfertaDespachada(int nivel) const;
  virtual double TotalDemandaAtendida(int nivel) const;
  virtual void LimpiarAcumulados();
  void LimpiarUltimos() noexcept {
    ultDemandaNoAtendida = 0.0;
    ultOfertaNoDespachada = 0.0;
    ultOfertaDespachada = 0.0;
    ultDemandaAtendida = 0.0;
  }

  double ultDemandaNoAtendida = 0.0;
  double ultOfertaNoDespachada = 0.0;
  double ultOfertaDespachada = 0.0;
  double ultDemandaAtendida = 0.0;

 protected:
  using PorNivel = std::array<double, NivelMaximo + 1>;  // index 1..10
  PorNivel acumDemandaNoAtendida{};
  PorNivel acumOfertaNoDespachada{};
  PorNivel acumOfertaDespachada{};
  PorNivel acumDemandaAtendida{};

  static void Acumular(PorNivel& acumulado, double& ultimo, const TFicha& ficha) {
    acumulado[ficha.nivel] += ficha.cantidad;
    ultimo = ficha.cantidad;
  }

 private:
  static double Total(const PorNivel& acumulado, int nivel, const char* operacion);
};

// One dispatcher class per boundary: it calls its own handler on every
// subscribed being, taking the next node first so that a handler may
// unsubscribe its own being, and then runs its tasks.
template <void (TSerVivo::*Manejador)()>
class TDespachadorDe final : public TDespachador {
 public:
  void run() override {
    auto* p = seres.primero();
    while (p != nullptr) {
      TSerVivo* const ser = p->cosa;
      p = p->enlace;
      (ser->*Manejador)();
    }
    EjecutarTareas();
  }
};

using TDespachador_CadaSegundo = TDespachadorDe<&TSerVivo::CadaSegundo>;
using TDespachador_CadaMinuto = TDespachadorDe<&TSerVivo::CadaMinuto>;
using TDespachador_CadaHora = TDespachadorDe<&TSerVivo::CadaHora>;
using TDespachador_CadaDia = TDespachadorDe<&TSerVivo::CadaDia>;
using TDespachador_CadaSemana = TDespachadorDe<&TSerVivo::CadaSemana>;
using TDespachador_CadaMes = TDespachadorDe<&TSerVivo::CadaMes>;
using TDespachador_CambioEstacion = TDespachadorDe<&TSerVivo::CambioEstacion>;
using TDespachador_CadaAnio = TDespachadorDe<&TSerVivo::CadaAnio>;
using TDespachador_CambioHorario = TDespachadorDe<&TSerVivo::CambioHorario>;

}  // namespace albor
