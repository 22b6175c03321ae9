#include "study/despachoestudio.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "comun/carpeta_temporal.h"
#include "solar/fuentesol.h"
#include "stochastic/fddp.h"

namespace albor {
namespace {

// A sun that gives nothing: the panels' energy is set by hand each hour.
class SolApagado : public TFuenteDeSol {
 public:
  SolApagado(Nucleo& n, ContextoSolar& solar) : TFuenteDeSol(n, "Sol", solar) {}
  double IrradiacionDiaria() const override { return 0.0; }
  double IrradiacionDeLaHora() const override { return 0.0; }
  double IrradiacionDelDia() const override { return 0.0; }
};

// The state a clearing leaves: what the hour's bids and reports touch.
struct THoraDespachada {
  std::vector<uint64_t> bits;
  std::string Texto() const {
    std::string t;
    for (uint64_t b : bits) t += std::to_string(b) + " ";
    return t;
  }
};

// The study's three actors on a run of their own, as the study creates
// them, with a fourth actor when asked.
class Mundo {
 public:
  explicit Mundo(bool cuartoActor = false) {
    nucleo.SegundosPorPaso = 3600.0;
    nucleo.CrearDespachadores();
    nucleo.ReiniciarReloj();
    nucleo.ListaDeActores = std::make_unique<TListaRef<TActor>>();
    solar.it4.IT_Init(ALBOR_DATOS, temporal.ruta());
    sol = std::make_unique<SolApagado>(nucleo, solar);
    paneles =
        std::make_unique<TPanelSolar>(nucleo, "Paneles", 0.36, *sol, 50.0, 48.0, std::nullopt);
    std::array<double, 24> curva{};
    std::array<double, 12> factores{};
    factores.fill(1.0);
    demanda = std::make_unique<TDemHT>(nucleo, "Demanda", curva, factores, 0.001, 8);
    bateria = std::make_unique<TBateriaHD>(nucleo, "Batería", 150.0, 25.0, 0.001, 20.0, 30.0, 12.0,
                                           0.3, 0.92, 0.3, 0.5, 1200.0, 200.0, 15.0);
    bateria->PrepararSimulacion();
    if (cuartoActor) cuarto = std::make_unique<TActor>(nucleo, "Otro");
    despacho = std::make_unique<TDespachoDelEstudio>(nucleo, *bateria, *demanda, *paneles);
  }
  ~Mundo() {
    despacho.reset();
    cuarto.reset();
    bateria.reset();
    demanda.reset();
    paneles.reset();
    sol.reset();
    nucleo.ListaDeActores.reset();
    nucleo.LiberarDespachadores();
  }

  // One hour from the given state, through the study's clearing or the
  // kernel's.
  THoraDespachada Hora(double carga, double produccion, double consumo, bool propio) {
    bateria->carga = carga;
    paneles->EnergiaHora = produccion;
    demanda->EnergiaHoraria.fill(consumo);
    if (propio) {
      (*despacho)();
    } else {
      nucleo.DespachoHorario();
    }
    THoraDespachada h;
    // Every NaN as one: which NaN a product of two NaNs gives (and so its
    // sign) depends on the order the compiler puts the operands in.
    auto anotar = [&h](double x) {
      h.bits.push_back(std::isnan(x) ? UINT64_MAX : std::bit_cast<uint64_t>(x));
    };
    for (double x : {bateria->carga, bateria->cargaMinDia, bateria->cargaMaxDia,
                     bateria->temperatura, paneles->EnergiaHora}) {
      anotar(x);
    }
    for (const TActor* a :
         {static_cast<const TActor*>(bateria.get()), static_cast<const TActor*>(demanda.get()),
          static_cast<const TActor*>(paneles.get())}) {
      for (double x : {a->ultDemandaNoAtendida, a->ultOfertaNoDespachada, a->ultOfertaDespachada,
                       a->ultDemandaAtendida}) {
        anotar(x);
      }
      for (int nivel = NivelMinimo; nivel <= NivelMaximo; ++nivel) {
        anotar(a->TotalDemandaNoAtendida(nivel));
        anotar(a->TotalOfertaNoDespachada(nivel));
        anotar(a->TotalOfertaDespachada(nivel));
        anotar(a->TotalDemandaAtendida(nivel));
      }
    }
    return h;
  }

  pruebas::CarpetaTemporal temporal;
  Nucleo nucleo;
  ContextoAleatorio azar;
  ContextoSolar solar{azar};
  std::unique_ptr<SolApagado> sol;
  std::unique_ptr<TPanelSolar> paneles;
  std::unique_ptr<TDemHT> demanda;
  std::unique_ptr<TBateriaHD> bateria;
  std::unique_ptr<TActor> cuarto;
  std::unique_ptr<TDespachoDelEstudio> despacho;
};

// Hour after hour from the same states, the study's clearing and the
// kernel's leave every amount, total and charge the same to the bit: on the
// edges of each branch of the crossing (nothing produced, a production just
// below and at the machine epsilon, a full bank whose demand is zero or,
// a rounding above full, negative, a bank at and below its floor, at zero
// charge, no load, production that covers the load exactly, and non-finite
// amounts), then on random hours.
TEST(DespachoDelEstudio, IgualAlDelNucleoHoraTrasHora) {
  Mundo propio, delNucleo;
  const double eps = EpsilonMaquina;
  const double llena = 150.0;
  const double piso = propio.bateria->cargaMinima;
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Caso {
    double carga, produccion, consumo;
  };
  std::vector<Caso> casos{
      {llena, 0.0, 0.0},
      {llena, 0.0, 73000.0},
      {100.0, 0.0, 73000.0},
      {100.0, 0.0, 0.0},
      {piso, 0.0, 73000.0},
      {piso - 1e-9, 0.0, 73000.0},
      {std::nextafter(piso, 200.0), 0.0, 73000.0},
      {0.0, 0.0, 73000.0},
      {-0.0, 5000.0, 0.0},
      {100.0, eps / 2, 73000.0},
      {100.0, eps, 73000.0},
      {100.0, 73000.0, 73000.0},
      {100.0, 80000.0, 73000.0},
      {100.0, 172800.0, 0.0},
      {llena, 172800.0, 73000.0},
      {std::nextafter(llena, 200.0), 172800.0, 73000.0},
      {llena + 1.0, 50000.0, 10000.0},
      {149.999, 172800.0, 10000.0},
      {60.0, 1000.0, 1e6},
      {100.0, 1e-300, 0.0},
      {100.0, inf, 73000.0},
      {100.0, 50000.0, inf},
      {100.0, nan, 73000.0},
      {100.0, 50000.0, nan},
      {nan, 50000.0, 73000.0},
  };
  std::mt19937_64 azar(7);
  std::uniform_real_distribution<double> carga(30.0, 155.0), energia(0.0, 200000.0);
  std::bernoulli_distribution noche(0.4);
  for (int k = 0; k < 20000; ++k) {
    casos.push_back({carga(azar), noche(azar) ? 0.0 : energia(azar), energia(azar) / 2});
  }
  for (const Caso& c : casos) {
    const THoraDespachada a = propio.Hora(c.carga, c.produccion, c.consumo, true);
    const THoraDespachada b = delNucleo.Hora(c.carga, c.produccion, c.consumo, false);
    ASSERT_EQ(a.bits, b.bits) << c.carga << " " << c.produccion << " " << c.consumo;
  }
  EXPECT_TRUE(propio.despacho->Propio());
}

// A run whose registry is not the study's three actors is cleared by the
// kernel's general clearing, with the same results.
TEST(DespachoDelEstudio, OtrosActoresVanAlDespachoDelNucleo) {
  Mundo propio(true), delNucleo(true);
  for (const double consumo : {0.0, 30000.0, 90000.0}) {
    const THoraDespachada a = propio.Hora(100.0, 60000.0, consumo, true);
    const THoraDespachada b = delNucleo.Hora(100.0, 60000.0, consumo, false);
    EXPECT_EQ(a.Texto(), b.Texto());
  }
  EXPECT_FALSE(propio.despacho->Propio());
}

}  // namespace
}  // namespace albor
