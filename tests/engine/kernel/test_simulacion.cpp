/*
 * Runs whole studies through Nucleo::Simular. The kernel calls ProcInicioSimulacion to set up, and
 * that hook must set SegundosPorPaso and ProcPaso and register tasks. It then calls ProcPaso once
 * per step and ProcFinDeAnio at each year change, and finally calls ProcFinSimulacion. MiniEstudio
 * wires these hooks to one load of 1 J per hour at level 8 that has no supply, so each year's
 * unserved total equals its hours. The tests cover how years are counted, unset variables, a
 * failed run followed by a good one, preparing actors only once, message processing before each
 * step, and two runs on two threads.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "ayudas.h"
#include "comun/errores.h"

namespace albor {
namespace {

// A study in miniature: the set-up hook creates one actor and registers the
// kernel's two tasks, as a real study does.
class MiniEstudio {
 public:
  // The hooks are set here, while the actor is made only in Preparar, inside the run. The end hook
  // frees the actor, and after Simular the tests find the registry and the hourly dispatcher null.
  explicit MiniEstudio(Nucleo& n) : n_(n) {
    n_.ProcInicioSimulacion = [this] { Preparar(); };
    n_.ProcFinDeAnio = [this] { totalesVistos.push_back(actor_->TotalDemandaNoAtendida(8)); };
    n_.ProcFinSimulacion = [this] {
      ++finales;
      actor_.reset();
    };
  }

  std::vector<double> totalesVistos;
  int pasos = 0;
  int finales = 0;

 private:
  // Runs as the set-up hook, when the dispatchers and registry exist, so the actor can be created
  // here. It creates a new actor on every run.
  void Preparar() {
    n_.SegundosPorPaso = 3600.0;
    n_.ProcPaso = [this] {
      ++pasos;
      n_.AvanzarHora();
    };
    actor_ = std::make_unique<pruebas::ActorQueAnota>(n_, "carga", informes_);
    actor_->FijarDemanda(1.0, 8);
    // The hourly task does the clearing and the yearly task runs TareaAnual. The year totals
    // restart each year: the third year shows 8760, not 8784 + 8760.
    n_.Despachador(Periodo::CadaHora)->AgregarTarea([this] { n_.DespachoHorario(); });
    n_.Despachador(Periodo::CadaAnio)->AgregarTarea([this] { n_.TareaAnual(); });
  }

  Nucleo& n_;
  std::vector<std::string> informes_;
  std::unique_ptr<pruebas::ActorQueAnota> actor_;
};

// The kernel's own hourly step and clearing, held as TPasoHorario and
// TDespachoHorario and called without a std::function, run the same hours
// as the lambdas above: 1992 has 366 x 24 hours of 1 J unserved.
TEST(Simular, PasoYDespachoPropiosDelNucleo) {
  // Same set-up as MiniEstudio, but with the kernel's own functors for the step and the hourly
  // clearing.
  Nucleo n;
  std::vector<std::string> informes;
  std::unique_ptr<pruebas::ActorQueAnota> actor;
  std::vector<double> totales;
  n.ProcInicioSimulacion = [&] {
    n.SegundosPorPaso = 3600.0;
    n.ProcPaso = TPasoHorario{&n};
    actor = std::make_unique<pruebas::ActorQueAnota>(n, "carga", informes);
    actor->FijarDemanda(1.0, 8);
    n.Despachador(Periodo::CadaHora)->AgregarTarea(TDespachoHorario{&n});
    n.Despachador(Periodo::CadaAnio)->AgregarTarea([&] { n.TareaAnual(); });
  };
  n.ProcFinDeAnio = [&] { totales.push_back(actor->TotalDemandaNoAtendida(8)); };
  n.ProcFinSimulacion = [&] { actor.reset(); };
  n.AniosASimular = 2;
  n.Simular();
  // The first total is 0 because the first step crosses into 1992 and closes a year with no hours.
  // The second is 366 x 24 = 8784.
  EXPECT_EQ(totales, (std::vector<double>{0.0, 8784.0}));
}

// TProcedimiento behaves like std::function: empty tests false, calling it throws
// bad_function_call, and assigning nullptr empties it again.
TEST(TProcedimiento, VacioCuentaComoNoFijadoYLlamarloEsError) {
  TProcedimiento p;
  EXPECT_FALSE(p);
  EXPECT_THROW(p(), std::bad_function_call);
  int llamadas = 0;
  p = [&] { ++llamadas; };
  ASSERT_TRUE(p);
  p();
  EXPECT_EQ(llamadas, 1);
  p = nullptr;
  EXPECT_FALSE(p);
  Nucleo n;
  EXPECT_TRUE(TProcedimiento(TPasoHorario{&n}));
}

// AniosASimular counts year changes, not calendar years. 0 years takes no steps, 1 takes only the
// first step, and 2 takes 1 + 8784 = 8785. The end hook still runs exactly once, and AnioSimulado
// ends at anios + 1.
TEST(Simular, CuentaLosAniosPorCambiosDeAnio) {
  struct Caso {
    int anios;
    int pasos;
    std::vector<double> totales;  // unserved demand seen by each year hook [J]
  };
  // The first step crosses into 1992 and closes an empty year; 1992 has
  // 366 x 24 hours of 1 J each.
  const Caso casos[] = {{0, 0, {}}, {1, 1, {0.0}}, {2, 8785, {0.0, 8784.0}}};
  for (const auto& c : casos) {
    Nucleo n;
    MiniEstudio estudio(n);
    n.AniosASimular = c.anios;
    n.Simular();
    EXPECT_EQ(estudio.pasos, c.pasos) << c.anios;
    EXPECT_EQ(estudio.totalesVistos, c.totales) << c.anios;
    EXPECT_EQ(estudio.finales, 1);
    EXPECT_EQ(n.AnioSimulado, c.anios + 1);
    EXPECT_EQ(n.ListaDeActores, nullptr);
    EXPECT_EQ(n.Despachador(Periodo::CadaHora), nullptr);
  }
}

// Each case spoils one variable. The error, with its two blanks, comes before any step is taken.
TEST(Simular, VariablesSinInicializar) {
  struct Caso {
    const char* pregunta;
    void (*estropear)(Nucleo&);
  };
  const Caso casos[] = {
      {"AniosASimular nunca fijado", [](Nucleo& n) { n.AniosASimular = -1; }},
      {"SegundosPorPaso en -1",
       [](Nucleo& n) {
         // The set-up hook is wrapped so that -1 is written after Preparar has set 3600, which
         // shows SegundosPorPaso is checked after set-up.
         auto preparar = n.ProcInicioSimulacion;
         n.ProcInicioSimulacion = [&n, preparar] {
           preparar();
           n.SegundosPorPaso = -1.0;
         };
       }},
      {"ProcFinDeAnio sin fijar", [](Nucleo& n) { n.ProcFinDeAnio = nullptr; }},
      {"ProcFinSimulacion sin fijar", [](Nucleo& n) { n.ProcFinSimulacion = nullptr; }},
  };
  for (const auto& c : casos) {
    Nucleo n;
    MiniEstudio estudio(n);
    n.AniosASimular = 1;
    c.estropear(n);
    try {
      n.Simular();
      ADD_FAILURE() << c.pregunta;
    } catch (const ErrorAlbor& e) {
      EXPECT_STREQ(e.what(), "ERROR:  Variable no inicializada") << c.pregunta;
    }
    EXPECT_EQ(estudio.pasos, 0) << c.pregunta;
  }
}

// The first run fails in its first step. The second run, with the original set-up restored, still
// sees a full 8784 for 1992, so nothing from the failed run's clock or totals carries over.
TEST(Simular, UnaCorridaQueFallaNoImpideLaSiguiente) {
  Nucleo n;
  MiniEstudio estudio(n);
  n.AniosASimular = 2;
  n.ProcPaso = nullptr;
  auto falla = [&n] { throw ErrorAlbor("falla en el paso"); };
  auto preparar = n.ProcInicioSimulacion;
  // The wrapped set-up replaces the step after Preparar has set it, so falla is the step that
  // runs.
  n.ProcInicioSimulacion = [&] {
    preparar();
    n.ProcPaso = falla;
  };
  EXPECT_ERROR_ALBOR("falla en el paso", n.Simular());
  n.ProcInicioSimulacion = preparar;
  n.Simular();
  EXPECT_EQ(estudio.totalesVistos.back(), 8784.0);
}

// PrepararSimulacion runs once for the one actor. Whatever it records is cleared afterwards, so
// the year hook reads 0 at level 2.
TEST(Simular, LaPreparacionCorreUnaVezYLimpiaLosTotales) {
  Nucleo n;
  int preparaciones = 0;
  std::unique_ptr<TActor> actor;
  class Preparable : public TActor {
   public:
    Preparable(Nucleo& n, int& cuenta) : TActor(n, "p"), cuenta_(cuenta) {}
    void PrepararSimulacion() override {
      ++cuenta_;
      TFicha f(5.0, 2, this);
      OfertaNoDespachada(f);  // cleared right after preparation
    }
    int& cuenta_;
  };
  double totalAlPrimerAnio = -1;
  n.AniosASimular = 1;
  n.ProcInicioSimulacion = [&] {
    n.SegundosPorPaso = 3600.0;
    n.ProcPaso = [&] { n.AvanzarHora(); };
    actor = std::make_unique<Preparable>(n, preparaciones);
    n.Despachador(Periodo::CadaAnio)->AgregarTarea([&] { n.TareaAnual(); });
  };
  n.ProcFinDeAnio = [&] { totalAlPrimerAnio = actor->TotalOfertaNoDespachada(2); };
  n.ProcFinSimulacion = [&] { actor.reset(); };
  n.Simular();
  EXPECT_EQ(preparaciones, 1);
  EXPECT_EQ(totalAlPrimerAnio, 0.0);
}

TEST(Simular, ProcesaMensajesAntesDeCadaPaso) {
  Nucleo n;
  MiniEstudio estudio(n);
  int mensajes = 0;
  // Called before each step, so at every call the count of messages equals the steps taken so far.
  // Two years give 8785 calls.
  n.ProcesarMensajes = [&] {
    EXPECT_EQ(mensajes, estudio.pasos);
    ++mensajes;
  };
  n.AniosASimular = 2;
  n.Simular();
  EXPECT_EQ(mensajes, 8785);
}

TEST(Simular, DosSimulacionesALaVezEnDosHilos) {
  // Each run owns its Nucleo: nothing is shared, so two runs on two threads
  // see exactly what one run alone sees.
  std::vector<double> totales[2];
  auto correr = [](std::vector<double>& totales) {
    Nucleo n;
    MiniEstudio estudio(n);
    n.AniosASimular = 3;
    n.Simular();
    totales = estudio.totalesVistos;
  };
  // std::ref is needed because std::thread copies its arguments, and the lambda takes its vector
  // by reference.
  std::thread a(correr, std::ref(totales[0]));
  std::thread b(correr, std::ref(totales[1]));
  a.join();
  b.join();
  const std::vector<double> esperado{0.0, 8784.0, 8760.0};  // empty year, 1992, 1993
  EXPECT_EQ(totales[0], esperado);
  EXPECT_EQ(totales[1], esperado);
}

}  // namespace
}  // namespace albor
