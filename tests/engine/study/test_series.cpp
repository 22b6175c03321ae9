#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "study/estudio.h"
#include "study/series.h"

namespace albor {
namespace {

namespace fs = std::filesystem;

class Recolector : public TObservadorEstudio {
 public:
  void Resultados(const TResultadoEstudio& r) override {
    resultado = r;
    orden += "R";
  }
  void Series(const TSeriesEstudio& s) override {
    series = s;
    orden += "S";
  }
  void Error(const ErrorAlbor& e) override { error = e.Informe(); }

  TResultadoEstudio resultado;
  TSeriesEstudio series;
  std::string orden;
  std::string error;
};

// Relative closeness: the months are summed in another order than the years.
::testing::AssertionResult Cerca(double a, double b) {
  if (std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)})) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << a << " != " << b;
}

// The series against the result record of the same run: the months add up
// to the yearly means, the load is served by the panels, the battery or
// not at all, the panels' energy goes to the load, the battery or waste,
// and the week lies within the bank's allowed range. The week's month
// follows the hemisphere (latitude positive to the south) and its year is
// the second full one when there is one (1993), else the first (1992).
TEST(SeriesDelEstudio, SumanLosTotalesDelResultado) {
  struct Caso {
    const char* pregunta;
    double latitud;
    int32_t anios;
    int32_t paneles;
    int32_t mesSemana;
    int32_t anioSemana;
  };
  const Caso casos[] = {
      {"por defecto: 100 años al sur", 31.7, 100, 1, 7, 1993},
      {"al norte, 4 paneles que desperdician", -40.0, 5, 4, 1, 1993},
      {"un solo año completo", 31.7, 2, 1, 7, 1992},
  };
  const fs::path carpeta = fs::temp_directory_path() / "albor-series-estudio";
  for (const auto& c : casos) {
    fs::remove_all(carpeta);
    fs::create_directories(carpeta);
    Escenario e;
    e.Latitud = c.latitud;
    e.NPaneles = c.paneles;
    e.FijarAniosASimular(c.anios);
    TEntornoAlbor entorno(ALBOR_DATOS, carpeta);
    Recolector o;
    ASSERT_EQ(EjecutarEstudio(entorno, e, carpeta, o), TFinDeEstudio::Completo) << o.error;
    EXPECT_EQ(o.orden, "RS") << c.pregunta;
    const TResultadoEstudio& r = o.resultado;
    const TSeriesEstudio& s = o.series;

    ASSERT_EQ(s.DeficitsAnuales.size(), static_cast<std::size_t>(r.AniosCompletos));
    ASSERT_EQ(s.ExcesosAnuales.size(), static_cast<std::size_t>(r.AniosCompletos));
    EXPECT_GE(*std::max_element(s.DeficitsAnuales.begin(), s.DeficitsAnuales.end()),
              r.DiasDeficitNoExcedidos90);
    EXPECT_EQ(s.VidasDeBateria.size(), static_cast<std::size_t>(r.EstimacionesDeVida));

    double carga = 0, noServida = 0, desperdiciada = 0;
    for (int mes = 0; mes < 12; ++mes) {
      const TBalanceMes& b = s.BalanceMensual[static_cast<std::size_t>(mes)];
      carga += b.Carga;
      noServida += b.NoServida;
      desperdiciada += b.Desperdiciada;
      EXPECT_GT(b.Carga, 0) << c.pregunta << " mes " << mes;
      EXPECT_GT(b.ProducidaFV, 0) << c.pregunta << " mes " << mes;
      EXPECT_TRUE(Cerca(b.Carga, b.ServidaPorPaneles + b.ServidaPorBateria + b.NoServida))
          << c.pregunta << " mes " << mes;
      EXPECT_TRUE(Cerca(b.ProducidaFV, b.ServidaPorPaneles + b.CargaDeBateria + b.Desperdiciada))
          << c.pregunta << " mes " << mes;
    }
    EXPECT_TRUE(Cerca(noServida, r.EnergiaNoServidaMedia)) << c.pregunta;
    EXPECT_TRUE(Cerca(desperdiciada, r.EnergiaExcesoMedia)) << c.pregunta;
    EXPECT_TRUE(Cerca(noServida / carga * 100, r.PorcentajeNoServido)) << c.pregunta;
    // The average day's energy [Wh/día] over a year's days [kWh/año]: the
    // year's load is the months' factors times their days, the mean day is
    // their plain mean, so the two agree only roughly.
    EXPECT_NEAR(carga, r.EnergiaDelDiaMedio * 365.25 / 1000, 0.05 * carga) << c.pregunta;

    ASSERT_EQ(s.SemanaCarga.size(), static_cast<std::size_t>(HorasDeLaSemana)) << c.pregunta;
    EXPECT_EQ(s.SemanaMes, c.mesSemana) << c.pregunta;
    EXPECT_EQ(s.SemanaAnio, c.anioSemana) << c.pregunta;
    EXPECT_GE(s.SemanaDia, 1);
    EXPECT_LE(s.SemanaDia, 7) << "the month's first Monday";
    EXPECT_EQ(s.Capacidad, e.Capacidad);
    EXPECT_NEAR(s.CargaMinima, (1 - e.ProfundidadPermitida) * e.Capacidad, 1e-12);
    const auto [menor, mayor] = std::minmax_element(s.SemanaCarga.begin(), s.SemanaCarga.end());
    EXPECT_GE(*menor, s.CargaMinima - 1e-9) << c.pregunta;
    EXPECT_LE(*mayor, s.Capacidad + 1e-9) << c.pregunta;
    EXPECT_GT(*mayor - *menor, 1.0) << c.pregunta << ": a winter week moves the charge";
  }
  fs::remove_all(carpeta);
}

}  // namespace
}  // namespace albor
