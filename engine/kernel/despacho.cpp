// The hourly offer-demand clearing.
//
// Offers are taken from level 1 upward and demands served from level 10
// downward until the two sides cross, so an offer at level j serves only
// demands at levels j and above. Every posted token is then reported back to
// its actor; the one level where the sides crossed is split pro rata.
#include <bit>
#include <cmath>
#include <string>

#include "kernel/nucleo.h"
#include "kernel/seres.h"
#include "numeric/matreal.h"

namespace albor {

void Nucleo::DespachoHorario() {
  if (!ListaDeActores) ErrorFatal("DespachoHorario fuera de una simulación");
  for (auto* p = ListaDeActores->primero(); p != nullptr; p = p->enlace) p->cosa->LimpiarUltimos();
  RecogerFichas();
  Despachar();
}

namespace {

[[noreturn]] void FichaInvalida(const TFicha& ficha) {
  if (ficha.actor == nullptr) {
    throw ErrorAlbor("RecogerFichas: ficha publicada sin actor", ClaseDeError::ConversionDeTipo);
  }
  throw ErrorAlbor("RecogerFichas: ficha de nivel " + std::to_string(ficha.nivel) +
                       " fuera de rango 1..10 (actor '" + ficha.actor->nombre + "')",
                   ClaseDeError::Rango);
}

}  // namespace

const TListaRef<TFicha>& Nucleo::Lado::Nivel(int nivel) const {
  if (nivel < NivelMinimo || nivel > NivelMaximo) {
    throw ErrorAlbor("Nivel " + std::to_string(nivel) + " fuera de rango 1..10", ClaseDeError::Rango);
  }
  return niveles[static_cast<std::size_t>(nivel)];
}

void Nucleo::Lado::Vaciar() {
  for (auto& nivel : niveles) nivel.Limpiar();
  ocupados = 0;
}

// Posts a copy of the scratch token at the head of its level. Kept inline in
// the collection loop: it runs for every bid of every simulated hour.
[[gnu::always_inline]] inline void Nucleo::Publicar(const TFicha& borrador, Lado& lado) {
  if (borrador.nivel < NivelMinimo || borrador.nivel > NivelMaximo || borrador.actor == nullptr)
      [[unlikely]] {
    FichaInvalida(borrador);
  }
  TFicha& copia = fichas_[fichasUsadas_++];
  copia = borrador;
  lado[copia.nivel].Agregar(copia);
  lado.ocupados |= 1u << copia.nivel;
}

void Nucleo::RecogerFichas() {
  if (!ListaDeActores) ErrorFatal("RecogerFichas fuera de una simulación");
  // The scratch token is shared by every bid of the hour and never reset
  // between calls: an actor that leaves a field alone inherits it.
  TFicha borrador;
  for (Lado* lado : {&ofertas_, &demandas_}) {
    for (uint32_t bits = lado->ocupados; bits != 0; bits &= bits - 1) {
      (*lado)[std::countr_zero(bits)].Limpiar();
    }
    lado->ocupados = 0;
  }
  fichasUsadas_ = 0;
  // Each actor posts at most one offer and one demand.
  const std::size_t maximo = 2 * static_cast<std::size_t>(ListaDeActores->NElementos());
  if (fichas_.size() < maximo) fichas_.resize(maximo);
  for (auto* p = ListaDeActores->primero(); p != nullptr; p = p->enlace) {
    TActor& actor = *p->cosa;
    if (actor.Ofertar(borrador)) Publicar(borrador, ofertas_);
    if (actor.Demandar(borrador)) Publicar(borrador, demandas_);
  }
}

double Nucleo::SumaDelNivel(const TListaRef<TFicha>& nivel) {
  double suma = 0.0;
  for (auto* p = nivel.primero(); p != nullptr; p = p->enlace) suma += p->cosa->cantidad;
  return suma;
}

// Reports every token of a level, newest first, with its current amount.
template <class Informe>
void Nucleo::InformarNivel(TListaRef<TFicha>& nivel, Informe informe) {
  for (auto* p = nivel.primero(); p != nullptr; p = p->enlace) {
    TFicha& ficha = *p->cosa;
    (ficha.actor->*informe)(ficha);
  }
}

// Reports the levels desde..10, in that order.
template <class Informe>
void Nucleo::InformarNivelesHaciaArriba(Lado& lado, int desde, Informe informe) {
  if (desde > NivelMaximo) return;
  for (uint32_t bits = lado.ocupados & ~((1u << desde) - 1); bits != 0; bits &= bits - 1) {
    InformarNivel(lado[std::countr_zero(bits)], informe);
  }
}

// Reports the levels desde..1, in that order.
template <class Informe>
void Nucleo::InformarNivelesHaciaAbajo(Lado& lado, int desde, Informe informe) {
  if (desde < NivelMinimo) return;
  for (uint32_t bits = lado.ocupados & ((2u << desde) - 1); bits != 0;) {
    const int nivel = 31 - std::countl_zero(bits);
    InformarNivel(lado[nivel], informe);
    bits &= ~(1u << nivel);
  }
}

void Nucleo::PartirOferta(int k, double resto) {
  TListaRef<TFicha>& nivel = ofertas_[k];
  if (std::fabs(resto) > EpsilonMaquina) {
    const double f = resto / SumaDelNivel(nivel);
    for (auto* p = nivel.primero(); p != nullptr; p = p->enlace) {
      TFicha& ficha = *p->cosa;
      ficha.cantidad = f * ficha.cantidad;
      ficha.actor->OfertaNoDespachada(ficha);
    }
    InformarNivelesHaciaArriba(ofertas_, k + 1, &TActor::OfertaNoDespachada);
    // The dispatched share comes from the reduced amount, not the posted one.
    const double g = (1 - f) / f;
    for (auto* p = nivel.primero(); p != nullptr; p = p->enlace) {
      TFicha& ficha = *p->cosa;
      ficha.cantidad = ficha.cantidad * g;
      ficha.actor->OfertaDespachada(ficha);
    }
  } else {
    InformarNivelesHaciaArriba(ofertas_, k + 1, &TActor::OfertaNoDespachada);
    InformarNivel(nivel, &TActor::OfertaDespachada);
  }
}

void Nucleo::PartirDemanda(int k, double resto) {
  TListaRef<TFicha>& nivel = demandas_[k];
  const double suma = SumaDelNivel(nivel);
  const double f = std::fabs(suma) > EpsilonMaquina ? resto / suma : 0.0;
  if (std::fabs(f) > EpsilonMaquina) {
    for (auto* p = nivel.primero(); p != nullptr; p = p->enlace) {
      TFicha& ficha = *p->cosa;
      ficha.cantidad = f * ficha.cantidad;
      ficha.actor->DemandaNoAtendida(ficha);
    }
    InformarNivelesHaciaAbajo(demandas_, k - 1, &TActor::DemandaNoAtendida);
    const double g = (1 - f) / f;
    for (auto* p = nivel.primero(); p != nullptr; p = p->enlace) {
      TFicha& ficha = *p->cosa;
      ficha.cantidad = ficha.cantidad * g;
      ficha.actor->DemandaAtendida(ficha);
    }
  } else {
    // Nothing (or next to nothing) is left unserved: the served report
    // carries the posted amount itself, so the unserved share goes out on a
    // copy and the posted token keeps its amount.
    for (auto* p = nivel.primero(); p != nullptr; p = p->enlace) {
      TFicha noAtendida = *p->cosa;
      noAtendida.cantidad = f * noAtendida.cantidad;
      noAtendida.actor->DemandaNoAtendida(noAtendida);
    }
    InformarNivelesHaciaAbajo(demandas_, k - 1, &TActor::DemandaNoAtendida);
    InformarNivel(nivel, &TActor::DemandaAtendida);
  }
}

void Nucleo::Despachar() {
  // An empty level changes neither remainder and reports nothing, so the
  // walk passes over empty levels at once; a level of zero-amount tokens is
  // not empty and is walked like any other.
  int j = NivelMinimo;  // offer level
  int i = NivelMaximo;  // demand level
  double O = SumaDelNivel(ofertas_[j]);
  double D = SumaDelNivel(demandas_[i]);
  for (;;) {
    if (O > D) {
      InformarNivel(demandas_[i], &TActor::DemandaAtendida);
      O = O - D;
      --i;
      // O > 0 here, so an empty demand level (D = 0) would be served whole.
      while (i >= j && demandas_.Vacio(i)) --i;
      if (i < j) {
        PartirOferta(j, O);
        InformarNivelesHaciaAbajo(demandas_, i, &TActor::DemandaNoAtendida);
        return;
      }
      D = SumaDelNivel(demandas_[i]);
    } else {
      InformarNivel(ofertas_[j], &TActor::OfertaDespachada);
      D = D - O;
      ++j;
      // D >= 0 here, so an empty offer level (O = 0) would be dispatched whole.
      while (j <= i && ofertas_.Vacio(j) && D >= 0) ++j;
      if (j > i) {
        PartirDemanda(i, D);
        InformarNivelesHaciaArriba(ofertas_, j, &TActor::OfertaNoDespachada);
        return;
      }
      O = SumaDelNivel(ofertas_[j]);
    }
  }
}

}  // namespace albor
