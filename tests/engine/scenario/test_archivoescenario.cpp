#include "scenario/archivoescenario.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "comun/con_plazo.h"
#include "numeric/errores.h"
#include "scenario/campos.h"

namespace albor {
namespace {

namespace fs = std::filesystem;

// The file the defaults give, line by line.
const std::vector<std::string> kLineasPorDefecto = {
    " 3.17000000000000E+0001",  // 1 Latitud
    " 5.60000000000000E+0001",  // 2 Longitud
    " 0.00000000000000E+0000",  // 3-26 CurvaDeCarga, hour 0 first
    " 0.00000000000000E+0000",
    " 0.00000000000000E+0000",
    " 0.00000000000000E+0000",
    " 0.00000000000000E+0000",
    " 0.00000000000000E+0000",
    " 0.00000000000000E+0000",
    " 0.00000000000000E+0000",  // 10: hour 7
    " 3.00000000000000E+0000",
    " 3.00000000000000E+0000",
    " 9.00000000000000E+0000",
    " 1.30000000000000E+0001",
    " 7.30000000000000E+0001",
    " 1.30000000000000E+0001",
    " 1.30000000000000E+0001",
    " 0.00000000000000E+0000",
    " 0.00000000000000E+0000",
    " 1.00000000000000E+0001",
    " 1.90000000000000E+0001",
    " 9.00000000000000E+0000",
    " 0.00000000000000E+0000",
    " 0.00000000000000E+0000",
    " 0.00000000000000E+0000",
    " 0.00000000000000E+0000",  // 26: hour 23
    " 1.20000000000000E+0000",  // 27-38 FactoresEstacionales, January first
    " 1.20000000000000E+0000",
    " 1.20000000000000E+0000",
    " 1.00000000000000E+0000",
    " 1.00000000000000E+0000",
    " 1.00000000000000E+0000",
    " 1.00000000000000E+0000",
    " 1.00000000000000E+0000",
    " 1.00000000000000E+0000",
    " 1.20000000000000E+0000",
    " 1.20000000000000E+0000",
    " 1.20000000000000E+0000",
    " 1.50000000000000E+0002",  // 39 Capacidad
    " 1.00000000000000E-0003",  // 40 CoeficienteTermico
    " 2.50000000000000E+0001",  // 41 TemperaturaNominal
    " 3.00000000000000E+0001",  // 42 ImaxDescarga
    " 2.00000000000000E+0001",  // 43 ImaxRecarga
    " 1.20000000000000E+0001",  // 44 Tension
    " 3.00000000000000E-0001",  // 45 ProfundidadPermitida
    " 9.20000000000000E-0001",  // 46 RendimientoCarga
    " 3.00000000000000E-0001",  // 47 VidaUtil_Profundidad1
    " 1.20000000000000E+0003",  // 48 VidaUtil_Ciclos1
    " 5.00000000000000E-0001",  // 49 VidaUtil_Profundidad2
    " 2.00000000000000E+0002",  // 50 VidaUtil_Ciclos2
    "1",                        // 51 NPaneles
    " 4.80000000000000E+0001",  // 52 PotenciaPicoPorPanel
    " 5.00000000000000E+0001",  // 53 Angulo
    "0",                        // 54 UnAnguloPorMes
    " 5.00000000000000E+0001",  // 55-66 AngulosMensuales, January first
    " 5.00000000000000E+0001",
    " 5.00000000000000E+0001",
    " 5.00000000000000E+0001",
    " 5.00000000000000E+0001",
    " 5.00000000000000E+0001",
    " 5.00000000000000E+0001",
    " 5.00000000000000E+0001",
    " 5.00000000000000E+0001",
    " 5.00000000000000E+0001",
    " 5.00000000000000E+0001",
    " 5.00000000000000E+0001",
    "100",  // 67 AniosASimular
    "10",   // 68 DiasDeDeficitPermitidos
    "1",    // 69 UsarModeloCEGH
};

std::string Unir(const std::vector<std::string>& lineas, const std::string& fin = "\r\n") {
  std::string texto;
  for (const auto& l : lineas) texto += l + fin;
  return texto;
}

// The lines the writer gives the fields added after the 69th, each at its
// default, up to the one named (all of them without a name).
std::string AgregadosPorOmision(std::string_view hasta = {}) {
  std::string s;
  const std::vector<TCampoEscenario>& campos = CamposDeEscenario();
  for (std::size_t i = 69; i < campos.size() && campos[i].Nombre != hasta; ++i) {
    const double x = campos[i].PorOmision;
    s += (campos[i].Tipo == TTipoDeCampo::Real ? FormatoE(x)
                                               : std::to_string(static_cast<int32_t>(x))) +
         "\r\n";
  }
  return s;
}

// A scenario unlike the defaults in every field, with values that take all
// 15 digits of the real form and both signs.
Escenario EscenarioDistinto() {
  Escenario e;
  e.Latitud = -1.0 / 3.0;
  e.Longitud = 123.456789012345;
  for (int h = 0; h <= 23; ++h) e.CurvaDeCarga[h] = 1.5 * h + 0.1;
  for (int m = 0; m <= 11; ++m) e.FactoresEstacionales[m] = 0.7 + m / 7.0;
  e.Capacidad = 2.0e5;
  e.CoeficienteTermico = -2.5e-7;
  e.TemperaturaNominal = 19.9;
  e.ImaxDescarga = 31.0;
  e.ImaxRecarga = 21.0;
  e.Tension = 48.0;
  e.ProfundidadPermitida = 0.65;
  e.RendimientoCarga = 0.875;
  e.VidaUtil_Profundidad1 = 0.2;
  e.VidaUtil_Ciclos1 = 3000.0;
  e.VidaUtil_Profundidad2 = 0.8;
  e.VidaUtil_Ciclos2 = 450.0;
  e.NPaneles = 12;
  e.PotenciaPicoPorPanel = 250.0;
  e.Angulo = 33.3;
  e.UnAnguloPorMes = 1;
  for (int i = 1; i <= 12; ++i) e.AngulosMensuales[i] = 10.0 + 5.0 * i;
  e.FijarAniosASimular(-7);
  e.DiasDeDeficitPermitidos = 2147483647;
  e.UsarModeloCEGH = false;
  return e;
}

class ArchivoEscenario : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* prueba = ::testing::UnitTest::GetInstance()->current_test_info();
    carpeta_ = fs::temp_directory_path() /
               ("albor-escenario-" + std::to_string(::getpid()) + "-" + prueba->name());
    fs::remove_all(carpeta_);
    fs::create_directories(carpeta_);
    archivo_ = carpeta_ / "prueba.esc";
  }
  void TearDown() override { fs::remove_all(carpeta_); }

  void Escribir(const std::string& texto) const {
    std::ofstream f(archivo_, std::ios::binary);
    f << texto;
  }
  std::string Contenido() const {
    std::ifstream f(archivo_, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  }
  Escenario Leer(const std::string& texto, Escenario e = Escenario()) const {
    Escribir(texto);
    TransferirEscenario(e, archivo_, TModoArchivo::Lectura);
    return e;
  }
  std::string Guardar(Escenario e) const {
    TransferirEscenario(e, archivo_, TModoArchivo::Escritura);
    return Contenido();
  }

  fs::path carpeta_;
  fs::path archivo_;
};

// The exact error of a read, or "" when it succeeds.
std::string ErrorAlLeer(Escenario& e, const fs::path& archivo, ClaseDeError* clase = nullptr) {
  try {
    TransferirEscenario(e, archivo, TModoArchivo::Lectura);
  } catch (const ErrorAlbor& error) {
    if (clase != nullptr) *clase = error.Clase();
    return error.what();
  }
  return "";
}

TEST_F(ArchivoEscenario, LosValoresPorDefectoDanLas69LineasExactas) {
  ASSERT_EQ(kLineasPorDefecto.size(), 69u);
  EXPECT_EQ(Guardar(Escenario()), Unir(kLineasPorDefecto));
}

// The measured-years sun is the 70th value: a scenario that leaves it off
// is saved as before, one that sets it gains the line and reads it back,
// and a file of 69 values reads it off.
TEST_F(ArchivoEscenario, SolMedidoAlFinal) {
  Escenario medido;
  medido.SolMedido = true;
  std::vector<std::string> lineas = kLineasPorDefecto;
  lineas.push_back("1");
  EXPECT_EQ(Guardar(medido), Unir(lineas));
  EXPECT_TRUE(Leer(Unir(lineas)).SolMedido);
  Escenario viejo = medido;
  EXPECT_FALSE(Leer(Unir(kLineasPorDefecto), viejo).SolMedido);
}

TEST_F(ArchivoEscenario, LeerYGuardarReproduceElArchivoByteAByte) {
  const std::string original = Guardar(EscenarioDistinto());
  const Escenario leido = Leer(original);
  EXPECT_EQ(Guardar(leido), original);
  // Values of 15 digits or fewer come back exactly.
  EXPECT_EQ(leido.Longitud, 123.456789012345);
  EXPECT_EQ(leido.CoeficienteTermico, -2.5e-7);
  EXPECT_EQ(leido.AniosASimular(), -7);
  EXPECT_EQ(leido.DiasDeDeficitPermitidos, 2147483647);
  EXPECT_FALSE(leido.UsarModeloCEGH);
  // And reading the defaults' file gives the defaults.
  EXPECT_EQ(Leer(Unir(kLineasPorDefecto), EscenarioDistinto()), Escenario());
}

TEST_F(ArchivoEscenario, NumerosLibresYTextoTrasElNumero) {
  std::vector<std::string> lineas = kLineasPorDefecto;
  lineas[0] = "31.7";
  lineas[1] = "-5";
  lineas[2] = "\t  +2.5e1   comment";
  lineas[3] = ".5";
  lineas[4] = "7.";
  lineas[5] = "1E-2";
  lineas[43] = "12 V";  // Tension
  lineas[50] = "  +3";  // NPaneles
  lineas[66] = "-0";    // AniosASimular
  const Escenario e = Leer(Unir(lineas), EscenarioDistinto());
  EXPECT_EQ(e.Latitud, 31.7);
  EXPECT_EQ(e.Longitud, -5.0);
  EXPECT_EQ(e.CurvaDeCarga[0], 25.0);
  EXPECT_EQ(e.CurvaDeCarga[1], 0.5);
  EXPECT_EQ(e.CurvaDeCarga[2], 7.0);
  EXPECT_EQ(e.CurvaDeCarga[3], 0.01);
  EXPECT_EQ(e.Tension, 12.0);
  EXPECT_EQ(e.NPaneles, 3);
  EXPECT_EQ(e.AniosASimular(), 0);
  EXPECT_EQ(e.Capacidad, 150.0);
}

// Blank lines, lone-LF line ends, and blank lines made of spaces and tabs
// are all passed over before a value.
TEST_F(ArchivoEscenario, LineasVaciasYFinesDeLineaLF) {
  const std::string original = Guardar(EscenarioDistinto());
  const Escenario esperado = Leer(original);
  std::vector<std::string> lineas;
  std::istringstream guardado(original);
  for (std::string l; std::getline(guardado, l);) {
    lineas.push_back(l);  // keeps its CR
    lineas.push_back("");
  }
  lineas.insert(lineas.begin() + 40, " \t \r");
  EXPECT_EQ(Leer(Unir(lineas, "\n")), esperado);

  std::vector<std::string> soloLF = kLineasPorDefecto;
  EXPECT_EQ(Leer(Unir(soloLF, "\n"), EscenarioDistinto()), Escenario());
}

// A lone CR does not end a line: the second number shares the first line and
// is skipped with it.
TEST_F(ArchivoEscenario, UnCRSoloNoTerminaLaLinea) {
  std::vector<std::string> lineas = kLineasPorDefecto;
  lineas[0] = "1\r2";
  const Escenario e = Leer(Unir(lineas));
  EXPECT_EQ(e.Latitud, 1.0);
  EXPECT_EQ(e.Longitud, 56.0);
}

// The installation's fields (calendar life, losses, controller, inverter)
// come after line 69: a scenario that leaves them at their defaults is the
// 69 lines of old, an old file reads their defaults, and a value set is
// written up to its own line and read back.
TEST_F(ArchivoEscenario, CamposDeLaInstalacionTrasLaLinea69) {
  const Escenario viejo = Leer(Unir(kLineasPorDefecto), EscenarioDistinto());
  EXPECT_EQ(viejo.VidaCalendario, 0.0);
  EXPECT_EQ(viejo.Regulador, 0);
  EXPECT_EQ(viejo.RendimientoMPPT, 0.97);
  EXPECT_EQ(viejo.PotenciaInversor, 0.0);
  EXPECT_TRUE(viejo.InversorSiempreEncendido);

  Escenario e;
  e.VidaCalendario = 12.5;
  const std::string conVida = Guardar(e);
  // The fields added before it at their defaults, then its value.
  EXPECT_EQ(conVida, Unir(kLineasPorDefecto) + AgregadosPorOmision("VidaCalendario") +
                         " 1.25000000000000E+0001\r\n");
  EXPECT_EQ(Leer(conVida), e);

  // The last of them off its default writes every one before it.
  e.PerdidasSistema = 8;
  e.Regulador = 2;
  e.TensionMaximaPotencia = 17.5;
  e.FraccionCA = 0.6;
  e.PotenciaInversor = 800;
  e.InversorSiempreEncendido = false;
  const std::string todo = Guardar(e);
  EXPECT_EQ(Leer(todo), e);
  EXPECT_EQ(Guardar(Leer(todo)), todo);
}

TEST_F(ArchivoEscenario, ArchivoDe68LineasLeeFalsoElUltimoValor) {
  std::vector<std::string> lineas = kLineasPorDefecto;
  lineas.pop_back();
  const Escenario e = Leer(Unir(lineas));
  EXPECT_FALSE(e.UsarModeloCEGH);
  EXPECT_EQ(e.DiasDeDeficitPermitidos, 10);
}

TEST_F(ArchivoEscenario, TextoNoNumericoEnLaLinea69LeeVerdadero) {
  for (const char* texto : {"yes", "1.0", "99999999999"}) {
    std::vector<std::string> lineas = kLineasPorDefecto;
    lineas[68] = texto;
    Escribir(Unir(lineas));
    Escenario e = EscenarioDistinto();
    EXPECT_EQ(ErrorAlLeer(e, archivo_), "") << texto;
    EXPECT_TRUE(e.UsarModeloCEGH) << texto;
    EXPECT_EQ(e.DiasDeDeficitPermitidos, 10) << texto;
  }
}

// A bad value stops the read with a message naming the file, the line, the
// field and what was found; the scenario keeps every value it had.
TEST_F(ArchivoEscenario, ComaDecimalEnLaLinea40NoCambiaNada) {
  std::vector<std::string> lineas = kLineasPorDefecto;
  lineas[39] = "0,001";
  Escribir(Unir(lineas));

  Escenario e = EscenarioDistinto();
  ClaseDeError clase = ClaseDeError::General;
  EXPECT_EQ(ErrorAlLeer(e, archivo_, &clase),
            archivo_.string() +
                ", línea 40 (Coeficiente térmico de la capacidad): se esperaba un número y se "
                "encontró «0,001»");
  EXPECT_EQ(clase, ClaseDeError::EntradaSalida);
  EXPECT_EQ(e, EscenarioDistinto());
}

TEST_F(ArchivoEscenario, TextosQueNoSonNumeros) {
  struct Caso {
    int linea;  // 0-based
    const char* texto;
    const char* hallado;  // the end of the message
  };
  // Reals: a decimal comma, words, the special values of C, hexadecimal,
  // a bare sign or point, a bare exponent, a value beyond the double range.
  // Integers: a decimal point or an exponent, a value beyond 32 bits.
  const char* const real = "se esperaba un número y se encontró «";
  const char* const entero = "se esperaba un número entero y se encontró «";
  const Caso casos[] = {{0, "0,001", real},
                        {0, "abc", real},
                        {0, "nan", real},
                        {0, "inf", real},
                        {0, "0x1p3", real},
                        {0, "-", real},
                        {0, ".", real},
                        {0, "1e", real},
                        {0, "e5", real},
                        {0, "1.2.3", real},
                        {0, "1e400", "el número «"},
                        {50, "1.0", entero},
                        {50, "1e2", entero},
                        {50, "$10", entero},
                        {50, "2147483648", "el entero «"},
                        {66, "-2147483649", "el entero «"}};
  for (const auto& c : casos) {
    std::vector<std::string> lineas = kLineasPorDefecto;
    lineas[static_cast<std::size_t>(c.linea)] = c.texto;
    Escribir(Unir(lineas));
    Escenario e = EscenarioDistinto();
    const std::string error = ErrorAlLeer(e, archivo_);
    const std::string inicio = archivo_.string() + ", línea " + std::to_string(c.linea + 1) + " (";
    EXPECT_EQ(error.rfind(inicio, 0), 0u) << c.texto << ": " << error;
    EXPECT_NE(error.find(std::string("): ") + c.hallado + c.texto + "»"), std::string::npos)
        << c.texto << ": " << error;
    EXPECT_EQ(e, EscenarioDistinto()) << c.texto;
  }
}

TEST_F(ArchivoEscenario, LimitesDelRangoYFichasLargas) {
  std::vector<std::string> lineas = kLineasPorDefecto;
  lineas[0] = "1e-400";  // below the smallest double: zero
  lineas[1] = "-1.7976931348623157e308";
  lineas[2] = std::string(64, '1');  // 64 characters make a real
  lineas[50] = "-2147483648";
  lineas[53] = std::string(31, '0') + "7";  // 32 characters make an integer
  const Escenario e = Leer(Unir(lineas));
  EXPECT_EQ(e.Latitud, 0.0);
  EXPECT_EQ(e.Longitud, -1.7976931348623157e308);
  EXPECT_DOUBLE_EQ(e.CurvaDeCarga[0], 1.1111111111111111e63);
  EXPECT_EQ(e.NPaneles, -2147483648);
  EXPECT_EQ(e.UnAnguloPorMes, 7);

  // One character more is refused, never cut to a different number.
  struct Caso {
    std::size_t linea;
    std::string texto;
    int largo;
  };
  const Caso largos[] = {{2, std::string(65, '1'), 64}, {53, std::string(32, '0') + "7", 32}};
  for (const auto& c : largos) {
    lineas = kLineasPorDefecto;
    lineas[c.linea] = c.texto;
    Escribir(Unir(lineas));
    Escenario otro = EscenarioDistinto();
    const std::string error = ErrorAlLeer(otro, archivo_);
    EXPECT_NE(error.find(", línea " + std::to_string(c.linea + 1) + " ("), std::string::npos)
        << error;
    EXPECT_NE(error.find("un valor de más de " + std::to_string(c.largo) + " caracteres"),
              std::string::npos)
        << error;
    EXPECT_EQ(otro, EscenarioDistinto());
  }
}

// A file that ends before its 68th value is refused, naming the value it
// lacks; an empty file says so. A Ctrl-Z ends the file as its true end does.
TEST_F(ArchivoEscenario, ArchivoCortoOVacioSeRechaza) {
  struct Caso {
    std::string texto;
    std::string error;
  };
  const auto linea = [this](int n) { return archivo_.string() + ", línea " + std::to_string(n); };
  // The first files held 69 values; the fields added since are optional.
  const auto total = [] { return std::string("69"); };
  const Caso casos[] = {
      {"10\r\n20\r\n", linea(3) + ": el archivo termina antes del valor 3 de " + total() +
                           " (Curva de carga, 0 h)"},
      {"10\r\n20\x1a\r\n30\r\n40\r\n", linea(2) + ": el archivo termina antes del valor 3 de " +
                                           total() + " (Curva de carga, 0 h)"},
      {"", "El archivo de escenario «" + archivo_.string() + "» está vacío: no tiene ningún valor"},
      {"\r\n  \r\n",
       "El archivo de escenario «" + archivo_.string() + "» está vacío: no tiene ningún valor"},
  };
  for (const auto& c : casos) {
    Escribir(c.texto);
    Escenario e = EscenarioDistinto();
    EXPECT_EQ(ErrorAlLeer(e, archivo_), c.error);
    EXPECT_EQ(e, EscenarioDistinto());
  }
  // Ending after the 68th value is no fault: the last value is optional.
  std::vector<std::string> lineas = kLineasPorDefecto;
  lineas.pop_back();
  Escribir(Unir(lineas));
  Escenario e;
  EXPECT_EQ(ErrorAlLeer(e, archivo_), "");
}

// Where each value was found, for the messages of the scenario's checks.
TEST_F(ArchivoEscenario, LineasDeLosCampos) {
  std::vector<std::string> lineas = kLineasPorDefecto;
  lineas.insert(lineas.begin() + 50, "");  // an empty line before NPaneles
  Escribir(Unir(lineas));
  std::vector<TCampoLeido> leidos;
  LeerArchivoEscenario(archivo_, &leidos);
  ASSERT_EQ(leidos.size(), CamposDeEscenario().size());
  EXPECT_EQ(leidos[0].Campo, "Latitud");
  EXPECT_EQ(leidos[0].Linea, 1);
  EXPECT_EQ(leidos[2].Campo, "CurvaDeCarga[0]");
  EXPECT_EQ(leidos[49].Campo, "VidaUtil_Ciclos2");
  EXPECT_EQ(leidos[49].Linea, 50);
  EXPECT_EQ(leidos[50].Campo, "NPaneles");
  EXPECT_EQ(leidos[50].Linea, 52);
  EXPECT_EQ(leidos[54].Campo, "AngulosMensuales[1]");
  EXPECT_EQ(leidos[68].Campo, "UsarModeloCEGH");
  EXPECT_EQ(leidos[68].Linea, 70);
}

TEST_F(ArchivoEscenario, UnAnguloPorMesSieteSeLeeYSeGuardaComoSiete) {
  std::vector<std::string> lineas = kLineasPorDefecto;
  lineas[53] = "7";
  const std::string texto = Unir(lineas);
  const Escenario e = Leer(texto);
  EXPECT_EQ(e.UnAnguloPorMes, 7);
  EXPECT_EQ(Guardar(e), texto);
}

TEST_F(ArchivoEscenario, GuardarTruncaUnArchivoMasLargo) {
  Escribir(std::string(5000, 'x'));
  EXPECT_EQ(Guardar(Escenario()), Unir(kLineasPorDefecto));
}

// The descriptors of this process, to see that no failure leaves a file open.
std::size_t ArchivosAbiertos() {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entrada : fs::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

TEST_F(ArchivoEscenario, ErroresDeAperturaNombranElArchivo) {
  const std::size_t abiertos = ArchivosAbiertos();
  Escenario e = EscenarioDistinto();
  ClaseDeError clase = ClaseDeError::General;
  const fs::path falta = carpeta_ / "no-existe.esc";
  EXPECT_EQ(ErrorAlLeer(e, falta, &clase),
            "No se puede abrir el archivo de escenario «" + falta.string() + "»: no existe");
  EXPECT_EQ(clase, ClaseDeError::EntradaSalida);
  EXPECT_EQ(e, EscenarioDistinto());  // nothing transferred
  EXPECT_EQ(ErrorAlLeer(e, carpeta_, &clase),
            "«" + carpeta_.string() + "» es una carpeta, no un archivo de escenario");
  EXPECT_EQ(clase, ClaseDeError::EntradaSalida);
  const fs::path sinCarpeta = carpeta_ / "falta" / "nuevo.esc";
  try {
    TransferirEscenario(e, sinCarpeta, TModoArchivo::Escritura);
    ADD_FAILURE() << "writing into a missing folder succeeded";
  } catch (const ErrorAlbor& error) {
    EXPECT_EQ(std::string(error.what()),
              "No se puede crear el archivo de escenario «" + sinCarpeta.string() + "»: no existe");
  }
  // A failed conversion closes the file as well.
  Escribir("abc\r\n");
  EXPECT_NE(ErrorAlLeer(e, archivo_).find("se encontró «abc»"), std::string::npos);
  EXPECT_EQ(ArchivosAbiertos(), abiertos);
}

// Only a regular file is read: a FIFO would block the program for ever, a
// device such as /dev/zero never end, a loop of links give a number for a
// reason. Each is refused at once, naming the file and what it is; the
// reader's own guard is tried too, as for a FIFO put in place of a file just
// after it was looked at. Each read runs in a child with a deadline, so a
// read that hangs fails instead of hanging the tests.
TEST_F(ArchivoEscenario, SoloSeLeenArchivosComunes) {
  const fs::path tubo = carpeta_ / "tubo.esc";
  const fs::path bucle = carpeta_ / "bucle.esc";
  ASSERT_EQ(mkfifo(tubo.c_str(), 0600), 0);
  fs::create_symlink(bucle.filename(), bucle);
  struct Caso {
    fs::path ruta;
    bool soloElLector;  // TArchivoEscenario without LeerArchivoEscenario's look
    std::string mensaje;
  };
  const Caso casos[] = {
      {tubo, false, "«" + tubo.string() + "» es una tubería (FIFO), no un archivo de escenario"},
      {"/dev/zero", false, "«/dev/zero» es un dispositivo, no un archivo de escenario"},
      {bucle, false,
       "No se puede abrir el archivo de escenario «" + bucle.string() +
           "»: demasiados niveles de enlaces simbólicos"},
      {tubo, true,
       "No se puede abrir el archivo de escenario «" + tubo.string() + "»: es una tubería (FIFO)"},
      {"/dev/zero", true,
       "No se puede abrir el archivo de escenario «/dev/zero»: es un dispositivo"},
  };
  for (const auto& c : casos) {
    const std::string visto = pruebas::EnHijoConPlazo([&] {
      Escenario e;
      if (c.soloElLector) {
        TArchivoEscenario archivo(c.ruta, TModoArchivo::Lectura);
        return std::string("abierto");
      }
      return ErrorAlLeer(e, c.ruta);
    });
    EXPECT_EQ(visto, c.soloElLector ? "excepción: " + c.mensaje : c.mensaje) << c.ruta;
  }
}

// Saving onto a FIFO would wait for a reader for ever (none) or hand the
// scenario to whatever program reads it: refused at once, naming the file
// and what it is, whether a reader is there or not. Each save runs in a
// child with a deadline of 1 s. A device is still written in place.
TEST_F(ArchivoEscenario, NoSeGuardaEnUnaTuberia) {
  const fs::path tubo = carpeta_ / "tubo.esc";
  ASSERT_EQ(mkfifo(tubo.c_str(), 0600), 0);
  const std::string mensaje = "excepción: No se puede crear el archivo de escenario «" +
                              tubo.string() + "»: es una tubería (FIFO)";
  const auto guardar = [](const fs::path& ruta) {
    return [ruta] {
      Escenario e;
      TransferirEscenario(e, ruta, TModoArchivo::Escritura);
      return std::string("guardado");
    };
  };
  EXPECT_EQ(pruebas::EnHijoConPlazo(guardar(tubo), 1), mensaje);
  // With a reader waiting, nothing reaches it either.
  const int lector = ::open(tubo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(lector, 0);
  EXPECT_EQ(pruebas::EnHijoConPlazo(guardar(tubo), 1), mensaje);
  char byte = 0;
  EXPECT_EQ(::read(lector, &byte, 1), 0);  // no writer left, no data
  ::close(lector);
  EXPECT_EQ(pruebas::EnHijoConPlazo(guardar("/dev/null"), 1), "guardado");
  EXPECT_TRUE(fs::is_fifo(tubo));
  EXPECT_EQ(std::distance(fs::directory_iterator(carpeta_), fs::directory_iterator()), 1);
}

// A read-only file is never saved over, whether its folder is closed to the
// user or open (where the rename could replace it). Run in a child process
// as the unprivileged user, who cannot override the modes as the superuser
// can.
TEST_F(ArchivoEscenario, UnArchivoDeSoloLecturaNoSeGuardaNiSeReemplaza) {
  const fs::perms carpetas[] = {fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec,
                                fs::perms::all};
  for (const fs::perms carpeta : carpetas) {
    SCOPED_TRACE(carpeta == fs::perms::all ? "carpeta abierta" : "carpeta cerrada");
    fs::permissions(carpeta_, fs::perms::all);
    if (fs::exists(archivo_)) fs::permissions(archivo_, fs::perms::owner_all);
    Escribir("solo lectura");
    fs::permissions(carpeta_, carpeta);
    fs::permissions(archivo_,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    auto intento = [&] {
      if (::geteuid() == 0 && ::setuid(65534) != 0) std::_Exit(2);
      Escenario e;
      try {
        TransferirEscenario(e, archivo_, TModoArchivo::Escritura);
        std::_Exit(3);
      } catch (const ErrorAlbor& error) {
        std::fprintf(stderr, "%s\n", error.what());
        std::_Exit(Contenido() == "solo lectura" ? 0 : 4);
      }
    };
    EXPECT_EXIT(intento(), ::testing::ExitedWithCode(0), "acceso denegado");
  }
  fs::permissions(carpeta_, fs::perms::all);
}

// A save that fails half-way (the file may grow no further, as on a full
// disk) leaves the previous file byte for byte and nothing beside it.
TEST_F(ArchivoEscenario, UnGuardadoFallidoDejaElArchivoAnterior) {
  const std::string anterior = Guardar(EscenarioDistinto());
  rlimit antes{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &antes), 0);
  auto* const senal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limite = antes;
  limite.rlim_cur = 500;  // bytes: about twenty of the 69 lines
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
  std::string error;
  try {
    Guardar(Escenario());
  } catch (const ErrorAlbor& e) {
    error = e.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &antes);
  std::signal(SIGXFSZ, senal);
  EXPECT_EQ(error, "Archivo demasiado grande");
  EXPECT_EQ(Contenido(), anterior);
  EXPECT_EQ(std::distance(fs::directory_iterator(carpeta_), fs::directory_iterator()), 1);
}

// Saving through the rename keeps what the user set on the file: its mode,
// and a link stays a link to the file it named.
TEST_F(ArchivoEscenario, GuardarConservaPermisosYEnlaces) {
  Escribir("x");
  fs::permissions(archivo_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const fs::path enlace = carpeta_ / "enlace.esc";
  fs::create_symlink(archivo_, enlace);
  Escenario e;
  TransferirEscenario(e, enlace, TModoArchivo::Escritura);
  EXPECT_TRUE(fs::is_symlink(enlace));
  EXPECT_EQ(Contenido(), Unir(kLineasPorDefecto));
  EXPECT_EQ(fs::status(archivo_).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Names the rename would break are rewritten in place: a link to a file not
// made yet stays a link and its target is created; a file with a second
// name (a hard link) is still one file, seen whole under both.
TEST_F(ArchivoEscenario, GuardarEnSuLugarEnlaceSinDestinoYSegundoNombre) {
  const fs::path enlace = carpeta_ / "enlace.esc";
  fs::create_symlink(archivo_, enlace);
  Escenario e;
  TransferirEscenario(e, enlace, TModoArchivo::Escritura);
  EXPECT_TRUE(fs::is_symlink(enlace));
  EXPECT_EQ(Contenido(), Unir(kLineasPorDefecto));

  const fs::path segundo = carpeta_ / "segundo.esc";
  fs::create_hard_link(archivo_, segundo);
  Escribir("x");
  TransferirEscenario(e, segundo, TModoArchivo::Escritura);
  EXPECT_EQ(fs::hard_link_count(archivo_), 2u);
  EXPECT_EQ(Contenido(), Unir(kLineasPorDefecto));
}

// A device that is always full: the write error surfaces at the latest when
// the file is closed.
TEST_F(ArchivoEscenario, DiscoLlenoEsUnError) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Escenario e;
  try {
    TransferirEscenario(e, "/dev/full", TModoArchivo::Escritura);
    ADD_FAILURE() << "writing to a full device succeeded";
  } catch (const ErrorAlbor& error) {
    EXPECT_STREQ(error.what(), "Disco lleno");
  }
}

}  // namespace
}  // namespace albor

namespace albor {
namespace {

// An imported site's name goes on a line of its own after every field; a
// scenario of the shipped data is saved as it always was, and a file that
// names a site still reads, values and all, where the name is not asked for.
TEST_F(ArchivoEscenario, LaLineaDelSitio) {
  const std::string sinSitio = Guardar(Escenario());
  const std::string distinto = Guardar(EscenarioDistinto());
  const Escenario distintoLeido = Leer(distinto);
  Escenario e = EscenarioDistinto();
  TransferirEscenario(e, archivo_, TModoArchivo::Escritura, "Santiago de Chile");
  const std::string conSitio = Contenido();
  // Every field, those at their defaults too (SolMedido), then the site.
  EXPECT_EQ(conSitio, distinto + AgregadosPorOmision() + "Sitio=Santiago de Chile\r\n");

  std::string sitio = "otro";
  EXPECT_EQ(LeerArchivoEscenario(archivo_, nullptr, &sitio), distintoLeido);
  EXPECT_EQ(sitio, "Santiago de Chile");
  EXPECT_EQ(Leer(conSitio), distintoLeido);  // the reader that asks no site

  struct Caso {
    std::string cola;  // after the 69 lines of the defaults
    const char* sitio;
  };
  const Caso casos[] = {
      {"", ""},                                // the file of every day
      {"Sitio=Nairobi\n", "Nairobi"},          // LF only
      {"\r\n\r\n  Sitio=Nairobi", "Nairobi"},  // blank lines, no final line end
      {"Sitio=", ""},                          // no name: the shipped data
      {"Sitio=Zürich-Fluntern  \r\n", "Zürich-Fluntern  "},
      {AgregadosPorOmision() + "Sitio=Nairobi\r\n", "Nairobi"},  // after every field
      {AgregadosPorOmision() + "Sitios=Nairobi\r\n", ""},  // any other text after them, ignored
  };
  for (const Caso& c : casos) {
    Escribir(sinSitio + c.cola);
    sitio = "otro";
    EXPECT_EQ(LeerArchivoEscenario(archivo_, nullptr, &sitio), Escenario()) << c.cola;
    EXPECT_EQ(sitio, c.sitio) << c.cola;
  }

  // A file that named its site before any field was added: those fields
  // take their defaults, the site is read. Saved again, every field and then
  // the site.
  {
    Escribir(sinSitio + "Sitio=Nairobi\r\n");
    sitio.clear();
    Escenario leido = LeerArchivoEscenario(archivo_, nullptr, &sitio);
    EXPECT_EQ(leido, Escenario());
    EXPECT_EQ(sitio, "Nairobi");
    TransferirEscenario(leido, archivo_, TModoArchivo::Escritura, "Nairobi");
    EXPECT_EQ(Contenido(), sinSitio + AgregadosPorOmision() + "Sitio=Nairobi\r\n");
    // A field added later, off its default, is read before the site.
    Escenario medido;
    medido.SolMedido = true;
    TransferirEscenario(medido, archivo_, TModoArchivo::Escritura, "Nairobi");
    EXPECT_EQ(LeerArchivoEscenario(archivo_, nullptr, &sitio), medido);
    EXPECT_EQ(sitio, "Nairobi");
  }

  Escribir(sinSitio + "Sitio=" + std::string(65, 'x') + "\r\n");
  Escenario leido;
  EXPECT_EQ(ErrorAlLeer(leido, archivo_),
            archivo_.string() + ", línea 70: el nombre del sitio tiene más de 64 caracteres");
}

}  // namespace
}  // namespace albor

namespace albor {
namespace {

TAparato Aparato(const std::string& nombre, double potencia, int32_t cantidad, double uso,
                 int desde, int hasta, bool ca) {
  TAparato a;
  a.Nombre = nombre;
  a.Potencia = potencia;
  a.Cantidad = cantidad;
  a.HorasDeUso = uso;
  for (int h = desde; h <= hasta; ++h) a.Horas[static_cast<std::size_t>(h)] = true;
  a.CA = ca;
  return a;
}

// The client, the place and the appliances go after every field (and after
// the site line), texts encoded so that none breaks its line or its
// appliance's data; they read back exactly, and a file without them reads
// with empty texts and no appliances.
TEST_F(ArchivoEscenario, ClienteLugarYAparatos) {
  const std::string sinTextos = Guardar(Escenario());
  Escenario e;
  e.Cliente = "Familia Pérez; 100% solar\r\nsegunda línea";
  e.Lugar = "Tacuarembó";
  e.Aparatos = {Aparato("Heladera", 60, 1, 24, 0, 23, true),
                Aparato("Luces;LED\n%", 7.5, 4, 4.25, 18, 22, false),
                Aparato("", 0.1, 0, 0, 0, -1, true)};
  std::string sitio = "otro";
  TransferirEscenario(e, archivo_, TModoArchivo::Escritura, "Nairobi");
  EXPECT_EQ(Contenido(), sinTextos + AgregadosPorOmision() +
                             "Sitio=Nairobi\r\n"
                             "Cliente=Familia Pérez%3B 100%25 solar%0D%0Asegunda línea\r\n"
                             "Lugar=Tacuarembó\r\n"
                             "Aparato=Heladera;60;1;24;111111111111111111111111;CA\r\n"
                             "Aparato=Luces%3BLED%0A%25;7.5;4;4.25;000000000000000000111110;CC\r\n"
                             "Aparato=;0.1;0;0;000000000000000000000000;CA\r\n");
  EXPECT_EQ(LeerArchivoEscenario(archivo_, nullptr, &sitio), e);
  EXPECT_EQ(sitio, "Nairobi");

  // Any one of them alone forces every field, without a site line.
  Escenario soloUnAparato;
  soloUnAparato.Aparatos = {e.Aparatos[0]};
  EXPECT_EQ(Guardar(soloUnAparato), sinTextos + AgregadosPorOmision() +
                                        "Aparato=Heladera;60;1;24;111111111111111111111111;CA\r\n");
  EXPECT_EQ(Leer(Contenido()), soloUnAparato);
  Escenario soloLugar;
  soloLugar.Lugar = "Salto";
  EXPECT_EQ(Guardar(soloLugar), sinTextos + AgregadosPorOmision() + "Lugar=Salto\r\n");
  EXPECT_EQ(Leer(Contenido()), soloLugar);

  // An old file, and one of a newer day whose texts come right after the
  // 69 first values: the later fields take their defaults.
  EXPECT_EQ(Leer(sinTextos, e), Escenario());
  const Escenario leido = Leer(sinTextos + "Cliente=Ana\nAparato=Radio;5;1;2;" +
                               std::string(24, '1') + ";CC\n\n  Lugar=Rivera");
  Escenario esperado;
  esperado.Cliente = "Ana";
  esperado.Lugar = "Rivera";
  esperado.Aparatos = {Aparato("Radio", 5, 1, 2, 0, 23, false)};
  EXPECT_EQ(leido, esperado);
}

// A bad line of text is refused naming the file, its line and what is wrong.
TEST_F(ArchivoEscenario, LineasDeTextoRechazadas) {
  const std::string sinTextos = Guardar(Escenario()) + AgregadosPorOmision();
  // The bad line comes after the fields and the client's line.
  const std::string linea =
      ", línea " + std::to_string(std::count(sinTextos.begin(), sinTextos.end(), '\n') + 2) + ": ";
  const std::string todas = std::string(24, '1');
  struct Caso {
    std::string segunda;  // the line after a good "Cliente=" line
    std::string error;
  };
  const Caso casos[] = {
      {"Aparato=Radio;5;1;2;" + todas,
       "el aparato tiene 5 datos separados por «;» y debe tener 6: nombre;potencia;cantidad;"
       "horas de uso;horas del día;CA o CC"},
      {"Aparato=Radio;cinco;1;2;" + todas + ";CA",
       "Aparato «Radio»: la potencia: se esperaba un número y se encontró «cinco»"},
      {"Aparato=Radio;5;1.5;2;" + todas + ";CA",
       "Aparato «Radio»: la cantidad: se esperaba un número entero y se encontró «1.5»"},
      {"Aparato=Radio;5;1;;" + todas + ";CA",
       "Aparato «Radio»: las horas de uso: se esperaba un número y se encontró «»"},
      {"Aparato=Radio;5;1;2;0011;CA",
       "Aparato «Radio»: las horas del día deben ser 24 caracteres 0 o 1, la hora 0 primero, y "
       "se encontró «0011»"},
      {"Aparato=Radio;5;1;2;" + todas + ";AC",
       "Aparato «Radio»: el tipo debe ser CA o CC y se encontró «AC»"},
      {"Aparato=Radio;-5;1;2;" + todas + ";CA",
       "Aparato «Radio»: la potencia no puede ser negativa (valor: -5)"},
      {"Aparato=Radio;5;1;25;" + todas + ";CA",
       "Aparato «Radio»: las horas de uso deben estar entre 0 y las 24 horas del día en que "
       "funciona (valor: 25)"},
      {"Aparato=Ra%3dio%;5;1;2;" + todas + ";CA",
       "«%» no es un código válido: tras «%» van dos cifras hexadecimales"},
      {"Lugar=100%x", "«%x» no es un código válido: tras «%» van dos cifras hexadecimales"},
      {"Cliente=otro", "la línea «Cliente=» está repetida"},
  };
  for (const Caso& c : casos) {
    Escribir(sinTextos + "Cliente=Ana\r\n" + c.segunda + "\r\nLugar=Salto\r\n");
    Escenario e;
    EXPECT_EQ(ErrorAlLeer(e, archivo_), archivo_.string() + linea + c.error) << c.segunda;
    EXPECT_EQ(e, Escenario()) << c.segunda;
  }
}

// An appliance the study would refuse is refused before the file is touched.
TEST_F(ArchivoEscenario, NoSeGuardaUnAparatoImposible) {
  Escribir("anterior");
  Escenario e;
  e.Aparatos = {Aparato("Bomba", 100, 1, 3, 8, 9, true)};
  try {
    TransferirEscenario(e, archivo_, TModoArchivo::Escritura);
    ADD_FAILURE() << "saved an appliance of 3 h of use in 2 h";
  } catch (const ErrorAlbor& error) {
    EXPECT_STREQ(error.what(),
                 "Aparato «Bomba»: las horas de uso deben estar entre 0 y las 2 horas del día en "
                 "que funciona (valor: 3)");
  }
  EXPECT_EQ(Contenido(), "anterior");
}

}  // namespace
}  // namespace albor
