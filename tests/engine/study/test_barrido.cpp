#include "study/barrido.h"
#include "study/cifrasresultado.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "comun/errores.h"
#include "comun/hijos.h"
#include "numeric/errores.h"
#include "study/validacion.h"

namespace albor {
namespace {

namespace fs = std::filesystem;

class Captura : public TObservadorEstudio {
 public:
  void Resultados(const TResultadoEstudio& r) override { resultado = r; }
  void Error(const ErrorAlbor& e) override { error = e.Informe(); }
  TResultadoEstudio resultado;
  std::string error;
};

std::vector<fs::path> CarpetasDeBorrador() {
  std::vector<fs::path> carpetas;
  const std::string prefijo = "albor-barrido-" + std::to_string(::getpid()) + "-";
  for (const auto& entrada : fs::directory_iterator(fs::temp_directory_path())) {
    if (entrada.path().filename().string().rfind(prefijo, 0) == 0)
      carpetas.push_back(entrada.path());
  }
  return carpetas;
}

class Barrido : public ::testing::Test {
 protected:
  void SetUp() override {
    carpeta = fs::temp_directory_path() /
              ("albor-prueba-barrido-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(carpeta);
    fs::create_directories(carpeta);
  }
  void TearDown() override { fs::remove_all(carpeta); }

  // The scenario run alone, in a fresh environment, as albor-cli ejecutar does.
  TResultadoEstudio Solo(const Escenario& e) const {
    TEntornoAlbor entorno(ALBOR_DATOS, carpeta);
    Captura c;
    EXPECT_EQ(EjecutarEstudio(entorno, e, carpeta, c), TFinDeEstudio::Completo) << c.error;
    return c.resultado;
  }

  fs::path carpeta;
};

// The question: does a member of a sweep, on whichever worker and after
// whichever earlier cases in the same environment, give exactly the record
// of its scenario run alone? Two panel counts by two capacities, 6 years,
// once with each sun source.
TEST_F(Barrido, CadaMiembroIgualAlEstudioSolo) {
  for (const bool cegh : {false, true}) {
    Escenario base;
    base.FijarAniosASimular(6);
    base.UsarModeloCEGH = cegh;
    const TPlanBarrido plan(base, {{"NPaneles", 1, 2, 1}, {"Capacidad", 100, 200, 100}});
    ASSERT_EQ(plan.Casos(), 4u);
    std::vector<TResultadoEstudio> solos;
    for (std::size_t i = 0; i < plan.Casos(); ++i) solos.push_back(Solo(plan.Miembro(i)));
    for (const unsigned hilos : {1u, 2u}) {
      TOpcionesBarrido opciones;
      opciones.CarpetaDatos = ALBOR_DATOS;
      opciones.Hilos = hilos;
      std::vector<std::size_t> avances;
      opciones.Progreso = [&](std::size_t hechos, std::size_t total) {
        EXPECT_EQ(total, 4u);
        avances.push_back(hechos);
      };
      const TResultadoBarrido barrido = EjecutarBarrido(plan, opciones);
      ASSERT_FALSE(barrido.Cancelado);
      EXPECT_EQ(barrido.Hilos, hilos);
      EXPECT_EQ(avances, (std::vector<std::size_t>{1, 2, 3, 4}));
      ASSERT_EQ(barrido.Resultados.size(), 4u);
      for (std::size_t i = 0; i < plan.Casos(); ++i) {
        EXPECT_EQ(barrido.Resultados[i], solos[i])
            << plan.DescribirCaso(i) << (cegh ? " CEGH" : "") << ", " << hilos << " hilos";
      }
    }
  }
  // The cases differ, so the comparison above compares something.
  EXPECT_NE(
      Solo(TPlanBarrido(Escenario(), {{"NPaneles", 1, 2, 1}}).Miembro(0)).DiasDeficitEsperados,
      Solo(TPlanBarrido(Escenario(), {{"NPaneles", 1, 2, 1}}).Miembro(1)).DiasDeficitEsperados);
}

TEST_F(Barrido, NoDejaArchivos) {
  Escenario base;
  base.FijarAniosASimular(2);
  const TPlanBarrido plan(base, {{"NPaneles", 1, 3, 1}});
  TOpcionesBarrido opciones;
  opciones.CarpetaDatos = ALBOR_DATOS;
  const auto actual = fs::current_path();
  fs::current_path(carpeta);
  const TResultadoBarrido barrido = EjecutarBarrido(plan, opciones);
  fs::current_path(actual);
  EXPECT_EQ(barrido.Resultados.size(), 3u);
  EXPECT_TRUE(fs::is_empty(carpeta)) << "nothing in the working folder";
  EXPECT_TRUE(CarpetasDeBorrador().empty()) << "the scratch folder is gone";
}

TEST_F(Barrido, CancelarDetieneEnMenosDeUnSegundo) {
  Escenario base;
  base.FijarAniosASimular(AniosMaximos);
  const TPlanBarrido plan(base, {{"NPaneles", 1, 4, 1}});
  std::atomic<bool> cancelar{false};
  TOpcionesBarrido opciones;
  opciones.CarpetaDatos = ALBOR_DATOS;
  opciones.Hilos = 2;
  opciones.Parada = &cancelar;
  std::chrono::steady_clock::time_point pedido;
  std::jthread interruptor([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    pedido = std::chrono::steady_clock::now();
    cancelar.store(true);
  });
  const TResultadoBarrido barrido = EjecutarBarrido(plan, opciones);
  const auto fin = std::chrono::steady_clock::now();
  interruptor.join();
  EXPECT_TRUE(barrido.Cancelado);
  EXPECT_TRUE(barrido.Resultados.empty());
  EXPECT_LT(std::chrono::duration<double>(fin - pedido).count(),
            albor::pruebas::SegundosParaDetenerse);
  EXPECT_TRUE(CarpetasDeBorrador().empty());
}

TEST_F(Barrido, UnCasoFallidoQuedaComoFilaYLosDemasSiguen) {
  // Each case builds its CEGH sun source from the model file: once the first
  // case is done the file goes, so the later cases fail, each on its own,
  // while the first one's record must be kept.
  const fs::path datos = carpeta / "datos";
  fs::create_directories(datos);
  for (const auto& entrada : fs::directory_iterator(ALBOR_DATOS))
    fs::copy(entrada.path(), datos / entrada.path().filename());
  Escenario base;
  base.FijarAniosASimular(3);
  base.UsarModeloCEGH = true;
  const TPlanBarrido plan(base, {{"NPaneles", 1, 3, 1}});
  TOpcionesBarrido opciones;
  opciones.CarpetaDatos = datos;
  opciones.Hilos = 1;
  std::atomic<bool> parada{false};
  opciones.Parada = &parada;
  opciones.Progreso = [&datos](std::size_t hechos, std::size_t) {
    if (hechos == 1) fs::remove(datos / "ModeloKT.txt");
  };
  const TResultadoBarrido r = EjecutarBarrido(plan, opciones);
  ASSERT_FALSE(r.Cancelado);
  EXPECT_FALSE(parada.load()) << "a failed case must not raise the user's stop flag";
  const TTablaBarrido& t = r.Tabla;
  ASSERT_EQ(t.Filas, 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const bool debeFallar = i >= 1;
    EXPECT_EQ(t.Errores[i].empty(), !debeFallar) << i << ": " << t.Errores[i];
    EXPECT_EQ(t.Columna("AniosCompletos").Valores[i].has_value(), !debeFallar) << i;
  }
  EXPECT_EQ(r.Resultados[0].DiasDeficitEsperados, Solo(plan.Miembro(0)).DiasDeficitEsperados);
  EXPECT_FALSE(t.Cumple[1]);
  EXPECT_NE(t.Errores[1].find("ModeloKT"), std::string::npos) << t.Errores[1];

  const std::string csv = TextoCsvBarrido(t);
  const std::string cabecera = csv.substr(0, csv.find('\n'));
  EXPECT_EQ(cabecera.substr(cabecera.size() - 6), ",Error") << cabecera;
  // The failed row: its varied value, empty figures, "error" in the
  // verdict's column, the figures after it empty, and the reason quoted;
  // the good row ends with an empty reason.
  // The figures' columns after the verdict's, the Error column left out.
  std::size_t trasElVeredicto = 0;
  for (std::size_t k = cabecera.find("Veredicto");
       (k = cabecera.find(',', k + 1)) != std::string::npos;) {
    ++trasElVeredicto;
  }
  --trasElVeredicto;
  const std::string fallida = "\n2" + std::string(17, ',') + "error" +
                              std::string(trasElVeredicto + 1, ',') + "\"" + t.Errores[1] + "\"\n";
  EXPECT_NE(csv.find(fallida), std::string::npos) << csv;
  const std::size_t finDeLaFila1 = csv.find('\n', csv.find('\n') + 1);
  EXPECT_EQ(csv[finDeLaFila1 - 1], ',') << csv;
  EXPECT_EQ(TextoDeCasosFallidos(plan, t),
            "Fallaron 2 casos: NPaneles=2: " + t.Errores[1] + "; NPaneles=3: " + t.Errores[2]);
  EXPECT_TRUE(CarpetasDeBorrador().empty());
}

// A scenario at every physical bound passes the checks and gives finite
// figures, with no panels and with the most: a value the checks let through
// cannot make a study's results infinite.
TEST_F(Barrido, EnLosTopesFisicosLosResultadosSonFinitos) {
  Escenario base;
  base.FijarAniosASimular(2);
  base.PotenciaPicoPorPanel = 1e5;
  base.Capacidad = 1e7;
  base.Tension = 2000;
  for (double& w : base.CurvaDeCarga) w = 1e7;
  const TPlanBarrido plan(base, {{"NPaneles", 0, 1e6, 1e6}});
  TOpcionesBarrido opciones;
  opciones.CarpetaDatos = ALBOR_DATOS;
  opciones.Hilos = 1;
  const TResultadoBarrido r = EjecutarBarrido(plan, opciones);
  ASSERT_EQ(r.Tabla.Filas, 2u);
  EXPECT_FALSE(r.Tabla.HayFallidos()) << TextoDeCasosFallidos(plan, r.Tabla);
  for (const TColumnaBarrido& c : r.Tabla.Columnas) {
    for (const std::optional<double>& x : c.Valores) {
      EXPECT_TRUE(!x || std::isfinite(*x)) << c.Clave;
    }
  }
}

TEST(ValoresDeVariable, SobreLaGrillaDecimal) {
  struct Caso {
    const char* campo;
    double desde, hasta, paso;
    std::vector<double> valores;
  };
  const Caso casos[] = {
      {"Capacidad", 50, 500, 50, {50, 100, 150, 200, 250, 300, 350, 400, 450, 500}},
      {"NPaneles", 1, 1, 1, {1}},
      // 0.1 + 2 * 0.1 is 0.30000000000000004 in doubles; the grid gives 0.3.
      {"ProfundidadPermitida", 0.1, 0.5, 0.1, {0.1, 0.2, 0.3, 0.4, 0.5}},
      // Hasta off the grid is not reached.
      {"Angulo", 0, 1, 0.3, {0, 0.3, 0.6, 0.9}},
      {"Longitud", 53.5, 58.5, 2.5, {53.5, 56, 58.5}},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(ValoresDeVariable({c.campo, c.desde, c.hasta, c.paso}), c.valores) << c.campo;
  }
}

TEST(PlanBarrido, CasosConLaPrimeraVariableAfuera) {
  const TPlanBarrido plan(Escenario(), {{"NPaneles", 1, 2, 1}, {"Capacidad", 100, 300, 100}});
  const std::vector<std::vector<double>> esperados = {{1, 100}, {1, 200}, {1, 300},
                                                      {2, 100}, {2, 200}, {2, 300}};
  ASSERT_EQ(plan.Casos(), esperados.size());
  for (std::size_t i = 0; i < plan.Casos(); ++i) EXPECT_EQ(plan.ValoresDelCaso(i), esperados[i]);
  const Escenario quinto = plan.Miembro(4);
  EXPECT_EQ(quinto.NPaneles, 2);
  EXPECT_EQ(quinto.Capacidad, 200);
  EXPECT_EQ(plan.DescribirCaso(4), "NPaneles=2, Capacidad=200");

  const TPlanBarrido tabla(Escenario(), {{"CurvaDeCarga[7]", 0, 20, 10}});
  EXPECT_EQ(tabla.Miembro(2).CurvaDeCarga[7], 20);
  EXPECT_EQ(tabla.Miembro(2).CurvaDeCarga[8], Escenario().CurvaDeCarga[8]);
}

TEST(PlanBarrido, RangosInvalidosSeRechazan) {
  struct Caso {
    std::vector<TVariableBarrido> variables;
    std::string mensaje;
  };
  const Caso casos[] = {
      {{}, "Un barrido varía de 1 a 3 campos del escenario, no 0"},
      {{{"NPaneles", 1, 2, 1}, {"Capacidad", 1, 2, 1}, {"Tension", 1, 2, 1}, {"Angulo", 1, 2, 1}},
       "Un barrido varía de 1 a 3 campos del escenario, no 4"},
      {{{"Paneles", 1, 2, 1}}, "El escenario no tiene ningún campo llamado «Paneles»"},
      {{{"CurvaDeCarga[24]", 1, 2, 1}},
       "El escenario no tiene ningún campo llamado «CurvaDeCarga[24]»"},
      {{{"NPaneles", 5, 2, 1}}, "NPaneles: DESDE (5) es mayor que HASTA (2)"},
      {{{"NPaneles", 1, 2, 0}}, "NPaneles: el paso debe ser mayor que 0 (PASO = 0)"},
      {{{"Capacidad", 1, 2, -1}}, "Capacidad: el paso debe ser mayor que 0 (PASO = -1)"},
      {{{"NPaneles", 1, 2, 0.5}}, "NPaneles es un número entero: no puede valer 1.5"},
      {{{"UsarModeloCEGH", 0, 1, 1}},
       "UsarModeloCEGH no se puede variar: es un interruptor (elige el modelo del sol)"},
      {{{"UnAnguloPorMes", 0, 1, 1}},
       "UnAnguloPorMes no se puede variar: es un interruptor (0: un solo ángulo; otro valor: un "
       "ángulo por mes)"},
      // The base scenario has one tilt for the year: the monthly ones are
      // not used.
      {{{"AngulosMensuales[6]", 10, 20, 10}},
       "AngulosMensuales[6] no se puede variar: el estudio no lo usa, porque con UnAnguloPorMes "
       "= 0 los paneles tienen un solo ángulo (Angulo)"},
      {{{"NPaneles", 1, 2, 1}, {"NPaneles", 1, 2, 1}}, "NPaneles se varía más de una vez"},
      {{{"Capacidad", 1, 20000, 1}},
       "Capacidad: el rango da más de 10000 valores; use un paso mayor"},
      {{{"NPaneles", 1, 200, 1}, {"Capacidad", 1, 200, 1}},
       "El barrido tendría más de 10000 casos; reduzca los rangos o agrande los pasos"},
      // Every member is checked before anything runs; the first fault is named.
      {{{"NPaneles", 1, 2, 1}, {"AniosASimular", 1, 3, 1}},
       "Caso 1 de 6 (NPaneles=1, AniosASimular=1): Cantidad de años a simular = 1: debe estar "
       "entre 2 y 100000."},
  };
  for (const Caso& c : casos) {
    try {
      TPlanBarrido plan(Escenario(), c.variables);
      ADD_FAILURE() << "accepted: " << c.mensaje;
    } catch (const ErrorAlbor& e) {
      EXPECT_EQ(e.what(), c.mensaje);
      EXPECT_EQ(e.Clase(), ClaseDeError::Rango) << c.mensaje;
    }
  }
}

// The question: which case is the smallest system that meets the criterion?
TEST(SistemaMasChico, TablaDeCasos) {
  struct Caso {
    const char* pregunta;
    std::vector<std::string> campos;
    std::vector<std::vector<double>> valores;
    std::vector<bool> cumple;
    std::optional<std::size_t> elegido;
  };
  const Caso casos[] = {
      {"fewest panels first, even with a larger battery",
       {"NPaneles", "Capacidad"},
       {{2, 100}, {2, 300}, {3, 100}, {1, 300}},
       {false, true, true, true},
       3},
      {"then the smallest capacity",
       {"NPaneles", "Capacidad"},
       {{2, 300}, {2, 200}, {2, 400}},
       {true, true, true},
       1},
      {"panels first even when varied second",
       {"Capacidad", "NPaneles"},
       {{100, 3}, {500, 2}, {200, 2}},
       {true, true, true},
       2},
      {"then the other variables ascending, in their order",
       {"Tension", "NPaneles", "Angulo"},
       {{24, 2, 30}, {12, 2, 45}, {12, 2, 40}, {12, 3, 10}},
       {true, true, true, true},
       2},
      {"none meets it", {"NPaneles"}, {{1}, {2}}, {false, false}, std::nullopt},
      {"no case at all", {"NPaneles"}, {}, {}, std::nullopt},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(SistemaMasChico(c.campos, c.valores, c.cumple), c.elegido) << c.pregunta;
  }
}

TEST_F(Barrido, TablaCsv) {
  const TPlanBarrido plan(Escenario(),
                          {{"NPaneles", 1, 2, 1}, {"ProfundidadPermitida", 0.3, 0.3, 1}});
  TResultadoEstudio a;
  a.AniosCompletos = 99;
  a.DiasDeficitEsperados = 0.1;
  a.DiasDeficitNoExcedidos90 = 12.5;
  a.AniosVidaBateria = 7.25;
  a.EstimacionesDeVida = 3;
  a.EnergiaDelDiaMedio = 165;
  a.DiasDeDeficitPermitidos = 10;
  TResultadoEstudio b = a;
  b.AniosVidaBateria.reset();
  b.Cumple = true;
  b.VidaExtrapolada = true;
  const TTablaBarrido tabla = TablaDeBarrido(plan, {a, b});
  EXPECT_EQ(tabla.Cumple, (std::vector<bool>{false, true}));
  EXPECT_EQ(tabla.Elegido, 1u);
  EXPECT_EQ(tabla.Columna("AniosVidaBateria").Valores,
            (std::vector<std::optional<double>>{7.25, std::nullopt}));
  EXPECT_EQ(tabla.Columna("ProfundidadPermitida").Unidad, "p.u.");
  EXPECT_THROW(tabla.Columna("AniosVidaBateria [años]"), ErrorAlbor);
  const std::string texto = TextoCsvBarrido(tabla);
  EXPECT_EQ(
      texto,
      "NPaneles,ProfundidadPermitida [p.u.],AniosCompletos [años],"
      "DiasDeficitEsperados [días/año],DiasDeficitNoExcedidos90 [días/año],"
      "DiasDeficitNoExcedidos10 [días/año],DiasExcesoEsperados [días/año],"
      "DiasExcesoExcedidos90 [días/año],DiasExcesoExcedidos10 [días/año],"
      "AniosVidaBateria [años],VidaExtrapolada,EstimacionesDeVida,"
      "EnergiaDelDiaMedio [Wh/día],EnergiaNoServidaMedia [kWh/año],PorcentajeNoServido [%],"
      "EnergiaExcesoMedia [kWh/año],UbicacionFueraDeGrilla,DiasDeDeficitPermitidos [días/año],"
      "Veredicto,DiasConCorteEsperados [días/año],DiasConCorteNoExcedidos90 [días/año],"
      "DiasConBateriaLlenaEsperados [días/año],EstadoDeCargaMedio01 [p.u.],"
      "EstadoDeCargaMedio02 [p.u.],EstadoDeCargaMedio03 [p.u.],EstadoDeCargaMedio04 [p.u.],"
      "EstadoDeCargaMedio05 [p.u.],EstadoDeCargaMedio06 [p.u.],EstadoDeCargaMedio07 [p.u.],"
      "EstadoDeCargaMedio08 [p.u.],EstadoDeCargaMedio09 [p.u.],EstadoDeCargaMedio10 [p.u.],"
      "EstadoDeCargaMedio11 [p.u.],EstadoDeCargaMedio12 [p.u.]\n"
      "1,0.3,99,0.1,12.5,0,0,0,0,7.25,0,3,165,0,0,0,0,10,no cumple,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n"
      "2,0.3,99,0.1,12.5,0,0,0,0,,1,3,165,0,0,0,0,10,cumple,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0\n");
  EXPECT_ERROR_ALBOR("barrido.csv: 1 resultados para 2 casos", TablaDeBarrido(plan, {a}));
  EXPECT_EQ(TextoDeCasosFallidos(plan, tabla), "");
  // One failed case: only its row changes, and the reason column appears.
  const TTablaBarrido conFalla = TablaDeBarrido(plan, {a, b}, {"", "mal, \"muy\" mal"});
  EXPECT_EQ(conFalla.Elegido, std::nullopt);
  EXPECT_EQ(TextoDeCasosFallidos(plan, conFalla),
            "Falló 1 caso: NPaneles=2, ProfundidadPermitida=0.3: mal, \"muy\" mal");
  const std::string textoConFalla = TextoCsvBarrido(conFalla);
  EXPECT_EQ(textoConFalla.substr(textoConFalla.find("EstadoDeCargaMedio12")),
            "EstadoDeCargaMedio12 [p.u.],Error\n"
            "1,0.3,99,0.1,12.5,0,0,0,0,7.25,0,3,165,0,0,0,0,10,no cumple,0,0,0,0,0,0,0,0,0,0,0,0,0,"
            "0,0,\n"
            "2,0.3,,,,,,,,,,,,,,,,,error,,,,,,,,,,,,,,,,\"mal, \"\"muy\"\" mal\"\n");

  // Written beside its name and renamed: an older table is replaced whole,
  // and a folder that cannot take it keeps nothing half written.
  { std::ofstream(carpeta / "barrido.csv") << "viejo\n"; }
  EscribirCsvBarrido(carpeta, texto);
  std::ifstream f(carpeta / "barrido.csv", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), texto);
  // Named by its own name, not the provisional one it was written to.
  EXPECT_ERROR_ALBOR("Archivo no encontrado: " + (carpeta / "no-existe" / "barrido.csv").string(),
                     EscribirCsvBarrido(carpeta / "no-existe", texto));
  EXPECT_EQ(std::distance(fs::directory_iterator(carpeta), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace albor
