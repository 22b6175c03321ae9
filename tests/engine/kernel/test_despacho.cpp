/*
 * Checks the hourly clearing from the outside. Each Caso lists actors with their fixed bids; the
 * parameterised test creates them in that order on a fresh running Nucleo, calls DespachoHorario
 * once and compares the ordered outcome calls the actors noted. The RecogerFichas tests then look
 * at the collected tokens themselves. They cover a level carried over from the previous bid, a
 * level outside 1..10, tokens replaced from hour to hour, and levels that move when actors are
 * added between hours.
 */
#include <gtest/gtest.h>

#include "ayudas.h"

namespace albor {
namespace {

using pruebas::ActorQueAnota;
using pruebas::NucleoEnCorrida;

// A row of -1 amounts leaves the actor with no bid at all. The level fields are read only when
// their amount is zero or more.
struct Puja {
  const char* actor;
  double oferta;  // negative: none
  int nivelOferta;
  double demanda;  // negative: none
  int nivelDemanda;
};

struct Caso {
  const char* pregunta;
  std::vector<Puja> pujas;  // actors in order of creation
  std::vector<std::string> informes;
};

// Lets gtest print the case's question when a case fails, rather than the struct's bytes.
void PrintTo(const Caso& caso, std::ostream* os) { *os << caso.pregunta; }

class Despacho : public ::testing::TestWithParam<Caso> {};

TEST_P(Despacho, InformaCadaFichaEnElOrdenDelAlgoritmo) {
  const Caso& caso = GetParam();
  auto n = NucleoEnCorrida();
  std::vector<std::string> informes;
  std::vector<std::unique_ptr<ActorQueAnota>> actores;
  // Actors are created in list order, so the registry holds them newest first, and the newest
  // posts its tokens first.
  for (const Puja& p : caso.pujas) {
    actores.push_back(std::make_unique<ActorQueAnota>(*n, p.actor, informes));
    // Only a negative amount means no bid, so an amount of 0 is still fixed and posted.
    if (p.oferta >= 0) actores.back()->FijarOferta(p.oferta, p.nivelOferta);
    if (p.demanda >= 0) actores.back()->FijarDemanda(p.demanda, p.nivelDemanda);
  }
  // DespachoHorario is called without AvanzarHora, so no hourly being callbacks run, only the
  // token collection and the clearing.
  n->DespachoHorario();
  EXPECT_EQ(informes, caso.informes) << caso.pregunta;
}

// Worked traces: in "P > L" the panel offers 10 and the load takes 4, so the panel gets 10 - 4 = 6
// undispatched and 4 dispatched. With two demands of 30 and 10 against 20 supplied, 20 of 40 is
// unserved, so f = 0.5 gives 15 and 5 unserved and 15 and 5 served. The name generator yields
// caso0, caso1 and so on, because gtest names cannot hold the questions' blanks.
INSTANTIATE_TEST_SUITE_P(
    Ejemplos, Despacho,
    ::testing::Values(
        Caso{"sin pujas no hay informes", {{"a", -1, 1, -1, 1}}, {}},
        Caso{"solo una demanda: nadie la atiende",
             {{"carga", -1, 1, 7, 8}},
             {"carga DemandaNoAtendida 7"}},
        Caso{"P > L",
             {{"panel", 10, 1, -1, 1}, {"carga", -1, 1, 4, 8}},
             {"carga DemandaAtendida 4", "panel OfertaNoDespachada 6", "panel OfertaDespachada 4"}},
        Caso{"P < L",
             {{"panel", 4, 1, -1, 1}, {"carga", -1, 1, 10, 8}},
             {"panel OfertaDespachada 4", "carga DemandaNoAtendida 6", "carga DemandaAtendida 4"}},
        Caso{"P = L: la carga recibe un no atendido de 0",
             {{"panel", 5, 1, -1, 1}, {"carga", -1, 1, 5, 8}},
             {"panel OfertaDespachada 5", "carga DemandaNoAtendida 0", "carga DemandaAtendida 5"}},
        Caso{"oferta en 7 y demanda en 3 nunca se encuentran",
             {{"bateria", 6, 7, 9, 3}},
             {"bateria OfertaNoDespachada 6", "bateria OfertaDespachada 0",
              "bateria DemandaNoAtendida 9"}},
        Caso{"dos demandas de 30 y 10 con 20 sin atender: f = 0.5",
             {{"panel", 20, 1, -1, 1}, {"d30", -1, 1, 30, 5}, {"d10", -1, 1, 10, 5}},
             // The newest actor bids first, so its token ends up second in the level.
             {"panel OfertaDespachada 20", "d30 DemandaNoAtendida 15", "d10 DemandaNoAtendida 5",
              "d30 DemandaAtendida 15", "d10 DemandaAtendida 5"}},
        Caso{"una hora completa del sistema",
             {{"panel", 5, 1, -1, 1}, {"carga", -1, 1, 3, 8}, {"bateria", 2, 7, 4, 3}},
             {"carga DemandaAtendida 3", "panel OfertaDespachada 5", "bateria DemandaNoAtendida 2",
              "bateria DemandaAtendida 2", "bateria OfertaNoDespachada 2"}}),
    [](const ::testing::TestParamInfo<Caso>& info) { return "caso" + std::to_string(info.index); });

// SinNivel fills in amount and actor but leaves nivel untouched. Its demand therefore lands on
// level 6, the level the newer actor "otro" wrote into the token just before.
TEST(RecogerFichas, SinFijarNivelHeredaElDeLaPujaAnterior) {
  auto n = NucleoEnCorrida();
  std::vector<std::string> informes;
  class SinNivel : public TActor {
   public:
    using TActor::TActor;
    bool Demandar(TFicha& f) override {
      f.cantidad = 1;
      f.actor = this;
      return true;
    }
  } sinNivel(*n, "sinNivel");
  ActorQueAnota otro(*n, "otro", informes);  // newer: bids first
  otro.FijarOferta(2, 6);
  n->RecogerFichas();
  EXPECT_EQ(n->Demandas(6).NElementos(), 1);
  EXPECT_EQ(n->Ofertas(6).NElementos(), 1);
}

// Level 11 is one past the top of 1..10. The Rango error names both the level and the actor that
// posted it.
TEST(RecogerFichas, NivelFueraDeRangoEsError) {
  auto n = NucleoEnCorrida();
  std::vector<std::string> informes;
  ActorQueAnota a(*n, "a", informes);
  a.FijarOferta(1, 11);
  try {
    n->RecogerFichas();
    FAIL();
  } catch (const ErrorAlbor& e) {
    EXPECT_EQ(e.Clase(), ClaseDeError::Rango);
    EXPECT_STREQ(e.what(), "RecogerFichas: ficha de nivel 11 fuera de rango 1..10 (actor 'a')");
  }
}

// The actor offers 3 at level 2 and demands 1 at level 9, so each hour it serves itself 1. After
// three hours each level still holds one token, the last dispatched offer is 1 and the totals are
// 3 x 1 = 3.
TEST(RecogerFichas, LasFichasDeUnaHoraSeReemplazanEnLaSiguiente) {
  auto n = NucleoEnCorrida();
  std::vector<std::string> informes;
  ActorQueAnota a(*n, "a", informes);
  a.FijarOferta(3, 2);
  a.FijarDemanda(1, 9);
  for (int hora = 0; hora < 3; ++hora) n->DespachoHorario();
  EXPECT_EQ(n->Ofertas(2).NElementos(), 1);
  EXPECT_EQ(n->Demandas(9).NElementos(), 1);
  EXPECT_DOUBLE_EQ(a.ultOfertaDespachada, 1.0);
  EXPECT_DOUBLE_EQ(a.TotalOfertaDespachada(2), 3.0);
  EXPECT_EQ(a.TotalDemandaAtendida(9), 3.0);
}

// The tokens of a level are kept in place in slices as long as the registry;
// actors created between hours make the slices move, and the hour after
// must still hold and report every token, newest first.
TEST(RecogerFichas, ActoresNuevosEntreHorasReubicanLosNiveles) {
  auto n = NucleoEnCorrida();
  std::vector<std::string> informes;
  ActorQueAnota panel(*n, "panel", informes);
  panel.FijarOferta(9, 1);
  // The first hour sizes the levels for a registry of one actor.
  n->DespachoHorario();
  ASSERT_EQ(n->Ofertas(1).NElementos(), 1);
  // Two new actors grow the registry between hours, which moves the level slices before the next
  // collection.
  ActorQueAnota a(*n, "a", informes);
  ActorQueAnota b(*n, "b", informes);
  a.FijarDemanda(2, 4);
  b.FijarDemanda(3, 4);
  informes.clear();
  n->DespachoHorario();
  ASSERT_EQ(n->Demandas(4).NElementos(), 2);
  EXPECT_EQ(n->Demandas(4)[0].actor, &a);  // b is newer: it bid first
  EXPECT_EQ(n->Demandas(4)[1].actor, &b);
  // The panel's 9 meets demands of 2 + 3 = 5, so 5 is dispatched and 9 - 5 = 4 is not.
  EXPECT_EQ(informes,
            (std::vector<std::string>{"a DemandaAtendida 2", "b DemandaAtendida 3",
                                      "panel OfertaNoDespachada 4", "panel OfertaDespachada 5"}));
  // The level holds exactly two tokens, so index 2 is past its end and throws a Rango error.
  try {
    (void)n->Demandas(4)[2];
    FAIL();
  } catch (const ErrorAlbor& e) {
    EXPECT_EQ(e.Clase(), ClaseDeError::Rango);
    EXPECT_STREQ(e.what(), "TNivelDeFichas: ficha 2 fuera de rango 0..1");
  }
}

}  // namespace
}  // namespace albor
