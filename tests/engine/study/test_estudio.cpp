#include "study/estudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>

#include "numeric/errores.h"

namespace albor {
namespace {

namespace fs = std::filesystem;

class Anotador : public TObservadorEstudio {
 public:
  void Progreso(int32_t hechos, int32_t total) override {
    posiciones.push_back(hechos);
    totales.push_back(total);
  }
  void Resultados(const TResultadoEstudio& r) override {
    resultado = r;
    ++veces;
  }
  void Error(const ErrorAlbor& e) override { errores.push_back(e.Informe()); }
  void ProcesarMensajes() override {
    ++mensajes;
    if (alProcesar) alProcesar();
  }

  std::vector<int32_t> posiciones;
  std::vector<int32_t> totales;
  TResultadoEstudio resultado;
  int veces = 0;
  long mensajes = 0;
  std::vector<std::string> errores;
  std::function<void()> alProcesar;
};

// The statistics as defined, computed here again from the yearly file's
// lines: the first line (the empty first year) is no sample.
struct TMuestrasDelArchivo {
  std::vector<double> deficit, exceso;

  static double Media(const std::vector<double>& x) {
    double s = 0;
    for (double v : x) s += v;
    return s / static_cast<double>(x.size());
  }
  static double Cuantil(std::vector<double> x, double p) {
    std::sort(x.begin(), x.end());
    const double h = static_cast<double>(x.size() - 1) * p;
    const auto lo = static_cast<std::size_t>(std::floor(h));
    const std::size_t hi = std::min(lo + 1, x.size() - 1);
    return x[lo] + (h - static_cast<double>(lo)) * (x[hi] - x[lo]);
  }
};

class Estudio : public ::testing::Test {
 protected:
  void SetUp() override {
    carpeta = fs::temp_directory_path() /
              ("albor-estudio-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(carpeta);
    fs::create_directories(carpeta);
  }
  void TearDown() override { fs::remove_all(carpeta); }

  std::vector<std::string> Lineas(const char* nombre) const {
    std::ifstream f(carpeta / nombre, std::ios::binary);
    std::vector<std::string> lineas;
    for (std::string l; std::getline(f, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      lineas.push_back(l);
    }
    return lineas;
  }

  TMuestrasDelArchivo Muestras() const {
    TMuestrasDelArchivo m;
    const auto lineas = Lineas("ddye.xlt");
    for (std::size_t i = 3; i < lineas.size(); ++i) {
      const auto tab = lineas[i].find('\t');
      m.deficit.push_back(std::stod(lineas[i].substr(0, tab)));
      m.exceso.push_back(std::stod(lineas[i].substr(tab + 1)));
    }
    return m;
  }

  TFinDeEstudio Correr(const Escenario& e, Anotador& a, const TOpcionesEstudio& o = {}) {
    TEntornoAlbor entorno(ALBOR_DATOS, carpeta);
    return EjecutarEstudio(entorno, e, carpeta, a, o);
  }

  // The files a run leaves in the folder, by name.
  std::vector<std::string> Archivos() const {
    std::vector<std::string> nombres;
    for (const auto& entrada : fs::directory_iterator(carpeta)) {
      nombres.push_back(entrada.path().filename().string());
    }
    std::sort(nombres.begin(), nombres.end());
    return nombres;
  }

  fs::path carpeta;
};

TEST_F(Estudio, UnaLineaPorAnioLaPrimeraVacia) {
  // Progress counts the years done of the total, the empty first one
  // included; the samples are the full years.
  struct Caso {
    int anios;
    std::vector<int32_t> posiciones;
  };
  const Caso casos[] = {{2, {1, 2}}, {3, {1, 2, 3}}};
  for (const auto& c : casos) {
    Escenario e;
    e.FijarAniosASimular(c.anios);
    Anotador a;
    ASSERT_EQ(Correr(e, a), TFinDeEstudio::Completo) << (a.errores.empty() ? "" : a.errores[0]);
    const auto anual = Lineas("ddye.xlt");
    ASSERT_EQ(anual.size(), 2u + c.anios) << c.anios;
    EXPECT_EQ(anual[2], " 0.00000000000000E+0000\t 0.00000000000000E+0000");
    EXPECT_EQ(a.posiciones, c.posiciones);
    EXPECT_EQ(a.totales, std::vector<int32_t>(c.posiciones.size(), c.anios));
    EXPECT_EQ(a.veces, 1);
    EXPECT_EQ(a.resultado.AniosCompletos, c.anios - 1);
  }
}

TEST_F(Estudio, MenosDeDosAniosSeRechazanAntesDeCorrer) {
  for (const int anios : {-1, 0, 1, 100001}) {
    Escenario e;
    e.FijarAniosASimular(anios);
    Anotador a;
    EXPECT_EQ(Correr(e, a), TFinDeEstudio::Fallido) << anios;
    ASSERT_EQ(a.errores.size(), 1u);
    EXPECT_EQ(a.errores[0], "ERangeError: Cantidad de años a simular = " + std::to_string(anios) +
                                ": debe estar entre 2 y 100000.");
    EXPECT_EQ(a.mensajes, 0) << "the run never started";
    EXPECT_EQ(Archivos(), std::vector<std::string>{"log.txt"}) << "no result file is touched";
  }
}

TEST_F(Estudio, DosCorridasIgualesSalvoLaFecha) {
  Escenario e;
  e.FijarAniosASimular(4);
  Anotador a, b;
  ASSERT_EQ(Correr(e, a), TFinDeEstudio::Completo);
  const auto primera = Lineas("ddye.xlt");
  ASSERT_EQ(Correr(e, b), TFinDeEstudio::Completo);
  EXPECT_EQ(Lineas("ddye.xlt"), primera);
  EXPECT_EQ(a.resultado.DiasDeficitEsperados, b.resultado.DiasDeficitEsperados);
  EXPECT_EQ(a.resultado.DiasExcesoEsperados, b.resultado.DiasExcesoEsperados);
  const auto resumen = Lineas("albor-sal2.xlt");
  ASSERT_EQ(resumen.size(), 3u);  // the header only when the file is created
  EXPECT_EQ(resumen[0].substr(0, 6), "Fecha\t");
  EXPECT_EQ(resumen[1].substr(resumen[1].find('\t')), resumen[2].substr(resumen[2].find('\t')));
  // Every step let the front end handle its messages: 1 + 366 x 24 x ... hours.
  EXPECT_EQ(a.mensajes, 1 + (366 + 365 + 365) * 24);
  // Nothing but the result files and the solar module's log is left behind.
  EXPECT_EQ(Archivos(), (std::vector<std::string>{".albor.bloqueo", "albor-sal2.xlt", "ddye.xlt",
                                                  "log.txt", "panlog.xlt"}));
}

// The headline numbers over 100 years against the same definitions applied
// to the yearly file's lines: the default scenario with 10 and with 1
// allowed day (the allowed days change only the verdict), and 4 panels.
TEST_F(Estudio, EstadisticasDeLosAniosCompletos) {
  struct Caso {
    const char* pregunta;
    int32_t paneles;
    int32_t diasPermitidos;
    bool cumple;
  };
  const Caso casos[] = {
      {"por defecto, 10 días permitidos", 1, 10, false},
      {"por defecto, 1 día permitido", 1, 1, false},
      {"por defecto, 0 días permitidos: un criterio estricto", 1, 0, false},
      {"4 paneles", 4, 10, true},
  };
  std::optional<TResultadoEstudio> porDefecto;
  for (const auto& c : casos) {
    Escenario e;
    e.NPaneles = c.paneles;
    e.DiasDeDeficitPermitidos = c.diasPermitidos;
    Anotador a;
    ASSERT_EQ(Correr(e, a), TFinDeEstudio::Completo) << c.pregunta;
    const TResultadoEstudio& r = a.resultado;
    const TMuestrasDelArchivo m = Muestras();
    ASSERT_EQ(m.deficit.size(), 99u);
    EXPECT_EQ(r.AniosCompletos, 99);
    // The file holds 15 significant digits of each sample.
    const auto cerca = [](double x) { return 1e-12 * std::max(1.0, std::abs(x)); };
    EXPECT_NEAR(r.DiasDeficitEsperados, m.Media(m.deficit), cerca(r.DiasDeficitEsperados))
        << c.pregunta;
    EXPECT_NEAR(r.DiasDeficitNoExcedidos90, m.Cuantil(m.deficit, 0.9),
                cerca(r.DiasDeficitNoExcedidos90));
    EXPECT_NEAR(r.DiasDeficitNoExcedidos10, m.Cuantil(m.deficit, 0.1),
                cerca(r.DiasDeficitNoExcedidos10));
    EXPECT_NEAR(r.DiasExcesoEsperados, m.Media(m.exceso), cerca(r.DiasExcesoEsperados));
    EXPECT_NEAR(r.DiasExcesoExcedidos90, m.Cuantil(m.exceso, 0.1), cerca(r.DiasExcesoExcedidos90));
    EXPECT_NEAR(r.DiasExcesoExcedidos10, m.Cuantil(m.exceso, 0.9), cerca(r.DiasExcesoExcedidos10));
    EXPECT_EQ(r.Cumple, c.cumple) << c.pregunta;
    EXPECT_EQ(r.Cumple, r.DiasDeficitNoExcedidos90 <= c.diasPermitidos);
    EXPECT_EQ(r.DiasDeDeficitPermitidos, c.diasPermitidos);
    // The energy figures are the same samples in kWh: days times the
    // average day's energy.
    EXPECT_NEAR(r.EnergiaNoServidaMedia, r.DiasDeficitEsperados * r.EnergiaDelDiaMedio / 1000,
                1e-9);
    EXPECT_NEAR(r.EnergiaExcesoMedia, r.DiasExcesoEsperados * r.EnergiaDelDiaMedio / 1000, 1e-9);
    EXPECT_GE(r.PorcentajeNoServido, 0.0);
    EXPECT_LE(r.PorcentajeNoServido, 100.0);
    if (c.paneles == 1) {
      if (!porDefecto) porDefecto = r;
      // The allowed days change nothing but the verdict.
      EXPECT_EQ(r.DiasDeficitEsperados, porDefecto->DiasDeficitEsperados) << c.pregunta;
      EXPECT_EQ(r.DiasDeficitNoExcedidos90, porDefecto->DiasDeficitNoExcedidos90);
      EXPECT_EQ(r.DiasExcesoEsperados, porDefecto->DiasExcesoEsperados);
      EXPECT_EQ(r.AniosVidaBateria, porDefecto->AniosVidaBateria);
    }
  }
}

// The study clears its hours with its own clearing; the kernel's general
// one must give every file and number the same to the bit, over scenarios
// that walk every branch of the crossing: a bank often empty, one often
// full with energy to spare, one allowed to empty completely, a load only
// at noon (nights with nothing asked), the ring model with a tilt a month.
TEST_F(Estudio, DespachoPropioIgualAlDelNucleo) {
  struct Caso {
    const char* pregunta;
    void (*cambiar)(Escenario&);
  };
  const Caso casos[] = {
      {"por defecto", [](Escenario&) {}},
      {"sobra energía",
       [](Escenario& e) {
         e.NPaneles = 6;
         e.Capacidad = 40.0;
       }},
      {"se vacía del todo",
       [](Escenario& e) {
         e.NPaneles = 2;
         e.ProfundidadPermitida = 1.0;
       }},
      {"carga solo al mediodía",
       [](Escenario& e) {
         e.CurvaDeCarga.fill(0.0);
         e.CurvaDeCarga[12] = 150.0;
       }},
      {"anillo, una inclinación por mes",
       [](Escenario& e) {
         e.UsarModeloCEGH = false;
         e.UnAnguloPorMes = 1;
         for (int m = 1; m <= 12; ++m) e.AngulosMensuales[m] = 20.0 + 3.0 * m;
       }},
  };
  for (const Caso& c : casos) {
    Escenario e;
    e.FijarAniosASimular(12);
    c.cambiar(e);
    TOpcionesEstudio delNucleo;
    delNucleo.DespachoDelNucleo = true;
    Anotador a, b;
    ASSERT_EQ(Correr(e, a), TFinDeEstudio::Completo) << c.pregunta;
    const auto anual = Lineas("ddye.xlt");
    const auto registro = Lineas("panlog.xlt");
    ASSERT_EQ(Correr(e, b, delNucleo), TFinDeEstudio::Completo) << c.pregunta;
    EXPECT_EQ(Lineas("ddye.xlt"), anual) << c.pregunta;
    EXPECT_EQ(Lineas("panlog.xlt"), registro) << c.pregunta;
    const auto resumen = Lineas("albor-sal2.xlt");
    ASSERT_GE(resumen.size(), 2u);
    const auto sinFecha = [](const std::string& l) { return l.substr(l.find('\t')); };
    EXPECT_EQ(sinFecha(resumen[resumen.size() - 2]), sinFecha(resumen.back())) << c.pregunta;
    const TResultadoEstudio &x = a.resultado, &y = b.resultado;
    EXPECT_EQ(x.DiasDeficitEsperados, y.DiasDeficitEsperados) << c.pregunta;
    EXPECT_EQ(x.DiasDeficitNoExcedidos90, y.DiasDeficitNoExcedidos90) << c.pregunta;
    EXPECT_EQ(x.DiasExcesoEsperados, y.DiasExcesoEsperados) << c.pregunta;
    EXPECT_EQ(x.AniosVidaBateria, y.AniosVidaBateria) << c.pregunta;
    EXPECT_EQ(x.EnergiaNoServidaMedia, y.EnergiaNoServidaMedia) << c.pregunta;
    EXPECT_EQ(x.EnergiaExcesoMedia, y.EnergiaExcesoMedia) << c.pregunta;
  }
}

TEST_F(Estudio, VidaDeLaBateria) {
  struct Caso {
    const char* pregunta;
    void (*cambiar)(Escenario&);
    bool hayVida;
    bool extrapolada;
    const char* columna14;
  };
  const Caso casos[] = {
      // Two years do not use up the wear budget: the rate seen is
      // extrapolated to the whole budget.
      {"dos años por defecto", [](Escenario&) {}, true, true, nullptr},
      // A bank that may not be discharged never moves from full charge.
      {"sin descarga permitida", [](Escenario& e) { e.ProfundidadPermitida = 0; }, false, false,
       ""},
      // A small bank wears out within the run: estimates are recorded.
      {"batería chica", [](Escenario& e) { e.Capacidad = 20; }, true, false, nullptr},
  };
  for (const auto& c : casos) {
    Escenario e;
    e.FijarAniosASimular(c.extrapolada ? 2 : 12);
    c.cambiar(e);
    Anotador a;
    ASSERT_EQ(Correr(e, a), TFinDeEstudio::Completo) << c.pregunta;
    const TResultadoEstudio& r = a.resultado;
    EXPECT_EQ(r.AniosVidaBateria.has_value(), c.hayVida) << c.pregunta;
    EXPECT_EQ(r.VidaExtrapolada, c.extrapolada) << c.pregunta;
    EXPECT_EQ(r.EstimacionesDeVida > 0, c.hayVida && !c.extrapolada) << c.pregunta;
    if (r.AniosVidaBateria) {
      EXPECT_GT(*r.AniosVidaBateria, 0.0);
      EXPECT_TRUE(std::isfinite(*r.AniosVidaBateria));
    }
    const auto resumen = Lineas("albor-sal2.xlt");
    std::vector<std::string> campos;
    std::stringstream linea(resumen.back());
    for (std::string campo; std::getline(linea, campo, '\t');) campos.push_back(campo);
    ASSERT_EQ(campos.size(), 38u) << c.pregunta;
    if (c.columna14 != nullptr) {
      EXPECT_EQ(campos[13], c.columna14) << c.pregunta;
    }
    fs::remove(carpeta / "albor-sal2.xlt");
  }
}

// The installation's parts reach the study, each in the direction it must,
// over the same four years of sun; the defaults give the run of before.
TEST_F(Estudio, PartesDeLaInstalacion) {
  const auto correr = [this](void (*cambiar)(Escenario&)) {
    Escenario e;
    e.FijarAniosASimular(4);
    e.Capacidad = 60;  // a bank that runs short, so that losses show
    cambiar(e);
    Anotador a;
    EXPECT_EQ(Correr(e, a), TFinDeEstudio::Completo);
    return a.resultado;
  };
  const TResultadoEstudio base = correr([](Escenario&) {});
  ASSERT_EQ(base.AniosCompletos, 3);
  // Calendar days: at least one a year with some unserved hour when energy
  // went unserved, never more than the year's days; the p90 not below the
  // fewest a year could have.
  EXPECT_GT(base.DiasDeficitEsperados, 0);
  EXPECT_GT(base.DiasConCorteEsperados, 0);
  EXPECT_LE(base.DiasConCorteNoExcedidos90, 366);
  EXPECT_GE(base.DiasConCorteNoExcedidos90, 0.0);
  EXPECT_GT(base.DiasConBateriaLlenaEsperados, 0);
  // The monthly state of charge lies between the allowed floor (depth 0.3)
  // and full.
  for (const double estado : {base.EstadoDeCargaMedio01, base.EstadoDeCargaMedio06,
                              base.EstadoDeCargaMedio07, base.EstadoDeCargaMedio12}) {
    EXPECT_GE(estado, 0.7 - 1e-12);
    EXPECT_LE(estado, 1.0);
  }

  // A tenth of the array lost: more deficit, less excess.
  const TResultadoEstudio perdidas = correr([](Escenario& e) { e.PerdidasSistema = 10; });
  EXPECT_GT(perdidas.DiasDeficitEsperados, base.DiasDeficitEsperados);
  EXPECT_LT(perdidas.EnergiaExcesoMedia, base.EnergiaExcesoMedia);
  EXPECT_GE(perdidas.DiasConCorteEsperados, base.DiasConCorteEsperados);
  // A PWM controller at 14.4 V on an 18 V panel keeps 0.8 of it: worse
  // still than 10 % lost.
  const TResultadoEstudio pwm = correr([](Escenario& e) {
    e.Regulador = 2;
    e.TensionMaximaPotencia = 18;
  });
  EXPECT_GT(pwm.DiasDeficitEsperados, perdidas.DiasDeficitEsperados);

  // A calendar life shortens the life the cycling alone gives, by Miner's
  // rule never beyond the calendar life itself.
  const TResultadoEstudio calendario = correr([](Escenario& e) { e.VidaCalendario = 6; });
  ASSERT_TRUE(base.AniosVidaBateria && calendario.AniosVidaBateria);
  EXPECT_LT(*calendario.AniosVidaBateria, *base.AniosVidaBateria);
  EXPECT_LT(*calendario.AniosVidaBateria, 6.0);
  EXPECT_EQ(calendario.DiasDeficitEsperados, base.DiasDeficitEsperados);

  // An inverter on all day with no AC load draws its 24 W of no-load
  // consumption every hour: the average day grows by 24 × 24 = 576 Wh from
  // 165 Wh × the mean seasonal factor 1.1 = 181.5 Wh.
  const TResultadoEstudio inversor = correr([](Escenario& e) {
    e.PotenciaInversor = 1000;
    e.ConsumoVacioInversor = 24;
  });
  EXPECT_DOUBLE_EQ(base.EnergiaDelDiaMedio, 181.5);
  EXPECT_NEAR(inversor.EnergiaDelDiaMedio, 181.5 + 576, 1e-9);
  EXPECT_GT(inversor.DiasConCorteEsperados, base.DiasConCorteEsperados);
}

// The CSV tables carry the same figures as the .xlt files, with ISO dates.
TEST_F(Estudio, TablasCsv) {
  Escenario e;
  e.FijarAniosASimular(3);
  TOpcionesEstudio o;
  o.ArchivosCsv = true;
  Anotador a;
  ASSERT_EQ(Correr(e, a, o), TFinDeEstudio::Completo);
  ASSERT_EQ(Correr(e, a, o), TFinDeEstudio::Completo);

  const auto anual = Lineas("ddye.xlt");
  const auto anualCsv = Lineas("ddye.csv");
  ASSERT_EQ(anualCsv.size(), anual.size() - 1);
  EXPECT_EQ(anualCsv[0], "Año,Déficit [días],Exceso [días]");
  EXPECT_EQ(anualCsv[1], "1,0.00000000000000E+0000,0.00000000000000E+0000");
  const auto tab = anual[3].find('\t');
  EXPECT_EQ(anualCsv[2], "2," + anual[3].substr(1, tab - 1) + "," + anual[3].substr(tab + 2));

  const auto resumen = Lineas("albor-sal2.csv");
  ASSERT_EQ(resumen.size(), 3u);  // the header once, a line per run
  EXPECT_EQ(resumen[0].rfind("Fecha,CapBat [Ah],PPCB [p.u.],", 0), 0u);
  EXPECT_TRUE(std::regex_match(resumen[1].substr(0, 19),
                               std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}")))
      << resumen[1];
  EXPECT_NE(resumen[1].find(",150.00,0.30,1.00,50.00,50.00,"), std::string::npos) << resumen[1];
  EXPECT_EQ(std::count(resumen[1].begin(), resumen[1].end(), ','), 37);

  const auto registro = Lineas("panlog.xlt");
  const auto registroCsv = Lineas("panlog.csv");
  ASSERT_EQ(registroCsv.size(), registro.size() - 1);
  EXPECT_EQ(registroCsv[0].rfind("Día,kDia,0 [J],1 [J],", 0), 0u);
  EXPECT_EQ(registroCsv[1].rfind("1992-01-01,1,0.0,0.0,", 0), 0u) << registroCsv[1];
  EXPECT_EQ(std::count(registroCsv[1].begin(), registroCsv[1].end(), ','), 25);
}

TEST_F(Estudio, ResultadosDelEscenarioPorDefecto) {
  Escenario e;
  e.FijarAniosASimular(2);
  Anotador a;
  ASSERT_EQ(Correr(e, a), TFinDeEstudio::Completo);
  // The default load averages 181.5 Wh a day.
  EXPECT_DOUBLE_EQ(a.resultado.EnergiaDelDiaMedio, 181.5);
  EXPECT_FALSE(a.resultado.UbicacionFueraDeGrilla);
  const auto resumen = Lineas("albor-sal2.xlt");
  ASSERT_EQ(resumen.size(), 2u);
  EXPECT_NE(resumen[1].find("\t      181.50\t"), std::string::npos);
  EXPECT_NE(resumen[1].find("\t198.00\t198.00\t198.00\t165.00\t"), std::string::npos);
}

// The tilt columns of the summary (5, 6 and 27 to 38) hold the tilts the run
// used: with one tilt all year, that tilt in every month, whatever the unused
// monthly table holds (50 by default).
TEST_F(Estudio, ColumnasDeInclinacionConLasUsadas) {
  struct Caso {
    const char* pregunta;
    void (*cambiar)(Escenario&);
    const char* minimo;
    const char* maximo;
    std::vector<std::string> meses;
  };
  const Caso casos[] = {
      {"una inclinación de 45°", [](Escenario& e) { e.Angulo = 45; }, " 45.00", " 45.00",
       std::vector<std::string>(12, "45.0")},
      {"una por mes",
       [](Escenario& e) {
         e.Angulo = 45;
         e.UnAnguloPorMes = 1;
         for (int mes = 1; mes <= 12; ++mes) e.AngulosMensuales[mes] = 10.0 + mes;
       },
       " 11.00",
       " 22.00",
       {"11.0", "12.0", "13.0", "14.0", "15.0", "16.0", "17.0", "18.0", "19.0", "20.0", "21.0",
        "22.0"}},
  };
  for (const Caso& c : casos) {
    fs::remove(carpeta / "albor-sal2.xlt");
    Escenario e;
    e.FijarAniosASimular(2);
    c.cambiar(e);
    Anotador a;
    ASSERT_EQ(Correr(e, a), TFinDeEstudio::Completo) << c.pregunta;
    const auto resumen = Lineas("albor-sal2.xlt");
    ASSERT_EQ(resumen.size(), 2u) << c.pregunta;
    std::vector<std::string> campos;
    std::istringstream linea(resumen[1]);
    for (std::string campo; std::getline(linea, campo, '\t');) campos.push_back(campo);
    ASSERT_EQ(campos.size(), 38u) << c.pregunta;
    EXPECT_EQ(campos[4], c.minimo) << c.pregunta;
    EXPECT_EQ(campos[5], c.maximo) << c.pregunta;
    EXPECT_EQ(std::vector<std::string>(campos.begin() + 26, campos.end()), c.meses) << c.pregunta;
  }
}

TEST_F(Estudio, ErroresDeLaCorridaSeInformanUnaVez) {
  struct Caso {
    const char* pregunta;
    void (*cambiar)(Escenario&);
    const char* informe;
  };
  const Caso casos[] = {
      {"profundidades iguales",
       [](Escenario& e) { e.VidaUtil_Profundidad2 = e.VidaUtil_Profundidad1; },
       "ERangeError: Profundidad de descarga del punto 1 = 0.3: debe ser menor que la del punto "
       "2 (0.3)."},
      {"más ciclos a mayor profundidad", [](Escenario& e) { e.VidaUtil_Ciclos2 = 5000; },
       "ERangeError: Cantidad de ciclos del punto 2 = 5000: no puede ser mayor que la del punto 1 "
       "(1200)."},
      {"curva de carga en cero", [](Escenario& e) { e.CurvaDeCarga.fill(0.0); },
       "ERangeError: La carga no consume energía (la curva de carga o sus factores estacionales "
       "son todos 0): el déficit y el exceso se miden en días de la energía del día medio, que "
       "debe ser mayor que 0."},
      {"paneles negativos", [](Escenario& e) { e.NPaneles = -2; },
       "ERangeError: Número de paneles = -2: debe ser 0 o más."},
  };
  for (const auto& c : casos) {
    Escenario e;
    e.FijarAniosASimular(2);
    c.cambiar(e);
    Anotador a;
    EXPECT_EQ(Correr(e, a), TFinDeEstudio::Fallido) << c.pregunta;
    ASSERT_EQ(a.errores.size(), 1u) << c.pregunta;
    EXPECT_EQ(a.errores[0], c.informe);
    EXPECT_EQ(a.veces, 0);
    EXPECT_EQ(Archivos(), std::vector<std::string>{"log.txt"}) << c.pregunta;
  }
}

// A run that fails or is cancelled leaves the previous run's files as they
// were, and no partial file behind.
TEST_F(Estudio, UnaCorridaFallidaOCanceladaConservaLosArchivosAnteriores) {
  Escenario e;
  e.FijarAniosASimular(3);
  Anotador buena;
  ASSERT_EQ(Correr(e, buena), TFinDeEstudio::Completo);
  const auto anual = Lineas("ddye.xlt");
  const auto registro = Lineas("panlog.xlt");
  const auto resumen = Lineas("albor-sal2.xlt");
  const auto archivos = Archivos();

  // Cancelled in the middle of its second year.
  std::atomic<bool> cancelar{false};
  Anotador cancelada;
  cancelada.alProcesar = [&] {
    if (cancelada.mensajes == 366 * 24 + 100) cancelar = true;
  };
  TOpcionesEstudio opciones;
  opciones.Cancelar = &cancelar;
  EXPECT_EQ(Correr(e, cancelada, opciones), TFinDeEstudio::Cancelado);
  EXPECT_EQ(cancelada.mensajes, 366 * 24 + 100) << "stops at the next hour";
  EXPECT_TRUE(cancelada.errores.empty());
  EXPECT_EQ(cancelada.veces, 0);

  // Failed at set-up, after the yearly file was begun: the model file of
  // the sun source is missing.
  const fs::path datos = carpeta / "datos";
  fs::create_directories(datos);
  for (const char* archivo : {"adatos", "rn01.dat", "mat12.dat"}) {
    fs::copy_file(fs::path(ALBOR_DATOS) / archivo, datos / archivo);
  }
  TEntornoAlbor sinModelo(datos, carpeta);
  Anotador fallida;
  EXPECT_EQ(EjecutarEstudio(sinModelo, e, carpeta, fallida), TFinDeEstudio::Fallido);
  EXPECT_EQ(fallida.errores.size(), 1u);
  fs::remove_all(datos);

  EXPECT_EQ(Lineas("ddye.xlt"), anual);
  EXPECT_EQ(Lineas("panlog.xlt"), registro);
  EXPECT_EQ(Lineas("albor-sal2.xlt"), resumen);
  EXPECT_EQ(Archivos(), archivos);
}

TEST_F(Estudio, ArchivosDeDatosQueFaltan) {
  // Without adatos the program does not start.
  try {
    TEntornoAlbor entorno(carpeta, carpeta);
    FAIL();
  } catch (const ErrorAlbor& e) {
    EXPECT_EQ(std::string(e.what()), "Error!!, uidad: it4,  IT_Init, no puede abrir archivo '" +
                                         carpeta.string() + "/adatos'");
  }
  // With adatos alone, the run fails on the next file it needs.
  fs::copy_file(fs::path(ALBOR_DATOS) / "adatos", carpeta / "adatos");
  TEntornoAlbor entorno(carpeta, carpeta);
  Escenario e;
  e.FijarAniosASimular(2);
  Anotador a;
  EXPECT_EQ(EjecutarEstudio(entorno, e, carpeta, a), TFinDeEstudio::Fallido);
  ASSERT_EQ(a.errores.size(), 1u);
  EXPECT_NE(a.errores[0].find("ModeloKT.txt"), std::string::npos) << a.errores[0];
  // The ring source reads the site factors first, then its noise series.
  e.UsarModeloCEGH = false;
  a.errores.clear();
  EXPECT_EQ(EjecutarEstudio(entorno, e, carpeta, a), TFinDeEstudio::Fallido);
  ASSERT_EQ(a.errores.size(), 1u);
  EXPECT_EQ(a.errores[0], "Exception: ERROR:  No encuentro MAT12.DAT");
  fs::copy_file(fs::path(ALBOR_DATOS) / "mat12.dat", carpeta / "mat12.dat");
  a.errores.clear();
  EXPECT_EQ(EjecutarEstudio(entorno, e, carpeta, a), TFinDeEstudio::Fallido);
  ASSERT_EQ(a.errores.size(), 1u);
  EXPECT_EQ(a.errores[0], "EInOutError: No puedo encontrar el archivo rn01.dat");
}

}  // namespace
}  // namespace albor
