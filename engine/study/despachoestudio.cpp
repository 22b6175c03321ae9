#include "study/despachoestudio.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <typeinfo>

namespace albor {

namespace {

// The levels the actors bid at (the load's level is its own).
constexpr int NivelPaneles = TPanelSolar::NivelDeOferta;
constexpr int NivelCargaBateria = TBateria01::NivelDeCarga;
constexpr int NivelDescargaBateria = TBateria01::NivelDeDescarga;

}  // namespace

bool TDespachoDelEstudio::Aplicable() const {
  const auto& lista = nucleo_.ListaDeActores;
  if (!lista || lista->NElementos() != 3) return false;
  const auto* p = lista->primero();
  const TActor* const orden[3] = {&bateria_, &demanda_, &paneles_};
  for (const TActor* actor : orden) {
    if (p->cosa != actor) return false;
    p = p->enlace;
  }
  // Their bids and reports are called below as these very classes' own,
  // without the virtual call: a class derived from them could have others.
  if (typeid(bateria_) != typeid(TBateriaHD) || typeid(demanda_) != typeid(TDemHT) ||
      typeid(paneles_) != typeid(TPanelSolar)) {
    return false;
  }
  // One token a level on each side: the load shares no level with the
  // battery's demand.
  const int nivel = demanda_.NivelDemanda;
  return nivel >= NivelMinimo && nivel <= NivelMaximo && nivel != NivelCargaBateria;
}

void TDespachoDelEstudio::operator()() {
  if (estado_ == Estado::SinRevisar) estado_ = Aplicable() ? Estado::Propio : Estado::DelNucleo;
  if (estado_ == Estado::Propio && nucleo_.ListaDeActores &&
      nucleo_.ListaDeActores->NElementos() == 3) [[likely]] {
    Despachar();
  } else {
    estado_ = Estado::DelNucleo;
    nucleo_.DespachoHorario();
  }
}

// Nucleo::RecogerFichas and Nucleo::Despachar, step by step, over the
// study's four tokens: the panels' offer and the battery's (each posted or
// not) and the battery's and the load's demands (always posted).
void TDespachoDelEstudio::Despachar() {
  TBateriaHD& bateria = bateria_;
  TDemHT& demanda = demanda_;
  TPanelSolar& paneles = paneles_;
  const int nivelDemanda = demanda.NivelDemanda;

  // The bids, newest actor first, on one scratch token as the kernel makes
  // them.
  TFicha borrador;
  bateria.LimpiarUltimos();
  const bool hayDescarga = bateria.TBateriaHD::Ofertar(borrador);
  const double descarga = borrador.cantidad;
  bateria.TBateriaHD::Demandar(borrador);
  const double recarga = borrador.cantidad;
  demanda.LimpiarUltimos();
  demanda.TDemHT::Ofertar(borrador);
  demanda.TDemHT::Demandar(borrador);
  const double consumo = borrador.cantidad;
  paneles.LimpiarUltimos();
  const bool hayProduccion = paneles.TPanelSolar::Ofertar(borrador);
  const double produccion = borrador.cantidad;
  paneles.TPanelSolar::Demandar(borrador);

  const uint32_t ofertas =
      (hayProduccion ? 1u << NivelPaneles : 0u) | (hayDescarga ? 1u << NivelDescargaBateria : 0u);
  const uint32_t demandas = (1u << NivelCargaBateria) | (1u << nivelDemanda);
  auto hayOferta = [&](int nivel) { return (ofertas >> nivel & 1u) != 0; };
  auto hayDemanda = [&](int nivel) { return (demandas >> nivel & 1u) != 0; };
  // The posted amount of a level's token.
  auto oferta = [&](int nivel) { return nivel == NivelPaneles ? produccion : descarga; };
  auto pedido = [&](int nivel) { return nivel == NivelCargaBateria ? recarga : consumo; };
  // A level's sum as the kernel makes it: 0 plus its token, or 0.
  auto sumaOfertas = [&](int nivel) { return hayOferta(nivel) ? 0.0 + oferta(nivel) : 0.0; };
  auto sumaDemandas = [&](int nivel) { return hayDemanda(nivel) ? 0.0 + pedido(nivel) : 0.0; };

  // The reports of a level's token with the amount given.
  auto despachada = [&](int nivel, double cantidad) {
    if (nivel == NivelPaneles) {
      TFicha f(cantidad, NivelPaneles, &paneles);
      paneles.TPanelSolar::OfertaDespachada(f);
    } else {
      TFicha f(cantidad, NivelDescargaBateria, &bateria);
      bateria.TBateriaHD::OfertaDespachada(f);
    }
  };
  auto noDespachada = [&](int nivel, double cantidad) {
    if (nivel == NivelPaneles) {
      TFicha f(cantidad, NivelPaneles, &paneles);
      paneles.TPanelSolar::OfertaNoDespachada(f);
    } else {
      TFicha f(cantidad, NivelDescargaBateria, &bateria);
      bateria.TBateriaHD::OfertaNoDespachada(f);
    }
  };
  auto atendida = [&](int nivel, double cantidad) {
    if (nivel == NivelCargaBateria) {
      TFicha f(cantidad, NivelCargaBateria, &bateria);
      bateria.TBateriaHD::DemandaAtendida(f);
    } else {
      TFicha f(cantidad, static_cast<uint8_t>(nivelDemanda), &demanda);
      demanda.TDemHT::DemandaAtendida(f);
    }
  };
  auto noAtendida = [&](int nivel, double cantidad) {
    if (nivel == NivelCargaBateria) {
      TFicha f(cantidad, NivelCargaBateria, &bateria);
      bateria.TBateriaHD::DemandaNoAtendida(f);
    } else {
      TFicha f(cantidad, static_cast<uint8_t>(nivelDemanda), &demanda);
      demanda.TDemHT::DemandaNoAtendida(f);
    }
  };
  // Levels desde..10 upward, desde..1 downward, with their posted amounts.
  auto noDespachadasDesde = [&](int desde) {
    if (desde > NivelMaximo) return;
    for (uint32_t bits = ofertas & ~((1u << desde) - 1); bits != 0; bits &= bits - 1) {
      const int nivel = std::countr_zero(bits);
      noDespachada(nivel, oferta(nivel));
    }
  };
  auto noAtendidasDesde = [&](int desde) {
    if (desde < NivelMinimo) return;
    for (uint32_t bits = demandas & ((2u << desde) - 1); bits != 0;) {
      const int nivel = 31 - std::countl_zero(bits);
      noAtendida(nivel, pedido(nivel));
      bits &= ~(1u << nivel);
    }
  };

  auto partirOferta = [&](int k, double resto) {
    const bool hay = hayOferta(k);
    double cantidad = hay ? oferta(k) : 0.0;
    if (std::fabs(resto) > EpsilonMaquina) {
      const double f = resto / sumaOfertas(k);
      if (hay) {
        cantidad = f * cantidad;
        noDespachada(k, cantidad);
      }
      noDespachadasDesde(k + 1);
      const double g = (1 - f) / f;
      if (hay) despachada(k, cantidad * g);
    } else {
      noDespachadasDesde(k + 1);
      if (hay) despachada(k, cantidad);
    }
  };
  auto partirDemanda = [&](int k, double resto) {
    const bool hay = hayDemanda(k);
    double cantidad = hay ? pedido(k) : 0.0;
    const double suma = sumaDemandas(k);
    const double f = std::fabs(suma) > EpsilonMaquina ? resto / suma : 0.0;
    if (std::fabs(f) > EpsilonMaquina) {
      if (hay) {
        cantidad = f * cantidad;
        noAtendida(k, cantidad);
      }
      noAtendidasDesde(k - 1);
      const double g = (1 - f) / f;
      if (hay) atendida(k, cantidad * g);
    } else {
      if (hay) noAtendida(k, f * cantidad);
      noAtendidasDesde(k - 1);
      if (hay) atendida(k, cantidad);
    }
  };

  // The crossing, offers from level 1 up and demands from level 10 down.
  int j = NivelMinimo;
  int i = NivelMaximo;
  double O = sumaOfertas(j);
  double D = sumaDemandas(i);
  for (;;) {
    if (O > D) {
      if (hayDemanda(i)) atendida(i, pedido(i));
      O = O - D;
      --i;
      if (const uint32_t entre = demandas & ((2u << i) - 1) & ~((1u << j) - 1)) {
        i = 31 - std::countl_zero(entre);
      } else {
        i = j - 1;
      }
      if (i < j) {
        partirOferta(j, O);
        noAtendidasDesde(i);
        return;
      }
      D = sumaDemandas(i);
    } else {
      if (hayOferta(j)) despachada(j, oferta(j));
      D = D - O;
      ++j;
      if (D >= 0 && j <= i) {
        const uint32_t entre = ofertas & ((2u << i) - 1) & ~((1u << j) - 1);
        j = entre != 0 ? std::countr_zero(entre) : i + 1;
      }
      if (j > i) {
        partirDemanda(i, D);
        noDespachadasDesde(j);
        return;
      }
      O = sumaOfertas(j);
    }
  }
}

}  // namespace albor
