#include "study/validacion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "numeric/errores.h"
#include "scenario/archivoescenario.h"

namespace albor {
namespace {

namespace fs = std::filesystem;

TEST(Validacion, LosValoresPorOmisionSonValidos) {
  EXPECT_TRUE(RevisarEscenario(Escenario()).empty());
  EXPECT_NO_THROW(VerificarEscenario(Escenario()));
}

// Each field against its meaning: the field named, its value and what is
// allowed; the edges of each range are accepted.
TEST(Validacion, CadaCampoContraSuSignificado) {
  struct Caso {
    const char* pregunta;
    void (*cambiar)(Escenario&);
    const char* campo;  // nullptr: accepted
    const char* mensaje;
  };
  const Caso casos[] = {
      {"negative panels", [](Escenario& e) { e.NPaneles = -1; }, "NPaneles",
       "Número de paneles = -1: debe ser 0 o más."},
      {"no panels", [](Escenario& e) { e.NPaneles = 0; }, nullptr, nullptr},
      {"negative peak power", [](Escenario& e) { e.PotenciaPicoPorPanel = -48; },
       "PotenciaPicoPorPanel", "Potencia pico por panel = -48: no puede ser negativa."},
      {"tilt above 180", [](Escenario& e) { e.Angulo = 180.5; }, "Angulo",
       "Ángulo de colocación de los paneles = 180.5: debe estar entre 0 y 180 grados."},
      {"tilt 180", [](Escenario& e) { e.Angulo = 180; }, nullptr, nullptr},
      {"negative monthly tilt", [](Escenario& e) { e.AngulosMensuales[3] = -1; },
       "AngulosMensuales[3]",
       "Ángulo de colocación de los paneles en el mes 3 = -1: debe estar entre 0 y 180 grados."},
      {"negative load", [](Escenario& e) { e.CurvaDeCarga[7] = -0.5; }, "CurvaDeCarga[7]",
       "Curva de carga, 7 h = -0.5: no puede ser negativa."},
      {"negative seasonal factor", [](Escenario& e) { e.FactoresEstacionales[11] = -1; },
       "FactoresEstacionales[11]", "Factor estacional del mes 12 = -1: no puede ser negativo."},
      {"one year", [](Escenario& e) { e.FijarAniosASimular(1); }, "AniosASimular",
       "Cantidad de años a simular = 1: debe estar entre 2 y 100000."},
      {"two years", [](Escenario& e) { e.FijarAniosASimular(2); }, nullptr, nullptr},
      {"100 000 years", [](Escenario& e) { e.FijarAniosASimular(100000); }, nullptr, nullptr},
      {"100 001 years", [](Escenario& e) { e.FijarAniosASimular(100001); }, "AniosASimular",
       "Cantidad de años a simular = 100001: debe estar entre 2 y 100000."},
      {"no allowed days", [](Escenario& e) { e.DiasDeDeficitPermitidos = 0; }, nullptr, nullptr},
      {"366 allowed days", [](Escenario& e) { e.DiasDeDeficitPermitidos = 366; }, nullptr, nullptr},
      {"367 allowed days", [](Escenario& e) { e.DiasDeDeficitPermitidos = 367; },
       "DiasDeDeficitPermitidos", "Días de déficit permitidos = 367: debe estar entre 0 y 366."},
      {"negative allowed days", [](Escenario& e) { e.DiasDeDeficitPermitidos = -1; },
       "DiasDeDeficitPermitidos", nullptr},
      {"latitude not a number", [](Escenario& e) { e.Latitud = std::nan(""); }, "Latitud",
       "Latitud = NaN: debe ser un número finito."},
      {"infinite capacity", [](Escenario& e) { e.Capacidad = INFINITY; }, "Capacidad",
       "Capacidad del banco (20h) = infinito: debe ser un número finito."},
      {"no capacity", [](Escenario& e) { e.Capacidad = 0; }, "Capacidad",
       "Capacidad del banco (20h) = 0: debe ser mayor que 0."},
      {"depth above 1", [](Escenario& e) { e.ProfundidadPermitida = 1.5; }, "ProfundidadPermitida",
       "Profundidad de descarga permitida = 1.5: debe estar entre 0 y 1."},
      {"temperature factor not positive", [](Escenario& e) { e.CoeficienteTermico = 0.2; },
       "CoeficienteTermico",
       "El factor de temperatura 1 + coeficiente térmico × (15 − temperatura nominal) = -1: "
       "debe ser mayor que 0."},
      {"life curve depths swapped",
       [](Escenario& e) { std::swap(e.VidaUtil_Profundidad1, e.VidaUtil_Profundidad2); },
       "VidaUtil_Profundidad1",
       "Profundidad de descarga del punto 1 = 0.5: debe ser menor que la del punto 2 (0.3)."},
      {"site outside the grid", [](Escenario& e) { e.Latitud = 40; }, nullptr, nullptr},
      {"latitude beyond the pole", [](Escenario& e) { e.Latitud = 91; }, "Latitud", nullptr},
      {"a load of nothing", [](Escenario& e) { e.FactoresEstacionales.fill(0); }, "CurvaDeCarga[0]",
       nullptr},
      // A battery value that is not finite is told alone: the bank's own
      // checks, which would also refuse the capacity of 0, wait for it.
      {"voltage not a number, no capacity",
       [](Escenario& e) {
         e.Tension = std::nan("");
         e.Capacidad = 0;
       },
       "Tension", "Tensión nominal = NaN: debe ser un número finito."},
      {"more cycles deeper", [](Escenario& e) { e.VidaUtil_Ciclos2 = 1300; }, "VidaUtil_Ciclos2",
       "Cantidad de ciclos del punto 2 = 1300: no puede ser mayor que la del punto 1 (1200)."},
      {"monthly switch any value", [](Escenario& e) { e.UnAnguloPorMes = -7; }, nullptr, nullptr},
  };
  for (const auto& c : casos) {
    Escenario e;
    c.cambiar(e);
    const auto problemas = RevisarEscenario(e);
    if (c.campo == nullptr) {
      EXPECT_TRUE(problemas.empty()) << c.pregunta << ": " << problemas.front().Mensaje;
      continue;
    }
    ASSERT_EQ(problemas.size(), 1u) << c.pregunta;
    EXPECT_EQ(problemas[0].Campo, c.campo) << c.pregunta;
    if (c.mensaje != nullptr) {
      EXPECT_EQ(problemas[0].Mensaje, c.mensaje) << c.pregunta;
    }
    try {
      VerificarEscenario(e);
      ADD_FAILURE() << c.pregunta;
    } catch (const ErrorAlbor& error) {
      EXPECT_EQ(error.Clase(), ClaseDeError::Rango);
      EXPECT_EQ(error.what(), problemas[0].Mensaje);
    }
  }
}

TEST(Validacion, TodosLosProblemasEnElOrdenDelArchivo) {
  Escenario e;
  e.FijarAniosASimular(0);
  e.NPaneles = -1;
  e.CurvaDeCarga[2] = -1;
  const auto problemas = RevisarEscenario(e);
  ASSERT_EQ(problemas.size(), 3u);
  EXPECT_EQ(problemas[0].Campo, "CurvaDeCarga[2]");
  EXPECT_EQ(problemas[1].Campo, "NPaneles");
  EXPECT_EQ(problemas[2].Campo, "AniosASimular");
}

TEST(Validacion, FueraDeLaGrilla) {
  struct Caso {
    double latitud, longitud;
    bool fuera;
  };
  const Caso casos[] = {{31.7, 56.0, false}, {30, 53.5, false}, {35, 58.5, false},
                        {29.9, 56, true},    {35.1, 56, true},  {32, 53.4, true},
                        {32, 58.6, true},    {-31.7, 56, true}};
  for (const auto& c : casos) {
    EXPECT_EQ(FueraDeLaGrilla(c.latitud, c.longitud), c.fuera) << c.latitud << " " << c.longitud;
  }
}

// A file whose value is against its meaning is refused naming the file and
// the line the value stood on.
TEST(Validacion, LeerEscenarioNombraArchivoYLinea) {
  const fs::path carpeta = fs::temp_directory_path() / "albor-validacion";
  fs::create_directories(carpeta);
  const fs::path archivo = carpeta / "malo.esc";
  Escenario e;
  e.Capacidad = -150;
  TransferirEscenario(e, archivo, TModoArchivo::Escritura);
  try {
    LeerEscenario(archivo);
    ADD_FAILURE();
  } catch (const ErrorAlbor& error) {
    EXPECT_EQ(
        std::string(error.what()),
        archivo.string() + ", línea 39: Capacidad del banco (20h) = -150: debe ser mayor que 0.");
  }
  TransferirEscenario(e = Escenario(), archivo, TModoArchivo::Escritura);
  EXPECT_EQ(LeerEscenario(archivo), Escenario());
  fs::remove_all(carpeta);
}

}  // namespace
}  // namespace albor
