// The price fields: their keys and units, how a file without them reads,
// how a scenario without prices is saved, and the values they refuse.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "scenario/archivoescenario.h"
#include "scenario/campos.h"

namespace albor {
namespace {

namespace fs = std::filesystem;

class CamposDeCostos : public ::testing::Test {
 protected:
  void SetUp() override {
    archivo_ = fs::temp_directory_path() /
               ("albor-camposcostos-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".esc");
  }
  void TearDown() override { fs::remove(archivo_); }

  std::string Guardar(Escenario e) const {
    TransferirEscenario(e, archivo_, TModoArchivo::Escritura);
    std::ifstream f(archivo_, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
  }
  Escenario Leer(const std::string& texto) const {
    {
      std::ofstream f(archivo_, std::ios::binary);
      f << texto;
    }
    Escenario e;
    e.PrecioPanel = 777;  // overwritten by the read
    TransferirEscenario(e, archivo_, TModoArchivo::Lectura);
    return e;
  }
  static std::size_t Lineas(const std::string& texto) {
    std::size_t n = 0;
    for (std::size_t i = texto.find("\r\n"); i != std::string::npos; i = texto.find("\r\n", i + 2))
      ++n;
    return n;
  }

  fs::path archivo_;
};

// Where the field stands in the file's order.
std::size_t PosicionDe(std::string_view nombre) {
  const auto& campos = CamposDeEscenario();
  for (std::size_t i = 0; i < campos.size(); ++i) {
    if (campos[i].Nombre == nombre) return i;
  }
  ADD_FAILURE() << "no field " << nombre;
  return 0;
}

TEST_F(CamposDeCostos, ClavesUnidadesYValoresPorOmision) {
  struct Caso {
    const char* nombre;
    const char* unidad;
    double porOmision;
    const char* claveJson;
  };
  const Caso casos[] = {
      {"PrecioPanel", "$/panel", 0, "PrecioPanel_por_panel"},
      {"PrecioBateriaKWh", "$/kWh", 0, "PrecioBateriaKWh_por_kWh"},
      {"CostoFijo", "$", 0, "CostoFijo"},
      {"CostoAnual", "$/año", 0, "CostoAnual_por_anio"},
      {"VidaDelProyecto", "años", 20, "VidaDelProyecto"},
      {"TasaDeDescuento", "%/año", 8, "TasaDeDescuento_pct_por_anio"},
      {"CostoEnergiaNoServida", "$/kWh", 0, "CostoEnergiaNoServida_por_kWh"},
  };
  const Escenario e;
  for (const Caso& c : casos) {
    const TCampoEscenario* const campo = BuscarCampo(c.nombre);
    ASSERT_NE(campo, nullptr) << c.nombre;
    EXPECT_EQ(campo->Unidad, c.unidad);
    EXPECT_EQ(campo->PorOmision, c.porOmision);
    EXPECT_EQ(campo->Valor(e), c.porOmision);
    EXPECT_EQ(campo->SiFalta, TSiFaltaElValor::PorOmision);
    EXPECT_EQ(ClaveJson(*campo), c.claveJson);
    // Prices are quantities a sweep may vary.
    EXPECT_FALSE(PorQueNoSeVaria(*campo, e)) << c.nombre;
  }
  // Kept together, among the fields added after the first files.
  const auto& campos = CamposDeEscenario();
  const std::size_t primero = PosicionDe("PrecioPanel");
  EXPECT_GT(primero, 68u);
  EXPECT_EQ(campos[primero + 6].Nombre, "CostoEnergiaNoServida");
}

// A scenario without prices is saved as before, 69 lines; a price written
// reads back (the fields added before it written at their defaults), and the
// fields after it keep their defaults; a file of 69 lines, older than the
// prices, reads their defaults.
TEST_F(CamposDeCostos, ArchivoSinPreciosNoCambia) {
  const std::string antiguo = Guardar(Escenario());
  EXPECT_EQ(Lineas(antiguo), 69u);
  const Escenario leido = Leer(antiguo);
  EXPECT_EQ(leido, Escenario());
  EXPECT_EQ(leido.PrecioPanel, 0);
  EXPECT_EQ(leido.VidaDelProyecto, 20);
  EXPECT_EQ(leido.TasaDeDescuento, 8);

  Escenario conPanel;
  conPanel.PrecioPanel = 185.5;
  const std::string texto = Guardar(conPanel);
  EXPECT_EQ(Lineas(texto), PosicionDe("PrecioPanel") + 1);
  EXPECT_EQ(texto.substr(0, antiguo.size()), antiguo);
  EXPECT_EQ(Leer(texto), conPanel);

  Escenario todos;
  todos.PrecioPanel = 120;
  todos.PrecioBateriaKWh = 180;
  todos.CostoFijo = 350;
  todos.CostoAnual = 40;
  todos.VidaDelProyecto = 25;
  todos.TasaDeDescuento = -2.5;
  todos.CostoEnergiaNoServida = 1.25;
  const std::string completo = Guardar(todos);
  EXPECT_EQ(Lineas(completo), PosicionDe("CostoEnergiaNoServida") + 1);
  EXPECT_EQ(Leer(completo), todos);
}

TEST_F(CamposDeCostos, ValoresRechazadosNombranElCampo) {
  struct Caso {
    const char* campo;
    double valor;
    std::optional<std::string> mensaje;  // nothing: accepted
  };
  const Caso casos[] = {
      {"PrecioPanel", -1, "Precio por panel = -1: no puede ser negativo."},
      {"PrecioPanel", NAN, "Precio por panel = NaN: debe ser un número finito."},
      {"PrecioBateriaKWh", -0.01, "Precio de la batería por kWh = -0.01: no puede ser negativo."},
      {"CostoFijo", INFINITY, "Costo fijo = infinito: debe ser un número finito."},
      {"CostoAnual", -5, "Costo anual = -5: no puede ser negativo."},
      {"CostoEnergiaNoServida", -2, "Costo de la energía no servida = -2: no puede ser negativo."},
      {"TasaDeDescuento", -100, "Tasa de descuento = -100: debe ser mayor que -100."},
      {"TasaDeDescuento", -150, "Tasa de descuento = -150: debe ser mayor que -100."},
      {"TasaDeDescuento", -99.99, std::nullopt},
      {"TasaDeDescuento", 0, std::nullopt},
      {"VidaDelProyecto", 0, "Vida del proyecto = 0: debe estar entre 1 y 1000."},
      {"VidaDelProyecto", 1001, "Vida del proyecto = 1001: debe estar entre 1 y 1000."},
      {"VidaDelProyecto", 1000, std::nullopt},
      {"PrecioPanel", 0, std::nullopt},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(ProblemaDeRango(*BuscarCampo(c.campo), c.valor), c.mensaje)
        << c.campo << " = " << c.valor;
  }
  // A project life is a whole number of years.
  EXPECT_EQ(ProblemaDeTipo(*BuscarCampo("VidaDelProyecto"), 20.5),
            "VidaDelProyecto es un número entero: no puede valer 20.5");
}

}  // namespace
}  // namespace albor
