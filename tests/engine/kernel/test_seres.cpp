/*
 * Checks how living beings and actors attach to a running Nucleo. This covers which dispatchers
 * keep a being after they fire, leaving every dispatcher on destruction, and refusing construction
 * outside a run. It also covers the actor registry order, the per-level totals and last outcomes
 * and their two separate clearings, level range errors, and destroying an actor that was already
 * taken off the registry.
 */
#include "kernel/seres.h"

#include <gtest/gtest.h>

#include "ayudas.h"
#include "comun/errores.h"

namespace albor {
namespace {

using pruebas::NucleoEnCorrida;

// A being that overrides only CadaDia stays listed where its handler exists. The test also expects
// it to stay where the dispatcher has not fired yet. It leaves the hour, month, year and day/night
// dispatchers, because those fire in these 73 steps and it has no handler for them.
TEST(SerVivo, ElQueSoloAtiendeElDiaQuedaSoloEnEseDespachador) {
  auto n = NucleoEnCorrida();
  class SoloDia : public TSerVivo {
   public:
    using TSerVivo::TSerVivo;
    void CadaDia() override { ++dias; }
    int dias = 0;
  } ser(*n, "dia");
  // Step 1 reaches 1992-01-01 00:00, and steps 25, 49 and 73 reach the next three midnights.
  for (int k = 0; k < 3 * 24 + 1; ++k) n->AvanzarHora();  // 4 midnights
  EXPECT_EQ(ser.dias, 4);
  for (int k = 0; k < NPeriodos; ++k) {
    const auto periodo = static_cast<Periodo>(k);
    const bool suscrito = n->Despachador(periodo)->seres.Buscar(&ser) != nullptr;
    // Second and minute never fire here, so the being is still listed there.
    const bool esperado = periodo == Periodo::CadaDia || periodo == Periodo::CadaSegundo ||
                          periodo == Periodo::CadaMinuto || periodo == Periodo::CadaSemana ||
                          periodo == Periodo::CambioEstacion;
    EXPECT_EQ(suscrito, esperado) << k;
  }
}

// A plain TSerVivo overrides nothing. Its destructor still leaves every dispatcher, so all of them
// end up empty.
TEST(SerVivo, AlDestruirseDejaTodosLosDespachadores) {
  auto n = NucleoEnCorrida();
  { TSerVivo ser(*n, "breve"); }
  for (int k = 0; k < NPeriodos; ++k)
    EXPECT_EQ(n->Despachador(static_cast<Periodo>(k))->seres.NElementos(), 0);
}

// A bare Nucleo has no dispatchers yet, so creating a being throws.
TEST(SerVivo, FueraDeUnaCorridaNoSePuedeCrear) {
  Nucleo n;
  EXPECT_ERROR_ALBOR(
      "ERROR: no se puede crear 'x': los seres vivos se crean solo durante una simulación",
      TSerVivo(n, "x"));
}

TEST(Actor, ElRegistroVaDelMasNuevoAlMasViejo) {
  auto n = NucleoEnCorrida();
  TActor a(*n, "a");
  TActor b(*n, "b");
  TActor c(*n, "c");
  std::string orden;
  for (auto* p = n->ListaDeActores->primero(); p != nullptr; p = p->enlace)
    orden += p->cosa->nombre;
  EXPECT_EQ(orden, "cba");
}

// Totals add the amounts per level: two unserved demands of 7 at level 3 make 14.
// LimpiarAcumulados zeroes only the totals, and LimpiarUltimos zeroes only the last values.
TEST(Actor, TotalesPorNivelYSusLimpiezas) {
  auto n = NucleoEnCorrida();
  TActor a(*n, "a");
  TFicha f(7.0, 3, &a);
  a.DemandaNoAtendida(f);
  a.DemandaNoAtendida(f);
  f.nivel = 10;
  a.OfertaDespachada(f);
  EXPECT_EQ(a.TotalDemandaNoAtendida(3), 14.0);
  EXPECT_EQ(a.TotalOfertaDespachada(10), 7.0);
  EXPECT_EQ(a.TotalOfertaNoDespachada(3), 0.0);
  EXPECT_EQ(a.ultDemandaNoAtendida, 7.0);

  a.LimpiarAcumulados();
  EXPECT_EQ(a.TotalDemandaNoAtendida(3), 0.0);
  EXPECT_EQ(a.ultDemandaNoAtendida, 7.0);  // the last outcomes stay
  a.DemandaAtendida(f);
  a.LimpiarUltimos();
  EXPECT_EQ(a.ultDemandaAtendida, 0.0);
  EXPECT_EQ(a.TotalDemandaAtendida(10), 7.0);  // the totals stay
}

// Levels 0 and 11 are just outside 1..10, and every total getter rejects them with a Rango error
// that names the getter.
TEST(Actor, NivelFueraDeRangoEnLosTotales) {
  auto n = NucleoEnCorrida();
  const TActor a(*n, "a");
  for (int nivel : {0, 11}) {
    try {
      a.TotalDemandaNoAtendida(nivel);
      FAIL();
    } catch (const ErrorAlbor& e) {
      EXPECT_EQ(e.Clase(), ClaseDeError::Rango);
    }
    EXPECT_ERROR_ALBOR(
        "TotalOfertaNoDespachada: nivel " + std::to_string(nivel) + " fuera de rango 1..10",
        a.TotalOfertaNoDespachada(nivel));
    EXPECT_ERROR_ALBOR(
        "TotalOfertaDespachada: nivel " + std::to_string(nivel) + " fuera de rango 1..10",
        a.TotalOfertaDespachada(nivel));
    EXPECT_ERROR_ALBOR(
        "TotalDemandaAtendida: nivel " + std::to_string(nivel) + " fuera de rango 1..10",
        a.TotalDemandaAtendida(nivel));
  }
}

// Taking the actor off the registry does not free it, because the registry is a TListaRef. Its
// later destruction then only has to leave the dispatchers.
TEST(Actor, FueraDelRegistroSoloSeDesuscribe) {
  auto n = NucleoEnCorrida();
  auto a = std::make_unique<TActor>(*n, "a");
  auto* p = n->ListaDeActores->Buscar(a.get());
  n->ListaDeActores->Extraer(p);
  a.reset();
  EXPECT_EQ(n->ListaDeActores->NElementos(), 0);
  EXPECT_EQ(n->Despachador(Periodo::CadaHora)->seres.NElementos(), 0);
}

// With no registry, construction throws. The hourly dispatcher is also left empty, so the failed
// actor does not stay subscribed there.
TEST(Actor, SinRegistroNoSePuedeCrear) {
  auto n = NucleoEnCorrida();
  n->ListaDeActores.reset();
  EXPECT_ERROR_ALBOR(
      "ERROR: no se puede crear 'x': los actores se crean solo durante una simulación",
      TActor(*n, "x"));
  EXPECT_EQ(n->Despachador(Periodo::CadaHora)->seres.NElementos(), 0);
}

}  // namespace
}  // namespace albor
