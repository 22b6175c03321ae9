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
  Recoger<true>();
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

const TNivelDeFichas& Nucleo::Lado::Nivel(int nivel) const {
  if (nivel < NivelMinimo || nivel > NivelMaximo) {
    throw ErrorAlbor("Nivel " + std::to_string(nivel) + " fuera de rango 1..10",
                     ClaseDeError::Rango);
  }
  return niveles[static_cast<std::size_t>(nivel)];
}

void Nucleo::Lado::Dimensionar(std::size_t actores) {
  almacen.resize(actores * NivelMaximo);
  porNivel = actores;
  for (int nivel = NivelMinimo; nivel <= NivelMaximo; ++nivel) {
    niveles[static_cast<std::size_t>(nivel)].fichas_ =
        almacen.data() + static_cast<std::size_t>(nivel - 1) * porNivel;
  }
}

void Nucleo::Lado::Vaciar(std::size_t actores) {
  // Only here do the slices move, once the registry has reached its size.
  if (actores > porNivel) [[unlikely]]
    Dimensionar(actores);
  for (uint32_t bits = ocupados; bits != 0; bits &= bits - 1) {
    niveles[static_cast<std::size_t>(std::countr_zero(bits))].n_ = 0;
  }
  ocupados = 0;
}

// Posts a copy of the scratch token as the newest of its level. Kept inline
// in the collection loop: it runs for every bid of every simulated hour.
[[gnu::always_inline]] inline void Nucleo::Publicar(const TFicha& borrador, Lado& lado) {
  if (borrador.nivel < NivelMinimo || borrador.nivel > NivelMaximo || borrador.actor == nullptr)
      [[unlikely]] {
    FichaInvalida(borrador);
  }
  TNivelDeFichas& nivel = lado[borrador.nivel];
  // An actor created during the collection would find no room.
  if (nivel.n_ == lado.porNivel) [[unlikely]] {
    ErrorFatal("RecogerFichas: un actor se agregó durante la recolección");
  }
  nivel.fichas_[nivel.n_++] = borrador;
  lado.ocupados |= 1u << borrador.nivel;
}

// The collection, and with LimpiarUltimos the hour's reset of each actor's
// last outcomes folded into the same walk: no actor reads another's last
// outcomes while it bids, so resetting each one just before its own bids
// leaves every bid and report as a separate pass would.
template <bool LimpiarUltimos>
void Nucleo::Recoger() {
  const std::size_t actores = ListaDeActores->NElementos();
  ofertas_.Vaciar(actores);
  demandas_.Vaciar(actores);
  // The scratch token is shared by every bid of the hour and never reset
  // between calls: an actor that leaves a field alone inherits it.
  TFicha borrador;
  for (auto* p = ListaDeActores->primero(); p != nullptr; p = p->enlace) {
    TActor& actor = *p->cosa;
    if constexpr (LimpiarUltimos) actor.LimpiarUltimos();
    if (actor.Ofertar(borrador)) Publicar(borrador, ofertas_);
    if (actor.Demandar(borrador)) Publicar(borrador, demandas_);
  }
}

void Nucleo::RecogerFichas() {
  if (!ListaDeActores) ErrorFatal("RecogerFichas fuera de una simulación");
  Recoger<false>();
}

double Nucleo::SumaDelNivel(const TNivelDeFichas& nivel) {
  double suma = 0.0;
  for (std::size_t k = nivel.n_; k-- > 0;) suma += nivel.fichas_[k].cantidad;
  return suma;
}

// Reports every token of a level, newest first, with its current amount.
template <void (TActor::*Informe)(TFicha&)>
void Nucleo::InformarNivel(TNivelDeFichas& nivel) {
  for (std::size_t k = nivel.n_; k-- > 0;) {
    TFicha& ficha = nivel.fichas_[k];
    (ficha.actor->*Informe)(ficha);
  }
}

// Reports the levels desde..10, in that order.
template <void (TActor::*Informe)(TFicha&)>
void Nucleo::InformarNivelesHaciaArriba(Lado& lado, int desde) {
  if (desde > NivelMaximo) return;
  for (uint32_t bits = lado.ocupados & ~((1u << desde) - 1); bits != 0; bits &= bits - 1) {
    InformarNivel<Informe>(lado[std::countr_zero(bits)]);
  }
}

// Reports the levels desde..1, in that order.
template <void (TActor::*Informe)(TFicha&)>
void Nucleo::InformarNivelesHaciaAbajo(Lado& lado, int desde) {
  if (desde < NivelMinimo) return;
  for (uint32_t bits = lado.ocupados & ((2u << desde) - 1); bits != 0;) {
    const int nivel = 31 - std::countl_zero(bits);
    InformarNivel<Informe>(lado[nivel]);
    bits &= ~(1u << nivel);
  }
}

void Nucleo::PartirOferta(int k, double resto) {
  TNivelDeFichas& nivel = ofertas_[k];
  if (std::fabs(resto) > EpsilonMaquina) {
    const double f = resto / SumaDelNivel(nivel);
    for (std::size_t n = nivel.n_; n-- > 0;) {
      TFicha& ficha = nivel.fichas_[n];
      ficha.cantidad = f * ficha.cantidad;
      ficha.actor->OfertaNoDespachada(ficha);
    }
    InformarNivelesHaciaArriba<&TActor::OfertaNoDespachada>(ofertas_, k + 1);
    // The dispatched share comes from the reduced amount, not the posted one.
    const double g = (1 - f) / f;
    for (std::size_t n = nivel.n_; n-- > 0;) {
      TFicha& ficha = nivel.fichas_[n];
      ficha.cantidad = ficha.cantidad * g;
      ficha.actor->OfertaDespachada(ficha);
    }
  } else {
    InformarNivelesHaciaArriba<&TActor::OfertaNoDespachada>(ofertas_, k + 1);
    InformarNivel<&TActor::OfertaDespachada>(nivel);
  }
}

void Nucleo::PartirDemanda(int k, double resto) {
  TNivelDeFichas& nivel = demandas_[k];
  const double suma = SumaDelNivel(nivel);
  const double f = std::fabs(suma) > EpsilonMaquina ? resto / suma : 0.0;
  if (std::fabs(f) > EpsilonMaquina) {
    for (std::size_t n = nivel.n_; n-- > 0;) {
      TFicha& ficha = nivel.fichas_[n];
      ficha.cantidad = f * ficha.cantidad;
      ficha.actor->DemandaNoAtendida(ficha);
    }
    InformarNivelesHaciaAbajo<&TActor::DemandaNoAtendida>(demandas_, k - 1);
    const double g = (1 - f) / f;
    for (std::size_t n = nivel.n_; n-- > 0;) {
      TFicha& ficha = nivel.fichas_[n];
      ficha.cantidad = ficha.cantidad * g;
      ficha.actor->DemandaAtendida(ficha);
    }
  } else {
    // Nothing (or next to nothing) is left unserved: the served report
    // carries the posted amount itself, so the unserved share goes out on a
    // copy and the posted token keeps its amount.
    for (std::size_t n = nivel.n_; n-- > 0;) {
      TFicha noAtendida = nivel.fichas_[n];
      noAtendida.cantidad = f * noAtendida.cantidad;
      noAtendida.actor->DemandaNoAtendida(noAtendida);
    }
    InformarNivelesHaciaAbajo<&TActor::DemandaNoAtendida>(demandas_, k - 1);
    InformarNivel<&TActor::DemandaAtendida>(nivel);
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
      InformarNivel<&TActor::DemandaAtendida>(demandas_[i]);
      O = O - D;
      --i;
      // O > 0 here, so an empty demand level (D = 0) would be served whole:
      // i goes straight to the highest occupied level of j..i, or to j − 1.
      if (const uint32_t entre = demandas_.ocupados & ((2u << i) - 1) & ~((1u << j) - 1)) {
        i = 31 - std::countl_zero(entre);
      } else {
        i = j - 1;
      }
      if (i < j) {
        PartirOferta(j, O);
        InformarNivelesHaciaAbajo<&TActor::DemandaNoAtendida>(demandas_, i);
        return;
      }
      D = SumaDelNivel(demandas_[i]);
    } else {
      InformarNivel<&TActor::OfertaDespachada>(ofertas_[j]);
      D = D - O;
      ++j;
      // With D >= 0 an empty offer level (O = 0) would be dispatched whole:
      // j goes straight to the lowest occupied level of j..i, or to i + 1.
      if (D >= 0 && j <= i) {
        const uint32_t entre = ofertas_.ocupados & ((2u << i) - 1) & ~((1u << j) - 1);
        j = entre != 0 ? std::countr_zero(entre) : i + 1;
      }
      if (j > i) {
        PartirDemanda(i, D);
        InformarNivelesHaciaArriba<&TActor::OfertaNoDespachada>(ofertas_, j);
        return;
      }
      O = SumaDelNivel(ofertas_[j]);
    }
  }
}

}  // namespace albor
