#include "scenario/campos.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "numeric/errores.h"
#include "numeric/formatos.h"
#include "scenario/archivoescenario.h"

namespace albor {
namespace {

namespace fs = std::filesystem;

// A value for field i unlike any other field's and unlike its default, of
// the field's kind: a switch takes the opposite of its default.
double ValorPropio(const TCampoEscenario& campo, std::size_t i) {
  switch (campo.Tipo) {
    case TTipoDeCampo::Real: return 1000.25 + static_cast<double>(i);
    case TTipoDeCampo::Entero: return 1000.0 + static_cast<double>(i);
    case TTipoDeCampo::Booleano: return campo.PorOmision != 0 ? 0 : 1;
  }
  return 0;
}

std::vector<std::string> Lineas(const fs::path& archivo) {
  std::ifstream entrada(archivo, std::ios::binary);
  const std::string texto{std::istreambuf_iterator<char>(entrada), {}};
  std::vector<std::string> lineas;
  for (std::size_t inicio = 0; inicio < texto.size();) {
    const std::size_t fin = texto.find("\r\n", inicio);
    lineas.push_back(texto.substr(inicio, fin - inicio));
    inicio = fin + 2;
  }
  return lineas;
}

// Every key reaches its own value: set each field by its key to a value of
// its own, then the file holds field i's value on line i, reading it back
// gives every value again, and no two keys share a value of the scenario.
TEST(Campos, CadaClaveLlegaASuValorYASuLinea) {
  const std::vector<TCampoEscenario>& campos = CamposDeEscenario();
  // The 69 values of the first files, then those added at the end.
  ASSERT_GT(campos.size(), 69u);
  EXPECT_EQ(campos[68].Nombre, "UsarModeloCEGH");
  std::set<std::string> claves;
  for (const TCampoEscenario& c : campos) EXPECT_TRUE(claves.insert(c.Nombre).second) << c.Nombre;

  Escenario e;
  for (std::size_t i = 0; i < campos.size(); ++i) {
    FijarCampo(e, campos[i].Nombre, ValorPropio(campos[i], i));
  }
  for (std::size_t i = 0; i < campos.size(); ++i) {
    EXPECT_EQ(campos[i].Valor(e), ValorPropio(campos[i], i)) << campos[i].Nombre;
  }
  EXPECT_EQ(e.NPaneles, 1000 + 50);  // the 51st value of the file
  EXPECT_EQ(e.CurvaDeCarga[23], 1000.25 + 25);
  EXPECT_EQ(e.AngulosMensuales[1], 1000.25 + 54);
  EXPECT_EQ(e.AniosASimular(), 1000 + 66);
  EXPECT_FALSE(e.UsarModeloCEGH);
  EXPECT_TRUE(e.SolMedido);

  const fs::path archivo =
      fs::temp_directory_path() / ("albor-campos-" + std::to_string(::getpid()) + ".esc");
  TransferirEscenario(e, archivo, TModoArchivo::Escritura);
  const std::vector<std::string> lineas = Lineas(archivo);
  ASSERT_EQ(lineas.size(), campos.size());
  for (std::size_t i = 0; i < campos.size(); ++i) {
    const double x = ValorPropio(campos[i], i);
    const std::string esperado = campos[i].Tipo == TTipoDeCampo::Real
                                     ? FormatoE(x)
                                     : std::to_string(static_cast<int32_t>(x));
    EXPECT_EQ(lineas[i], esperado) << "line " << i + 1 << ", " << campos[i].Nombre;
  }
  EXPECT_EQ(LeerArchivoEscenario(archivo), e);
  fs::remove(archivo);
}

// What a file that ends early gives: the 68 first values have always been
// there and are required, UsarModeloCEGH reads false as it always has, and
// a field described without saying otherwise (one added later, at the end)
// takes its default, so that older files still read.
TEST(Campos, ArchivosQueTerminanAntes) {
  const std::vector<TCampoEscenario>& campos = CamposDeEscenario();
  ASSERT_GE(campos.size(), 69u);
  for (std::size_t i = 0; i < 68; ++i) {
    EXPECT_EQ(campos[i].SiFalta, TSiFaltaElValor::Error) << campos[i].Nombre;
  }
  EXPECT_EQ(campos[68].Nombre, "UsarModeloCEGH");
  EXPECT_EQ(campos[68].SiFalta, TSiFaltaElValor::Cero);
  for (std::size_t i = 69; i < campos.size(); ++i) {
    EXPECT_EQ(campos[i].SiFalta, TSiFaltaElValor::PorOmision) << campos[i].Nombre;
  }
  EXPECT_EQ(TCampoEscenario{}.SiFalta, TSiFaltaElValor::PorOmision);
}

// A value the field's kind cannot hold is refused naming the key, and the
// scenario stays as it was; a value of the right kind is then judged by
// the field's range, in the words people read.
TEST(Campos, ValoresQueElCampoNoAdmite) {
  struct Caso {
    const char* campo;
    double valor;
    const char* tipo;   // FijarCampo's refusal, nullptr: accepted
    const char* rango;  // ProblemaDeRango's message, nullptr: none
  };
  const Caso casos[] = {
      {"capacidad", 1, "El escenario no tiene ningún campo llamado «capacidad»", nullptr},
      {"NPaneles", 2.5, "NPaneles es un número entero: no puede valer 2.5", nullptr},
      {"NPaneles", 3e9, "NPaneles es un número entero: no puede valer 3e+09", nullptr},
      {"NPaneles", -4, nullptr, "Número de paneles = -4: debe ser 0 o más."},
      {"NPaneles", 2147483647, nullptr,
       "Número de paneles = 2147483647: no puede pasar de 1000000: ninguna instalación aislada "
       "tiene tantos."},
      {"AniosASimular", 1, nullptr, "Cantidad de años a simular = 1: debe estar entre 2 y 100000."},
      {"UsarModeloCEGH", 2, "UsarModeloCEGH es un sí o no: vale 0 o 1, no 2", nullptr},
      {"UsarModeloCEGH", 0.5, "UsarModeloCEGH es un sí o no: vale 0 o 1, no 0.5", nullptr},
      {"UsarModeloCEGH", 0, nullptr, nullptr},
      {"CurvaDeCarga[3]", -0.5, nullptr, "Curva de carga, 3 h = -0.5: no puede ser negativa."},
      {"Latitud", NAN, nullptr, "Latitud = NaN: debe ser un número finito."},
      {"Latitud", -90, nullptr, nullptr},
      {"Capacidad", -INFINITY, nullptr,
       "Capacidad del banco (20h) = -infinito: debe ser un número finito."},
      // Physical bounds: the limit itself passes, beyond it the reason.
      {"PotenciaPicoPorPanel", 1e5, nullptr, nullptr},
      {"PotenciaPicoPorPanel", 4e302, nullptr,
       "Potencia pico por panel = 4e+302: no puede pasar de 100000 W: ningún panel da tanto."},
      {"PotenciaPicoPorPanel", -1, nullptr, "Potencia pico por panel = -1: no puede ser negativa."},
      {"NPaneles", 1e6, nullptr, nullptr},
      {"NPaneles", 1000001, nullptr,
       "Número de paneles = 1000001: no puede pasar de 1000000: ninguna instalación aislada "
       "tiene tantos."},
      {"Capacidad", 1e7, nullptr, nullptr},
      {"Capacidad", 2e7, nullptr,
       "Capacidad del banco (20h) = 2e+07: no puede pasar de 10000000 Ah: ningún banco de "
       "baterías tiene tanta."},
      {"Capacidad", -5, nullptr, nullptr},  // left to the bank's own checks
      {"Tension", 2000, nullptr, nullptr},
      {"Tension", 2000.5, nullptr,
       "Tensión nominal = 2000.5: no puede pasar de 2000 V: ningún banco de baterías trabaja a "
       "tanta."},
      {"CurvaDeCarga[23]", 1e7, nullptr, nullptr},
      {"CurvaDeCarga[23]", 1e8, nullptr,
       "Curva de carga, 23 h = 1e+08: no puede pasar de 10000000 W: ninguna instalación "
       "aislada consume tanto."},
      {"AngulosMensuales[12]", 180.5, nullptr,
       "Ángulo de colocación de los paneles en el mes 12 = 180.5: debe estar entre 0 y 180 "
       "grados."},
  };
  for (const Caso& c : casos) {
    Escenario e;
    const Escenario antes = e;
    try {
      FijarCampo(e, c.campo, c.valor);
      EXPECT_EQ(c.tipo, nullptr) << c.campo << " " << c.valor;
    } catch (const ErrorAlbor& error) {
      ASSERT_NE(c.tipo, nullptr) << c.campo << " " << c.valor << ": " << error.what();
      EXPECT_EQ(error.what(), std::string(c.tipo));
      EXPECT_EQ(error.Clase(), ClaseDeError::Rango);
      EXPECT_EQ(e, antes);
      continue;
    }
    const auto problema = ProblemaDeRango(*BuscarCampo(c.campo), c.valor);
    if (c.rango == nullptr) {
      EXPECT_FALSE(problema) << *problema;
    } else {
      EXPECT_EQ(problema.value_or("(nada)"), c.rango);
    }
  }
}

// The unit of CoeficienteTermico, a factor on the capacity per degree, is
// said once and reaches the dialog, the JSON key and the sweep's header.
TEST(Campos, UnaUnidadEnTodasPartes) {
  const TCampoEscenario& c = *BuscarCampo("CoeficienteTermico");
  EXPECT_EQ(c.Unidad, "1/ºC");
  EXPECT_EQ(RotuloDeCampo(c),
            "Coeficiente de variación de la capacidad con la temperatura [1/ºC]:");
  EXPECT_EQ(ClaveJson(c), "CoeficienteTermico_por_C");
  EXPECT_EQ(ConUnidad(c), "CoeficienteTermico [1/°C]");
  // Counts show no unit in their label nor in their key; a table's key is
  // its group's.
  EXPECT_EQ(RotuloDeCampo(*BuscarCampo("AniosASimular")), "Cantidad de años a simular:");
  EXPECT_EQ(RotuloDeCampo(*BuscarCampo("NPaneles")), "Cantidad de paneles:");
  EXPECT_EQ(ClaveJson(*BuscarCampo("VidaUtil_Ciclos1")), "VidaUtil_Ciclos1");
  EXPECT_EQ(ClaveJson(*BuscarCampo("AngulosMensuales[3]")), "AngulosMensuales_grados");
  EXPECT_EQ(ConUnidad(*BuscarCampo("CurvaDeCarga[7]")), "CurvaDeCarga[7] [W]");
}

// Switches are never varied; a tilt is not varied while the study ignores
// it.
TEST(Campos, QueSePuedeVariar) {
  Escenario unAngulo;
  Escenario porMes;
  porMes.UnAnguloPorMes = 1;
  struct Caso {
    const char* campo;
    const Escenario& base;
    bool seVaria;
  };
  const Caso casos[] = {
      {"UsarModeloCEGH", unAngulo, false},
      {"UnAnguloPorMes", unAngulo, false},
      {"Angulo", unAngulo, true},
      {"Angulo", porMes, false},
      {"AngulosMensuales[4]", unAngulo, false},
      {"AngulosMensuales[4]", porMes, true},
      {"NPaneles", porMes, true},
  };
  for (const Caso& c : casos) {
    const auto motivo = PorQueNoSeVaria(*BuscarCampo(c.campo), c.base);
    EXPECT_EQ(!motivo, c.seVaria) << c.campo << ": " << motivo.value_or("");
  }
  EXPECT_EQ(PorQueNoSeVaria(*BuscarCampo("AngulosMensuales[4]"), unAngulo).value_or(""),
            "AngulosMensuales[4] no se puede variar: el estudio no lo usa, porque con "
            "UnAnguloPorMes = 0 los paneles tienen un solo ángulo (Angulo)");
}

}  // namespace
}  // namespace albor
