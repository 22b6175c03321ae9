#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../kernel/ayudas.h"
#include "ayudas.h"
#include "components/bateria.h"
#include "components/demht.h"
#include "components/panelsolar.h"
#include "comun/errores.h"
#include "numeric/errores.h"
#include "numeric/matreal.h"
#include "solar/fuentesol.h"

namespace albor {
namespace {

namespace fs = std::filesystem;
using pruebas::DescriptoresAbiertos;
using pruebas::Encabezado;
using pruebas::Leer;
using pruebas::NucleoEnCorrida;
using pruebas::Valor;

// A sun source whose irradiation on the plane is a fixed value per clock
// hour [J/m²].
class SolDePrueba : public TFuenteDeSol {
 public:
  SolDePrueba(Nucleo& n, ContextoSolar& solar) : TFuenteDeSol(n, "Sol", solar) {}
  double IrradiacionDiaria() const override {
    double s = 0.0;
    for (double h : horas) s += h;
    return s;
  }
  double IrradiacionDeLaHora() const override { return horas[reloj().Hora]; }
  double IrradiacionDelDia() const override { return IrradiacionDiaria(); }
  std::array<double, 24> horas{};
};

class Panel : public ::testing::Test {
 protected:
  void SetUp() override {
    n->SegundosPorPaso = 3600.0;
    solar.it4.IT_Init(DirectorioDelPrograma(), carpeta.string());
    sol = std::make_unique<SolDePrueba>(*n, solar);
  }
  void TearDown() override { sol.reset(); }
  std::unique_ptr<TPanelSolar> Crear(double inclinacion, double potencia = 1000.0) {
    return std::make_unique<TPanelSolar>(*n, "Paneles", potencia * 0.0075, *sol, inclinacion,
                                         potencia, carpeta / "panlog.xlt");
  }
  void Hora() {
    n->AvanzarHora();
    n->DespachoHorario();
  }

  pruebas::CarpetaTemporal temporal;
  const fs::path carpeta = temporal.ruta();
  std::unique_ptr<Nucleo> n = NucleoEnCorrida();
  ContextoAleatorio azar;
  ContextoSolar solar{azar};
  std::unique_ptr<SolDePrueba> sol;
};

TEST_F(Panel, InclinacionEnRadianesYGeometria) {
  auto p = Crear(30.0);
  EXPECT_EQ(sol->Inclinacion, 0.5235987755982988);
  EXPECT_EQ(p->InclinacionGrados, 30.0);
  EXPECT_DOUBLE_EQ(solar.it4.cosBeta, std::cos(0.5235987755982988));
  p.reset();
  // Above 90° the source keeps the tilt; the geometry stops at 1.570796.
  auto q = Crear(100.0);
  EXPECT_DOUBLE_EQ(sol->Inclinacion, 100.0 / 180.0 * M_PI);
  EXPECT_DOUBLE_EQ(solar.it4.cosBeta, std::cos(1.570796));
}

TEST_F(Panel, UnaInclinacionPorMes) {
  std::array<double, 12> grados;
  for (int m = 0; m < 12; ++m) grados[static_cast<std::size_t>(m)] = 10.0 + 5.0 * m;
  TPanelSolar p(*n, "Paneles", 7.5, *sol, grados, 1000.0, carpeta / "panlog.xlt");
  EXPECT_EQ(p.InclinacionGrados, 35.0);
  EXPECT_TRUE(p.UnAnguloPorMes);
  // The clock stands in December 1991: the December tilt, 65°.
  auto comprobar = [&](double g) {
    EXPECT_DOUBLE_EQ(sol->Inclinacion, g / 180.0 * M_PI) << g;
    EXPECT_DOUBLE_EQ(solar.it4.cosBeta, std::cos(g / 180.0 * M_PI)) << g;
  };
  comprobar(65.0);
  solar.it4.IT_FijarPlano(0.0);
  p.PrepararSimulacion();
  comprobar(65.0);
  Hora();  // January 1992
  comprobar(10.0);
  for (int k = 0; k < 31 * 24; ++k) Hora();  // February
  ASSERT_EQ(n->reloj.Mes, 1);
  comprobar(15.0);
}

TEST_F(Panel, UnaSolaInclinacionNoCambiaConElMes) {
  auto p = Crear(20.0);
  solar.it4.IT_FijarPlano(0.0);
  p->PrepararSimulacion();
  Hora();
  EXPECT_DOUBLE_EQ(sol->Inclinacion, 20.0 / 180.0 * M_PI);
  EXPECT_EQ(solar.it4.cosBeta, 1.0);
}

TEST_F(Panel, RendimientoPorEstacion) {
  auto p = Crear(30.0);
  // Created one hour before 1992-01-01, in summer (Estacion 3).
  EXPECT_EQ(p->Rendimiento, 0.10);
  // Every hour of 1992 works with its season's efficiency: 0.10 until
  // March, 0.11 in autumn, 0.12 in winter, 0.11 in spring, 0.10 from
  // December.
  const std::array<double, 12> porMes{0.10, 0.10, 0.11, 0.11, 0.11, 0.12,
                                      0.12, 0.12, 0.11, 0.11, 0.11, 0.10};
  for (int k = 0; k < 366 * 24; ++k) {
    Hora();
    ASSERT_EQ(p->Rendimiento, porMes[n->reloj.Mes])
        << "mes " << int{n->reloj.Mes} << " dia " << int{n->reloj.DiaDelMes};
  }
}

TEST_F(Panel, TopeEnLaPotenciaPico) {
  auto p = Crear(30.0, 1000.0);  // 7.5 m²
  p->Rendimiento = 0.11;
  // 4.5 MJ/m² × 0.11 × 7.5 m² = 3712.5 J per W of peak: capped at 3600.
  sol->horas.fill(4.5e6);
  p->CadaHora();
  EXPECT_EQ(p->EnergiaHora, 3600000.0);
  // Below the cap: 1 MJ/m² × 0.11 × 7.5 m²; hours add up until offered.
  sol->horas.fill(1e6);
  p->CadaHora();
  EXPECT_DOUBLE_EQ(p->EnergiaHora, 3600000.0 + 825000.0);
  TFicha f;
  ASSERT_TRUE(p->Ofertar(f));
  EXPECT_DOUBLE_EQ(f.cantidad, 4425000.0);
  EXPECT_EQ(f.nivel, 1);
  EXPECT_EQ(f.actor, p.get());
  EXPECT_EQ(p->EnergiaHora, 0.0);
}

// The system's losses and the charge controller act on the capped energy:
// 10 % takes exactly a tenth of what the array delivers, at the cap too.
TEST_F(Panel, PerdidasYReguladorDespuesDelTope) {
  struct Caso {
    double irradiacion, perdidas, regulador, energia;  // [J/m²], [%], [p.u.], [J]
  };
  const Caso casos[] = {
      {4.5e6, 0, 1, 3600000.0},                 // capped, nothing else
      {4.5e6, 10, 1, 3240000.0},                // a tenth of the cap
      {1e6, 10, 1, 825000.0 * 0.9},             // 1e6 × 0.11 × 7.5 = 825000
      {1e6, 0, 0.97, 825000.0 * 0.97},          // MPPT
      {4.5e6, 20, 0.5, 3600000.0 * 0.8 * 0.5},  // both, in that order
      {1e6, 100, 1, 0.0},                       // everything lost
  };
  for (const Caso& c : casos) {
    auto p = Crear(30.0, 1000.0);  // 7.5 m²
    p->Rendimiento = 0.11;
    p->FijarSalida(c.perdidas, c.regulador);
    sol->horas.fill(c.irradiacion);
    p->CadaHora();
    EXPECT_NEAR(p->EnergiaHora, c.energia, 1e-9 * c.energia + 1e-9) << c.perdidas;
  }
  auto p = Crear(30.0);
  EXPECT_ERROR_ALBOR(
      "TPanelSolar: las pérdidas del sistema deben estar entre 0 y 100 % (valor: 101)",
      p->FijarSalida(101, 1));
  EXPECT_ERROR_ALBOR("TPanelSolar: el factor del regulador debe estar entre 0 y 1 (valor: 1.5)",
                     p->FijarSalida(0, 1.5));
}

TEST_F(Panel, DeNocheNoOfertaYNuncaDemanda) {
  auto p = Crear(30.0);
  TFicha f(12.0, 5, nullptr);
  p->CadaHora();
  EXPECT_FALSE(p->Ofertar(f));
  EXPECT_FALSE(p->Demandar(f));
  // The token is left as it came.
  EXPECT_EQ(f.cantidad, 12.0);
  EXPECT_EQ(f.nivel, 5);
  EXPECT_EQ(f.actor, nullptr);
  // Less than the machine epsilon is no offer either.
  p->EnergiaHora = EpsilonMaquina / 2;
  EXPECT_FALSE(p->Ofertar(f));
  p->EnergiaHora = EpsilonMaquina;
  EXPECT_TRUE(p->Ofertar(f));
}

TEST_F(Panel, RegistroDeUnaCorrida) {
  // Noon hours give energy, the rest is night.
  for (int h = 8; h <= 16; ++h) sol->horas[static_cast<std::size_t>(h)] = 123456.7 * (h - 7);
  auto p = Crear(30.0);
  const fs::path ruta = carpeta / "panlog.xlt";
  EXPECT_EQ(Leer(ruta), Encabezado());
  p->PrepararSimulacion();
  std::string esperado = Encabezado();
  // Every hour the array offers Fuente · 0.10 · 7.5 m² [J], or 0 at night.
  auto energia = [&](int h) { return sol->horas[static_cast<std::size_t>(h)] * 0.10 * 7.5; };
  Hora();  // 1992-01-01 0:00
  esperado += "\r\n1992/1/1 0:0\t1" + Valor(0.0);
  // The first value of a day reaches the file at once.
  EXPECT_EQ(Leer(ruta), esperado);
  for (int h = 1; h < 24; ++h) {
    Hora();
    esperado += Valor(energia(h));
  }
  // A reader finds the file at most PlazoDeVaciado behind the run: after
  // that long, the first value of the next day takes everything out.
  std::this_thread::sleep_for(TArchivoPanlog::PlazoDeVaciado);
  Hora();  // 1992-01-02 0:00
  esperado += "\r\n1992/1/2 0:0\t2" + Valor(0.0);
  EXPECT_EQ(Leer(ruta), esperado);
  for (int h = 1; h <= 9; ++h) {
    Hora();
    esperado += Valor(energia(h));
  }
  p->CerrarRegistro();
  // No line end after the last record.
  EXPECT_EQ(Leer(ruta), esperado);
  EXPECT_EQ(p->Registro(), nullptr);
  Hora();  // closed: the array goes on without its log
}

TEST_F(Panel, SinRegistroYRutaPorOmision) {
  {
    TPanelSolar p(*n, "Paneles", 7.5, *sol, 30.0, 1000.0, std::nullopt);
    EXPECT_EQ(p.Registro(), nullptr);
    TFicha f;
    p.EnergiaHora = 5.0;
    EXPECT_TRUE(p.Ofertar(f));
  }
  EXPECT_FALSE(fs::exists(carpeta / "panlog.xlt"));
  const fs::path antes = fs::current_path();
  fs::current_path(carpeta);
  {
    TPanelSolar p(*n, "Paneles", 7.5, *sol, 30.0, 1000.0);
    EXPECT_EQ(p.Registro()->ruta(), "panlog.xlt");
  }
  fs::current_path(antes);
  EXPECT_EQ(Leer(carpeta / "panlog.xlt"), Encabezado());
}

// Where the log cannot be written, the array is not created: an
// input/output error names the file, and neither the actor nor the file is
// left behind.
TEST_F(Panel, RegistroQueNoSePuedeEscribir) {
  const int abiertos = DescriptoresAbiertos();
  try {
    TPanelSolar p(*n, "Paneles", 7.5, *sol, 30.0, 1000.0, fs::path("/dev/full"));
    ADD_FAILURE();
  } catch (const ErrorAlbor& e) {
    EXPECT_EQ(e.Clase(), ClaseDeError::EntradaSalida);
    EXPECT_STREQ(e.what(), "Error de entrada/salida en /dev/full: Disco lleno");
  }
  EXPECT_EQ(n->ListaDeActores->NElementos(), 0);
  EXPECT_EQ(DescriptoresAbiertos(), abiertos);
}

// Run in a child process; root, which writes into any folder, first becomes
// the unprivileged user.
TEST_F(Panel, CarpetaDeSoloLectura) {
  const fs::path soloLectura = carpeta / "solo-lectura";
  fs::create_directory(soloLectura);
  fs::permissions(carpeta, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(soloLectura, fs::perms::owner_read | fs::perms::owner_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
  auto intento = [&] {
    if (::geteuid() == 0 && ::setuid(65534) != 0) std::_Exit(2);
    try {
      TPanelSolar p(*n, "Paneles", 7.5, *sol, 30.0, 1000.0, soloLectura / "panlog.xlt");
      std::_Exit(3);
    } catch (const ErrorAlbor& e) {
      std::fprintf(stderr, "%s\n", e.what());
      std::_Exit(e.Clase() == ClaseDeError::EntradaSalida ? 0 : 4);
    }
  };
  EXPECT_EXIT(intento(), ::testing::ExitedWithCode(0),
              "^Error de entrada/salida en [^ ]*/solo-lectura/panlog.xlt: Acceso denegado");
  fs::permissions(soloLectura, fs::perms::owner_all);
}

// The file grows past what the system allows while a run goes on (as a
// full disk would stop it): the run ends with the error, and once the
// array is freed nothing stays open.
TEST_F(Panel, UnFalloAMitadDeCorridaTerminaLaCorrida) {
  rlimit antes{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &antes), 0);
  auto* const senal = std::signal(SIGXFSZ, SIG_IGN);
  const int abiertos = DescriptoresAbiertos();
  const fs::path ruta = carpeta / "panlog.xlt";
  auto nucleo = std::make_unique<Nucleo>();
  std::unique_ptr<SolDePrueba> sol2;
  std::unique_ptr<TPanelSolar> panel;
  nucleo->AniosASimular = 2;
  nucleo->ProcInicioSimulacion = [&] {
    nucleo->SegundosPorPaso = 3600.0;
    nucleo->ProcPaso = [&] { nucleo->AvanzarHora(); };
    sol2 = std::make_unique<SolDePrueba>(*nucleo, solar);
    sol2->horas.fill(1000.0);
    panel = std::make_unique<TPanelSolar>(*nucleo, "Paneles", 7.5, *sol2, 30.0, 1000.0, ruta);
    nucleo->Despachador(Periodo::CadaHora)->AgregarTarea([&] { nucleo->DespachoHorario(); });
    nucleo->Despachador(Periodo::CadaAnio)->AgregarTarea([&] { nucleo->TareaAnual(); });
    rlimit limite = antes;
    limite.rlim_cur = 10000;  // bytes: some thirty days of records
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limite), 0);
  };
  nucleo->ProcFinDeAnio = [] {};
  nucleo->ProcFinSimulacion = [] {};
  try {
    nucleo->Simular();
    ADD_FAILURE() << "la corrida terminó sin error";
  } catch (const ErrorAlbor& e) {
    EXPECT_EQ(e.Clase(), ClaseDeError::EntradaSalida);
    EXPECT_NE(std::string(e.what()).find(ruta.string()), std::string::npos) << e.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &antes);
  std::signal(SIGXFSZ, senal);
  EXPECT_LE(fs::file_size(ruta), 10000u);
  EXPECT_GT(fs::file_size(ruta), 9000u);
  panel.reset();
  sol2.reset();
  EXPECT_EQ(DescriptoresAbiertos(), abiertos);
}

// With the real ring source: the log holds, hour by hour, exactly what the
// array offered (to its one decimal), and nothing at night.
TEST_F(Panel, ConLaFuenteRealElRegistroEsLaOferta) {
  FuenteAnilloRuidoso anillo(*n, "Sol", 31.7, 56.0, solar);
  TPanelSolar p(*n, "Paneles", 7.5, anillo, 30.0, 1000.0, carpeta / "panlog.xlt");
  p.PrepararSimulacion();
  std::vector<double> ofertas;  // [J] per hour
  for (int k = 0; k < 3 * 24; ++k) {
    Hora();
    ofertas.push_back(p.ultOfertaDespachada + p.ultOfertaNoDespachada);
  }
  p.CerrarRegistro();
  const std::string texto = Leer(carpeta / "panlog.xlt");
  std::vector<double> registradas;
  std::size_t inicio = Encabezado().size();
  for (int dia = 1; dia <= 3; ++dia) {
    std::size_t fin = texto.find("\r\n", inicio + 2);
    if (fin == std::string::npos) fin = texto.size();
    const std::string registro = texto.substr(inicio, fin - inicio);
    std::size_t campo = registro.find('\t', registro.find('\t') + 1);
    while (campo != std::string::npos) {
      registradas.push_back(std::stod(registro.substr(campo + 1, 12)));
      campo = registro.find('\t', campo + 1);
    }
    inicio = fin;
  }
  ASSERT_EQ(registradas.size(), ofertas.size());
  double dia = 0.0;
  for (std::size_t k = 0; k < ofertas.size(); ++k) {
    EXPECT_NEAR(registradas[k], ofertas[k], 0.05) << "hora " << k;
    const std::size_t hora = k % 24;
    if (hora <= 4 || hora >= 19) {
      EXPECT_EQ(registradas[k], 0.0) << "hora " << k;
    }
    dia += ofertas[k];
  }
  EXPECT_GT(dia, 0.0);
}

// One sunny day of the whole plant in the clearing: the panels serve the
// load first and charge the bank with the surplus; the bank serves the load
// at night. Every joule the panels sold went to the load or the bank, and
// the bank's charge follows exactly the reports of its two tokens.
TEST_F(Panel, UnDiaDeLaPlanta) {
  for (int h = 7; h <= 17; ++h) sol->horas[static_cast<std::size_t>(h)] = 1.2e6;
  auto panel = Crear(30.0, 500.0);
  std::array<double, 24> curva;
  curva.fill(60.0);
  const std::array<double, 12> factores{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  TDemHT demanda(*n, "Demanda", curva, factores, 0.001, 8);
  TBateriaHD bateria(*n, "Batería", 150, 25, 0.001, 20, 30, 12, 0.3, 0.92, 0.3, 0.5, 1200, 200);
  for (auto* p = n->ListaDeActores->primero(); p != nullptr; p = p->enlace)
    p->cosa->PrepararSimulacion();
  bateria.carga = 120.0;
  for (int h = 0; h < 24; ++h) Hora();
  const double vendido = panel->TotalOfertaDespachada(1);
  const double cargado = bateria.TotalDemandaAtendida(3);
  const double descargado = bateria.TotalOfertaDespachada(7);
  EXPECT_GT(cargado, 0.0);
  EXPECT_GT(descargado, 0.0);
  EXPECT_GT(panel->TotalOfertaNoDespachada(1), 0.0);  // the bank filled up: excess
  EXPECT_NEAR(vendido + descargado, demanda.TotalDemandaAtendida(8) + cargado, 1e-6);
  EXPECT_NEAR(demanda.TotalDemandaAtendida(8) + demanda.TotalDemandaNoAtendida(8),
              24 * 60.0 * 3600.0, 1e-6);
  EXPECT_NEAR(bateria.carga,
              120.0 + cargado / 3600.0 * 0.92 / 0.99 / 12.0 - descargado / 3600.0 / 0.99 / 12.0,
              1e-9);
}

}  // namespace
}  // namespace albor
