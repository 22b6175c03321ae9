// Small fixtures shared by the kernel tests.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "kernel/nucleo.h"
#include "kernel/seres.h"

namespace albor::pruebas {

// A Nucleo standing as at the start of a run's set-up hook: dispatchers, an
// empty registry, and the clock at 1991-12-31 23:00.
inline std::unique_ptr<Nucleo> NucleoEnCorrida() {
  auto nucleo = std::make_unique<Nucleo>();
  nucleo->CrearDespachadores();
  nucleo->ReiniciarReloj();
  nucleo->ListaDeActores = std::make_unique<TListaRef<TActor>>();
  return nucleo;
}

// A being that reacts to every boundary and notes each call.
class SerQueAnota : public TSerVivo {
 public:
  SerQueAnota(Nucleo& n, std::string nombre, std::vector<std::string>& anotaciones)
      : TSerVivo(n, std::move(nombre)), anotaciones_(anotaciones) {}
  void CadaSegundo() override { Anotar("CadaSegundo"); }
  void CadaMinuto() override { Anotar("CadaMinuto"); }
  void CadaHora() override { Anotar("CadaHora"); }
  void CadaDia() override { Anotar("CadaDia"); }
  void CadaSemana() override { Anotar("CadaSemana"); }
  void CadaMes() override { Anotar("CadaMes"); }
  void CambioEstacion() override { Anotar("CambioEstacion"); }
  void CadaAnio() override { Anotar("CadaAnio"); }
  void CambioHorario() override { Anotar("CambioHorario"); }

 private:
  void Anotar(const char* que) { anotaciones_.push_back(nombre + "." + que); }
  std::vector<std::string>& anotaciones_;
};

// An actor that posts fixed bids and notes every outcome it receives.
class ActorQueAnota : public TActor {
 public:
  ActorQueAnota(Nucleo& n, std::string nombre, std::vector<std::string>& anotaciones)
      : TActor(n, std::move(nombre)), anotaciones_(anotaciones) {}

  void FijarOferta(double cantidad, int nivel) { oferta_ = {cantidad, nivel}; }
  void FijarDemanda(double cantidad, int nivel) { demanda_ = {cantidad, nivel}; }

  bool Ofertar(TFicha& f) override { return Publicar(f, oferta_); }
  bool Demandar(TFicha& f) override { return Publicar(f, demanda_); }
  void OfertaNoDespachada(TFicha& f) override {
    TActor::OfertaNoDespachada(f);
    Anotar("OfertaNoDespachada", f);
  }
  void DemandaNoAtendida(TFicha& f) override {
    TActor::DemandaNoAtendida(f);
    Anotar("DemandaNoAtendida", f);
  }
  void DemandaAtendida(TFicha& f) override {
    TActor::DemandaAtendida(f);
    Anotar("DemandaAtendida", f);
  }
  void OfertaDespachada(TFicha& f) override {
    TActor::OfertaDespachada(f);
    Anotar("OfertaDespachada", f);
  }

 private:
  struct Puja {
    double cantidad = -1;  // negative: no bid
    int nivel = 1;
  };
  bool Publicar(TFicha& f, const Puja& puja) {
    if (puja.cantidad < 0) return TActor::Ofertar(f);
    f.cantidad = puja.cantidad;
    f.nivel = static_cast<uint8_t>(puja.nivel);
    f.actor = this;
    return true;
  }
  void Anotar(const char* que, const TFicha& f) {
    char cantidad[32];
    std::snprintf(cantidad, sizeof cantidad, "%g", f.cantidad);
    anotaciones_.push_back(nombre + " " + que + " " + cantidad);
  }

  Puja oferta_;
  Puja demanda_;
  std::vector<std::string>& anotaciones_;
};

}  // namespace albor::pruebas
