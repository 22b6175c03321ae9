#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <random>

#include "solar/ajustesitio.h"
#include "solar/datossitio.h"
#include "solar/posicionsolar.h"
#include "solar/seriemedida.h"

namespace albor {
namespace {

// A series made from a known model: 40° N, 30° E, local standard time
// UTC+2; each day's clearness index from a Gaussian AR(1) of coefficient
// Phi mapped onto a uniform distribution whose range depends on the month,
// each hour's global that index times the hour's extraterrestrial, 30 % of
// it diffuse.
struct SerieConocida {
  static constexpr double Longitud = 30.0, Zona = 2.0, Phi = 0.6;
  double Latitud = 40.0;
  static double Minimo(int mes) { return 0.15 + 0.02 * mes; }
  static double Maximo(int mes) { return 0.75 - 0.01 * mes; }

  // The clearness index each day was given, by month.
  std::array<std::vector<double>, 12> KTDados;

  SerieMedida Armar(int anios, const std::vector<std::pair<int, int>>& huecos = {}) {
    using namespace std::chrono;
    LecturaDeArchivo l;
    l.Nombre = "conocida.csv";
    l.Latitud = Latitud;
    l.Longitud = Longitud;
    l.ZonaHoraria = Zona;
    l.TieneDhi = true;
    std::mt19937_64 azar(5);
    std::normal_distribution<double> normal;
    const std::int64_t primerDia = sys_days{year{2001} / 1 / 1}.time_since_epoch().count();
    const std::int64_t ultimoDia = sys_days{year{2001 + anios} / 1 / 1}.time_since_epoch().count();
    double x = normal(azar);
    for (std::int64_t dia = primerDia; dia < ultimoDia; ++dia) {
      const year_month_day f{sys_days{days{dia}}};
      const int mes = static_cast<int>(static_cast<unsigned>(f.month()));
      x = Phi * x + std::sqrt(1 - Phi * Phi) * normal(azar);
      const double p = 0.5 * std::erfc(-x / std::sqrt(2.0));
      const double kt = Minimo(mes) + p * (Maximo(mes) - Minimo(mes));
      KTDados[static_cast<std::size_t>(mes - 1)].push_back(kt);
      for (int h = 0; h < 24; ++h) {
        const std::int64_t inicio =
            dia * SegundosPorDia + h * SegundosPorHora - static_cast<std::int64_t>(Zona * 3600);
        RegistroLeido r;
        r.Inicio = inicio;
        r.Linea = static_cast<int>(l.Registros.size()) + 2;
        const bool falta = std::any_of(huecos.begin(), huecos.end(), [&](auto hueco) {
          return dia - primerDia == hueco.first && h >= hueco.second && h < hueco.second + 4;
        });
        if (!falta) {
          r.Ghi = kt * ExtraterrestreHorizontalMedia(inicio, SegundosPorHora, Latitud, Longitud);
          r.Dhi = 0.3 * r.Ghi;
        }
        l.Registros.push_back(r);
      }
    }
    std::vector<LecturaDeArchivo> lecturas;
    lecturas.push_back(std::move(l));
    return ArmarSerie(std::move(lecturas), {});
  }
};

TEST(AjusteSitio, ReproduceLaDistribucionYLaAutocorrelacionConocidas) {
  SerieConocida conocida;
  const SerieMedida serie = conocida.Armar(10);
  const DatosSitio d = DatosDeSerie(serie);
  EXPECT_EQ(d.Dias.size(), 3652u);
  EXPECT_DOUBLE_EQ(d.Latitud, 40.0);
  EXPECT_DOUBLE_EQ(d.ZonaHoraria, 2.0);
  ASSERT_EQ(d.Anios.size(), 10u);
  EXPECT_EQ(d.Anios.front(), 2001);
  // Each month's quantile function is that of the indices the days were
  // given (the sample's, at ranks p·(n − 1)): the daily KT from H over the
  // daily extraterrestrial differs from the hourly index by under 0.5 %.
  for (int mes = 1; mes <= 12; ++mes) {
    const ModeloMensualKT& m = d.KTMensual[static_cast<std::size_t>(mes - 1)];
    std::vector<double> dados = conocida.KTDados[static_cast<std::size_t>(mes - 1)];
    std::sort(dados.begin(), dados.end());
    for (int k = 0; k <= 100; k += 5) {
      const double t = (dados.size() - 1) * k / 100.0;
      const auto j = static_cast<std::size_t>(t);
      const double esperado =
          j + 1 < dados.size() ? dados[j] + (t - j) * (dados[j + 1] - dados[j]) : dados[j];
      EXPECT_NEAR(m.Cuantiles[static_cast<std::size_t>(k)], esperado, 0.004)
          << "mes " << mes << ", cuantil " << k;
    }
    double media = 0.0;
    for (double kt : dados) media += kt / static_cast<double>(dados.size());
    EXPECT_NEAR(m.Media, media, 0.003) << "mes " << mes;
    // And the known distribution itself, within the sample's spread.
    const double a = SerieConocida::Minimo(mes), b = SerieConocida::Maximo(mes);
    EXPECT_NEAR(m.Cuantiles[50], (a + b) / 2, 0.05) << "mes " << mes;
  }
  // The fitted coefficient is the generating one, and the model's
  // generated days have the measured persistence.
  EXPECT_NEAR(d.Autocorrelacion, SerieConocida::Phi, 0.04);
  const DiasSinteticos s = GenerarDiasSinteticos(d, 100, SemillaDeValidacion);
  EXPECT_NEAR(AutocorrelacionDeKT(s.KT, s.Mes), AutocorrelacionDeKT(d.Dias), 0.02);
}

TEST(AjusteSitio, LosDiasPasanAHorasSolaresSinPerderEnergia) {
  // Solar time runs ahead of the clock here by 30°/15 − 2 h = 0 plus the
  // equation of time (up to ±16 min): every library day must be centred on
  // solar noon, keep its clock hours' energy and its diffuse share.
  const SerieMedida serie = SerieConocida().Armar(1);
  const DatosSitio d = DatosDeSerie(serie);
  ASSERT_EQ(d.Dias.size(), serie.Dias.size());
  for (std::size_t i = 0; i < d.Dias.size(); ++i) {
    const DiaDelSitio& dia = d.Dias[i];
    double g = 0.0, dif = 0.0, centro = 0.0;
    for (std::size_t h = 0; h < 24; ++h) {
      g += dia.Global[h];
      dif += dia.Difusa[h];
      centro += (static_cast<double>(h) + 0.5) * dia.Global[h];
    }
    EXPECT_NEAR(centro / g, 12.0, 0.03) << dia.Mes << "-" << dia.Dia;
    EXPECT_NEAR(dif / g, 0.3, 1e-4);
    EXPECT_NEAR(g, dia.H, 1e-6 * g);
    double reloj = 0.0;
    const DiaDeSerie& ds = serie.Dias[i];
    for (std::size_t h = ds.PrimeraHora; h < ds.PrimeraHora + ds.NumeroDeHoras; ++h) {
      reloj += serie.Horas[h].Ghi;
    }
    EXPECT_NEAR(dia.H, reloj, 0.005 * reloj);
  }
}

TEST(AjusteSitio, MasAllaDelCirculoPolar) {
  // 78° N: no sun from late October to mid February, sun all day from late
  // April to late August. The dark days have KT 0, the midnight sun's days
  // stay centred on solar noon, and the validation's figures are numbers.
  SerieConocida conocida;
  conocida.Latitud = 78.0;
  const DatosSitio d = DatosDeSerie(conocida.Armar(2));
  EXPECT_EQ(d.Dias.size(), 730u);
  for (const DiaDelSitio& dia : d.Dias) {
    if (dia.Mes == 12) {
      EXPECT_EQ(dia.KT, 0.0);
    }
    if (dia.Mes != 6) continue;
    double g = 0.0, centro = 0.0;
    for (std::size_t h = 0; h < 24; ++h) {
      g += dia.Global[h];
      centro += (static_cast<double>(h) + 0.5) * dia.Global[h];
    }
    EXPECT_GT(dia.Global[0], 0.0f);
    EXPECT_NEAR(centro / g, 12.0, 0.03);
  }
  EXPECT_EQ(d.KTMensual[11].Cuantiles[100], 0.0);
  EXPECT_NEAR(d.KTMensual[5].Media, (SerieConocida::Minimo(6) + SerieConocida::Maximo(6)) / 2,
              0.05);
  const ValidacionDeSitio v = ValidarSitio(d);
  for (std::size_t m = 0; m < 13; ++m) {
    EXPECT_TRUE(std::isfinite(v.Sintetica[m].HMedia) && std::isfinite(v.Sintetica[m].KT50) &&
                std::isfinite(v.Sintetica[m].Autocorrelacion))
        << m;
  }
  EXPECT_EQ(v.Sintetica[11].HMedia, 0.0);
  EXPECT_NEAR(v.Sintetica[5].HMedia, v.Medida[5].HMedia, 0.03 * v.Medida[5].HMedia);
}

TEST(AjusteSitio, LosDiasFueraSeListanYNoEntranEnLaBiblioteca) {
  // Four daylight hours missing from 10:00 local on 10 March.
  const SerieMedida serie = SerieConocida().Armar(1, {{68, 10}});
  const DatosSitio d = DatosDeSerie(serie);
  EXPECT_EQ(d.Dias.size(), 364u);
  ASSERT_EQ(d.DiasDescartados.size(), 1u);
  EXPECT_EQ(d.DiasDescartados[0].substr(0, 12), "2001-03-10: ");
  EXPECT_TRUE(std::none_of(d.Dias.begin(), d.Dias.end(),
                           [](const DiaDelSitio& x) { return x.Mes == 3 && x.Dia == 10; }));
}

TEST(AjusteSitio, ValidacionComparaSerieYModelo) {
  const DatosSitio d = DatosDeSerie(SerieConocida().Armar(3));
  const ValidacionDeSitio v = ValidarSitio(d);
  for (std::size_t m = 0; m < 13; ++m) {
    EXPECT_NEAR(v.Sintetica[m].HMedia, v.Medida[m].HMedia, 0.03 * v.Medida[m].HMedia) << m;
    EXPECT_NEAR(v.Sintetica[m].FraccionDifusa, 0.3, 1e-3) << m;
    EXPECT_NEAR(v.Sintetica[m].KT10, v.Medida[m].KT10, 0.02) << m;
    EXPECT_NEAR(v.Sintetica[m].KT50, v.Medida[m].KT50, 0.02) << m;
    EXPECT_NEAR(v.Sintetica[m].KT90, v.Medida[m].KT90, 0.02) << m;
  }
  EXPECT_NEAR(v.Sintetica[12].Autocorrelacion, v.Medida[12].Autocorrelacion, 0.03);
  EXPECT_GT(v.Medida[12].Autocorrelacion, 0.4);

  const std::string csv = TextoValidacionCsv(v);
  EXPECT_EQ(csv.substr(0, csv.find('\n')),
            "mes,H medida [kWh/m²/día],H sintética [kWh/m²/día],fracción difusa medida,"
            "fracción difusa sintética,KT 10 % medido,KT 10 % sintético,KT 50 % medido,"
            "KT 50 % sintético,KT 90 % medido,KT 90 % sintético,autocorrelación medida,"
            "autocorrelación sintética");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 14);
  EXPECT_NE(csv.find("\naño,"), std::string::npos);
  // The same model gives the same figures: the synthetic years repeat.
  EXPECT_EQ(TextoValidacionCsv(ValidarSitio(d)), csv);
}

}  // namespace
}  // namespace albor
