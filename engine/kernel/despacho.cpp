// The hourly offer-demand clearing.
//
// Offers are taken from level 1 upward and demands served from level 10
// downward until the two sides cross, so an offer at level j serves only
// demands at levels j and above. Every posted token is then reported back to
// its actor; the one level where the sides crossed is split pro rata.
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

TFicha& Nucleo::NuevaFichaPublicada(const TFicha& modelo) {
  if (fichasUsadas_ == fichas_.size()) fichas_.push_back(std::make_unique<TFicha>());
  TFicha& ficha = *fichas_[fichasUsadas_++];
  ficha = modelo;
  return ficha;
}

void Nucleo::RecogerFichas() {
  if (!ListaDeActores) ErrorFatal("RecogerFichas fuera de una simulación");
  // The scratch token is shared by every bid of the hour and never reset
  // between calls: an actor that leaves a field alone inherits it.
  TFicha borrador;
  for (int nivel = NivelMinimo; nivel <= NivelMaximo; ++nivel) {
    Ofertas[static_cast<std::size_t>(nivel)].Limpiar();
    Demandas[static_cast<std::size_t>(nivel)].Limpiar();
  }
  fichasUsadas_ = 0;

  const auto publicar = [this](const TFicha& borrador,
                               std::array<TListaRef<TFicha>, NivelMaximo + 1>& lado) {
    if (borrador.nivel < NivelMinimo || borrador.nivel > NivelMaximo) {
      throw ErrorAlbor("RecogerFichas: ficha de nivel " + std::to_string(borrador.nivel) +
                           " fuera de rango 1..10" +
                           (borrador.actor != nullptr ? " (actor '" + borrador.actor->nombre + "')"
                                                      : std::string()),
                       ClaseDeError::Rango);
    }
    if (borrador.actor == nullptr) {
      throw ErrorAlbor("RecogerFichas: ficha publicada sin actor", ClaseDeError::ConversionDeTipo);
    }
    TFicha& copia = NuevaFichaPublicada(borrador);
    lado[copia.nivel].Agregar(copia);
  };

  for (auto* p = ListaDeActores->primero(); p != nullptr; p = p->enlace) {
    TActor& actor = *p->cosa;
    if (actor.Ofertar(borrador)) publicar(borrador, Ofertas);
    if (actor.Demandar(borrador)) publicar(borrador, Demandas);
  }
}

double Nucleo::SumaDelNivel(const TListaRef<TFicha>& nivel) const {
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

void Nucleo::PartirOferta(int k, double resto) {
  TListaRef<TFicha>& nivel = Ofertas[static_cast<std::size_t>(k)];
  if (std::fabs(resto) > EpsilonMaquina) {
    const double f = resto / SumaDelNivel(nivel);
    for (auto* p = nivel.primero(); p != nullptr; p = p->enlace) {
      TFicha& ficha = *p->cosa;
      ficha.cantidad = f * ficha.cantidad;
      ficha.actor->OfertaNoDespachada(ficha);
    }
    for (int m = k + 1; m <= NivelMaximo; ++m) {
      InformarNivel(Ofertas[static_cast<std::size_t>(m)], &TActor::OfertaNoDespachada);
    }
    // The dispatched share comes from the reduced amount, not the posted one.
    const double g = (1 - f) / f;
    for (auto* p = nivel.primero(); p != nullptr; p = p->enlace) {
      TFicha& ficha = *p->cosa;
      ficha.cantidad = ficha.cantidad * g;
      ficha.actor->OfertaDespachada(ficha);
    }
  } else {
    for (int m = k + 1; m <= NivelMaximo; ++m) {
      InformarNivel(Ofertas[static_cast<std::size_t>(m)], &TActor::OfertaNoDespachada);
    }
    InformarNivel(nivel, &TActor::OfertaDespachada);
  }
}

void Nucleo::PartirDemanda(int k, double resto) {
  TListaRef<TFicha>& nivel = Demandas[static_cast<std::size_t>(k)];
  const double suma = SumaDelNivel(nivel);
  const double f = std::fabs(suma) > EpsilonMaquina ? resto / suma : 0.0;
  const auto informarDebajo = [this, k] {
    for (int m = k - 1; m >= NivelMinimo; --m) {
      InformarNivel(Demandas[static_cast<std::size_t>(m)], &TActor::DemandaNoAtendida);
    }
  };
  if (std::fabs(f) > EpsilonMaquina) {
    for (auto* p = nivel.primero(); p != nullptr; p = p->enlace) {
      TFicha& ficha = *p->cosa;
      ficha.cantidad = f * ficha.cantidad;
      ficha.actor->DemandaNoAtendida(ficha);
    }
    informarDebajo();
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
    informarDebajo();
    InformarNivel(nivel, &TActor::DemandaAtendida);
  }
}

void Nucleo::Despachar() {
  int j = NivelMinimo;  // offer level
  int i = NivelMaximo;  // demand level
  double O = SumaDelNivel(Ofertas[static_cast<std::size_t>(j)]);
  double D = SumaDelNivel(Demandas[static_cast<std::size_t>(i)]);
  for (;;) {
    if (O > D) {
      InformarNivel(Demandas[static_cast<std::size_t>(i)], &TActor::DemandaAtendida);
      O = O - D;
      --i;
      if (i < j) {
        PartirOferta(j, O);
        for (int m = i; m >= NivelMinimo; --m) {
          InformarNivel(Demandas[static_cast<std::size_t>(m)], &TActor::DemandaNoAtendida);
        }
        return;
      }
      D = SumaDelNivel(Demandas[static_cast<std::size_t>(i)]);
    } else {
      InformarNivel(Ofertas[static_cast<std::size_t>(j)], &TActor::OfertaDespachada);
      D = D - O;
      ++j;
      if (j > i) {
        PartirDemanda(i, D);
        for (int m = j; m <= NivelMaximo; ++m) {
          InformarNivel(Ofertas[static_cast<std::size_t>(m)], &TActor::OfertaNoDespachada);
        }
        return;
      }
      O = SumaDelNivel(Ofertas[static_cast<std::size_t>(j)]);
    }
  }
}

}  // namespace albor
