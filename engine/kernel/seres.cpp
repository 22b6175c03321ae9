/*
 * Gives beings and actors their default behaviour. A being is subscribed to every dispatcher of
 * its Nucleo when it is built. Each default period handler then unsubscribes it from that period's
 * dispatcher. An actor also joins the run's registry at its head and leaves it when destroyed. Its
 * default bids post nothing, and the per-level totals are read through one range-checked helper.
 */
#include "kernel/seres.h"

#include <string>

namespace albor {

TSerVivo::TSerVivo(Nucleo& nucleo, std::string nombre)
    : TCosaConNombre(std::move(nombre)), nucleo_(nucleo) {
  // Every dispatcher is checked for presence before the first Suscribir call.
  for (int k = 0; k < NPeriodos; ++k) {
    TDespachador* const despachador = nucleo_.Despachador(static_cast<Periodo>(k));
    if (despachador == nullptr) {
      ErrorFatal("no se puede crear '" + this->nombre +
                 "': los seres vivos se crean solo durante una simulación");
    }
  }
  for (int k = 0; k < NPeriodos; ++k)
    nucleo_.Despachador(static_cast<Periodo>(k))->Suscribir(*this);
}

// Desuscribirse skips periods whose dispatcher is already gone, so destruction after a run is
// allowed.
TSerVivo::~TSerVivo() {
  for (int k = 0; k < NPeriodos; ++k) Desuscribirse(static_cast<Periodo>(k));
}

void TSerVivo::Desuscribirse(Periodo periodo) {
  // After the run's dispatchers are gone there is nothing to leave.
  if (TDespachador* const despachador = nucleo_.Despachador(periodo))
    despachador->Desuscribir(*this);
}

void TSerVivo::CadaSegundo() { Desuscribirse(Periodo::CadaSegundo); }
void TSerVivo::CadaMinuto() { Desuscribirse(Periodo::CadaMinuto); }
void TSerVivo::CadaHora() { Desuscribirse(Periodo::CadaHora); }
void TSerVivo::CadaDia() { Desuscribirse(Periodo::CadaDia); }
void TSerVivo::CadaSemana() { Desuscribirse(Periodo::CadaSemana); }
void TSerVivo::CadaMes() { Desuscribirse(Periodo::CadaMes); }
void TSerVivo::CambioEstacion() { Desuscribirse(Periodo::CambioEstacion); }
void TSerVivo::CadaAnio() { Desuscribirse(Periodo::CadaAnio); }
void TSerVivo::CambioHorario() { Desuscribirse(Periodo::CambioHorario); }

TActor::TActor(Nucleo& nucleo, std::string nombre) : TSerVivo(nucleo, std::move(nombre)) {
  // The TSerVivo base has already subscribed the being by now.
  if (!nucleo.ListaDeActores) {
    ErrorFatal("no se puede crear '" + this->nombre +
               "': los actores se crean solo durante una simulación");
  }
  // At the head, the new actor is the first one visited by Recoger's walk of the registry.
  nucleo.ListaDeActores->Agregar(*this);
  LimpiarUltimos();
}

TActor::~TActor() {
  if (auto& registro = nucleo().ListaDeActores) {
    // Extraer only unlinks the node; the actor is not freed a second time.
    auto* p = registro->Buscar(this);
    if (p != nullptr) registro->Extraer(p);
  }
}

// The default bid fills in only the actor and declines, so the other fields left by the previous
// bidder are not posted.
bool TActor::Demandar(TFicha& ficha) {
  ficha.actor = this;
  return false;
}

bool TActor::Ofertar(TFicha& ficha) {
  ficha.actor = this;
  return false;
}

// Shared by the four getters; for example, level 11 from TotalOfertaDespachada throws
// "TotalOfertaDespachada: nivel 11 fuera de rango 1..10".
double TActor::Total(const PorNivel& acumulado, int nivel, const char* operacion) {
  if (nivel < NivelMinimo || nivel > NivelMaximo) {
    throw ErrorAlbor(
        std::string(operacion) + ": nivel " + std::to_string(nivel) + " fuera de rango 1..10",
        ClaseDeError::Rango);
  }
  return acumulado[static_cast<std::size_t>(nivel)];
}

double TActor::TotalOfertaNoDespachada(int nivel) const {
  return Total(acumOfertaNoDespachada, nivel, "TotalOfertaNoDespachada");
}
double TActor::TotalDemandaNoAtendida(int nivel) const {
  return Total(acumDemandaNoAtendida, nivel, "TotalDemandaNoAtendida");
}
double TActor::TotalOfertaDespachada(int nivel) const {
  return Total(acumOfertaDespachada, nivel, "TotalOfertaDespachada");
}
double TActor::TotalDemandaAtendida(int nivel) const {
  return Total(acumDemandaAtendida, nivel, "TotalDemandaAtendida");
}

// Only the year totals are zeroed; the last outcomes are reset by LimpiarUltimos.
void TActor::LimpiarAcumulados() {
  acumDemandaNoAtendida.fill(0.0);
  acumOfertaNoDespachada.fill(0.0);
  acumOfertaDespachada.fill(0.0);
  acumDemandaAtendida.fill(0.0);
}

}  // namespace albor
