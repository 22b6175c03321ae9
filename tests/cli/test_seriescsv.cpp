#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/seriescsv.h"
#include "numeric/errores.h"

namespace albor::cli {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lineas(const fs::path& archivo) {
  std::ifstream f(archivo, std::ios::binary);
  std::vector<std::string> lineas;
  for (std::string l; std::getline(f, l);) lineas.push_back(l);
  return lineas;
}

class SeriesCsv : public ::testing::Test {
 protected:
  void SetUp() override {
    carpeta = fs::temp_directory_path() /
              ("albor-seriescsv-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(carpeta);
    fs::create_directories(carpeta);
  }
  void TearDown() override { fs::remove_all(carpeta); }
  fs::path carpeta;
};

// A small series written exactly: headers with units, "." decimals, the
// shortest text that reads back the same, months 1..12, hours from 0.
TEST_F(SeriesCsv, ContenidoExacto) {
  TSeriesEstudio s;
  s.DeficitsAnuales = {0.5, 12.25};
  s.ExcesosAnuales = {100, 0.1};
  s.BalanceMensual[0] = {10.5, 20, 7, 3, 0.5, 9, 4, 2.5, 3.75};
  s.SemanaCarga = {1000, 987.5, 0.1};
  s.Diario = {{1, 1, 1, 2.5, 3.25, 0.125}, {2, 12, 31, 0, 0.0625, 0}};
  EscribirSeriesCsv(s, carpeta / "nueva" / "sub");  // created when missing
  const fs::path d = carpeta / "nueva" / "sub";
  EXPECT_EQ(Lineas(d / "anual.csv"), (std::vector<std::string>{"año,déficit [días],exceso [días]",
                                                               "1,0.5,100", "2,12.25,0.1"}));
  const auto mensual = Lineas(d / "mensual.csv");
  ASSERT_EQ(mensual.size(), 13u);
  EXPECT_EQ(mensual[0],
            "mes,carga [kWh/mes],producida FV [kWh/mes],servida por la batería [kWh/mes],"
            "no servida [kWh/mes],desperdiciada [kWh/mes],irradiación horizontal [kWh/m²/día],"
            "irradiación en el plano [kWh/m²/día]");
  EXPECT_EQ(mensual[1], "1,10.5,20,3,0.5,9,2.5,3.75");
  EXPECT_EQ(mensual[12], "12,0,0,0,0,0,0,0");
  EXPECT_EQ(Lineas(d / "diario.csv"),
            (std::vector<std::string>{"año,mes,día,irradiación horizontal [kWh/m²],"
                                      "irradiación en el plano [kWh/m²],KT",
                                      "1,1,1,2.5,3.25,0.125", "2,12,31,0,0.0625,0"}));
  EXPECT_EQ(Lineas(d / "semana.csv"), (std::vector<std::string>{"hora,carga de la batería [Ah]",
                                                                "0,1000", "1,987.5", "2,0.1"}));
}

TEST_F(SeriesCsv, CarpetaQueEsUnArchivo) {
  std::ofstream(carpeta / "archivo") << "x";
  try {
    EscribirSeriesCsv(TSeriesEstudio{}, carpeta / "archivo");
    FAIL() << "a file is no folder";
  } catch (const ErrorAlbor& e) {
    EXPECT_EQ(std::string(e.what()), "La carpeta de las series '" + (carpeta / "archivo").string() +
                                         "' no se puede usar: no es una carpeta");
  }
}

// A place that cannot take one of the files fails before any is written.
TEST_F(SeriesCsv, ArchivoQueEsUnaCarpeta) {
  std::ofstream(carpeta / "anual.csv") << "anterior\n";
  fs::create_directories(carpeta / "mensual.csv");  // a folder where the file goes
  try {
    EscribirSeriesCsv(TSeriesEstudio{}, carpeta);
    FAIL() << "a folder stands where mensual.csv goes";
  } catch (const ErrorAlbor& e) {
    EXPECT_EQ(std::string(e.what()), "El archivo de series '" + (carpeta / "mensual.csv").string() +
                                         "' no se puede usar: es una carpeta");
  }
  EXPECT_EQ(Lineas(carpeta / "anual.csv"), std::vector<std::string>{"anterior"});
}

// The real runner: --series writes the three files of the run it printed;
// the monthly unserved energies add up to the JSON's yearly mean.
TEST_F(SeriesCsv, AlborCliEscribeLasSeries) {
  const std::string orden = "cd '" + carpeta.string() +
                            "' && '" ALBOR_CLI
                            "' ejecutar --anios 3 --json --series series > salida.json";
  ASSERT_EQ(std::system(orden.c_str()), 0);
  EXPECT_EQ(Lineas(carpeta / "series" / "anual.csv").size(), 1u + 2u);
  EXPECT_EQ(Lineas(carpeta / "series" / "semana.csv").size(), 1u + 168u);
  const auto campos = [](const std::string& linea) {
    std::istringstream fila(linea);
    std::vector<std::string> c;
    for (std::string x; std::getline(fila, x, ',');) c.push_back(x);
    return c;
  };
  // One line per day of the two full years; each month's mean day is the
  // monthly file's.
  const auto diario = Lineas(carpeta / "series" / "diario.csv");
  ASSERT_GE(diario.size(), 1u + 2 * 365u);
  ASSERT_LE(diario.size(), 1u + 365u + 366u);
  std::array<double, 12> horizontal{}, plano{};
  std::array<int, 12> dias{};
  for (std::size_t i = 1; i < diario.size(); ++i) {
    const auto c = campos(diario[i]);
    ASSERT_EQ(c.size(), 6u) << diario[i];
    const auto m = static_cast<std::size_t>(std::stoi(c[1]) - 1);
    horizontal[m] += std::stod(c[3]);
    plano[m] += std::stod(c[4]);
    ++dias[m];
    const double kt = std::stod(c[5]);
    EXPECT_TRUE(kt > 0 && kt < 1) << diario[i];
  }
  EXPECT_EQ(campos(diario[1])[0], "1");
  EXPECT_EQ(campos(diario.back())[0], "2");
  const auto mensual = Lineas(carpeta / "series" / "mensual.csv");
  ASSERT_EQ(mensual.size(), 13u);
  double noServida = 0;
  for (std::size_t i = 1; i < mensual.size(); ++i) {
    const auto c = campos(mensual[i]);
    ASSERT_EQ(c.size(), 8u) << mensual[i];
    EXPECT_EQ(c[0], std::to_string(i));
    noServida += std::stod(c[4]);
    EXPECT_NEAR(std::stod(c[6]), horizontal[i - 1] / dias[i - 1], 1e-9) << mensual[i];
    EXPECT_NEAR(std::stod(c[7]), plano[i - 1] / dias[i - 1], 1e-9) << mensual[i];
  }
  // At 34.9° S the horizontal gets more in January than in June.
  EXPECT_GT(horizontal[0] / dias[0], 1.5 * horizontal[5] / dias[5]);
  std::ifstream f(carpeta / "salida.json");
  const nlohmann::json json = nlohmann::json::parse(f);
  EXPECT_EQ(json.at("resultados").at("AniosCompletos"), 2);
  EXPECT_EQ(json.at("carpeta_resultados"), carpeta.string());
  const double media = json.at("resultados").at("EnergiaNoServidaMedia_kWh_por_anio");
  EXPECT_NEAR(noServida, media, 1e-9 * std::max(1.0, media));
}

}  // namespace
}  // namespace albor::cli
