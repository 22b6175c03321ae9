#include "study/sistema.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/formatos.h"
#include "study/validacion.h"

namespace albor {
namespace {

// The row of a chemistry in the documented table, split at its bars.
std::vector<std::string> FilaDocumentada(std::string_view clave) {
  std::ifstream f(std::string(ALBOR_DATOS) + "/../docs/baterias.md");
  for (std::string linea; std::getline(f, linea);) {
    if (linea.rfind("| " + std::string(clave) + " |", 0) != 0) continue;
    std::vector<std::string> celdas;
    std::stringstream s(linea.substr(2));
    for (std::string celda; std::getline(s, celda, '|');) {
      celdas.push_back(celda.substr(1, celda.size() - 2));
    }
    return celdas;
  }
  return {};
}

// Each preset holds the values its documented row gives (where their
// sources are told), and applied to the default scenario it makes a bank
// the checks accept.
TEST(Quimicas, ValoresComoLosDocumentaYAceptables) {
  for (const TQuimicaBateria& q : QuimicasDeBateria) {
    const std::vector<std::string> fila = FilaDocumentada(q.Clave);
    ASSERT_EQ(fila.size(), 8u) << q.Clave;
    const auto par = [](const std::string& texto) {
      const std::size_t coma = texto.find(',');
      return std::pair{std::stod(texto.substr(0, coma)), std::stod(texto.substr(coma + 1))};
    };
    EXPECT_EQ(fila[1], q.Nombre);
    EXPECT_EQ(std::stod(fila[2]), q.RendimientoCarga) << q.Clave;
    EXPECT_EQ(std::stod(fila[3]), q.ProfundidadPermitida) << q.Clave;
    EXPECT_EQ(par(fila[4]), std::pair(q.Profundidad1, q.Ciclos1)) << q.Clave;
    EXPECT_EQ(par(fila[5]), std::pair(q.Profundidad2, q.Ciclos2)) << q.Clave;
    EXPECT_EQ(std::stod(fila[6]), q.VidaCalendario) << q.Clave;
    EXPECT_EQ(std::stod(fila[7]), q.TensionDeCargaRelativa) << q.Clave;

    Escenario e;
    AplicarQuimica(e, q);
    EXPECT_EQ(e.QuimicaBateria, q.Numero);
    EXPECT_EQ(e.VidaCalendario, q.VidaCalendario);
    EXPECT_TRUE(RevisarEscenario(e).empty()) << q.Clave << ": " << RevisarEscenario(e)[0].Mensaje;
    EXPECT_EQ(BuscarQuimica(q.Clave), &q);
    EXPECT_EQ(BuscarQuimica(q.Numero), &q);
  }
  EXPECT_EQ(BuscarQuimica("opzs"), nullptr);
  EXPECT_EQ(BuscarQuimica(0), nullptr);
}

// The bank as installers read it: 200 Ah at 24 V is 4.8 kWh; at depth 0.5,
// 2.4 kWh usable, 4 days of a 600 Wh day.
TEST(Quimicas, CapacidadEnKWhYDiasDeAutonomia) {
  Escenario e;
  e.Capacidad = 200;
  e.Tension = 24;
  e.ProfundidadPermitida = 0.5;
  const TCapacidadBanco c = CapacidadDelBanco(e, 600);
  EXPECT_DOUBLE_EQ(c.EnergiaKWh, 4.8);
  EXPECT_DOUBLE_EQ(c.UtilKWh, 2.4);
  EXPECT_DOUBLE_EQ(c.DiasDeAutonomia, 4.0);
  EXPECT_EQ(CapacidadDelBanco(e, 0).DiasDeAutonomia, 0.0);
}

// The cross checks of the controller and the inverter, in the words users
// read, naming the field to correct.
TEST(Sistema, RevisionesQueUnenCampos) {
  struct Caso {
    void (*cambiar)(Escenario&);
    const char* campo;
    const char* mensaje;
  };
  const Caso casos[] = {
      {[](Escenario& e) { e.Regulador = 2; }, "TensionMaximaPotencia",
       "Con regulador PWM (Regulador = 2) hace falta la tensión de máxima potencia de los "
       "paneles (TensionMaximaPotencia), mayor que 0."},
      {[](Escenario& e) { e.FraccionCA = 0.5; }, "PotenciaInversor",
       "Con carga en alterna (FraccionCA mayor que 0) hace falta la potencia nominal del "
       "inversor (PotenciaInversor)."},
      {[](Escenario& e) {
         e.PotenciaInversor = 300;
         e.ConsumoVacioInversor = 300;
       },
       "PotenciaInversor",
       "Inversor: el consumo en vacío debe estar entre 0 y la potencia nominal (valor: 300)."},
      {[](Escenario& e) {
         e.PotenciaInversor = 300;
         e.RendimientoInversor50 = 0;
       },
       "PotenciaInversor",
       "Inversor: el rendimiento al 50 % debe ser mayor que 0 y no pasar de 1 (valor: 0)."},
  };
  for (const Caso& c : casos) {
    Escenario e;
    c.cambiar(e);
    const auto problemas = RevisarEscenario(e);
    ASSERT_EQ(problemas.size(), 1u) << c.mensaje;
    EXPECT_EQ(problemas[0].Campo, c.campo);
    EXPECT_EQ(problemas[0].Mensaje, c.mensaje);
  }
  // PWM with its voltage, and an inverter for the AC share: accepted.
  Escenario e;
  e.Regulador = 2;
  e.TensionMaximaPotencia = 18;
  e.FraccionCA = 0.5;
  e.PotenciaInversor = 300;
  EXPECT_TRUE(RevisarEscenario(e).empty());
  EXPECT_DOUBLE_EQ(FactorDelReguladorDe(e), 0.8);
  EXPECT_DOUBLE_EQ(TensionDeCarga(e), 14.4);
}

TAparato Aparato(const char* nombre, double potencia, int32_t cantidad, double uso, int desde,
                 int hasta, bool ca) {
  TAparato a;
  a.Nombre = nombre;
  a.Potencia = potencia;
  a.Cantidad = cantidad;
  a.HorasDeUso = uso;
  for (int h = desde; h <= hasta; ++h) a.Horas[static_cast<std::size_t>(h)] = true;
  a.CA = ca;
  return a;
}

// A 60 W fridge (AC) all day, four 10 W lamps (DC) 5 h in 18–22 h, an 80 W
// television (AC) 3 h in 20–23 h. By hand, AC over all: 60/60 in hours
// 0–17, 60/100 in 18–19, (60 + 60)/160 in 20–22, 120/120 in 23. The table's
// shares hold while the curve is the table's, the scalar before the table
// is applied and once an hour is edited.
TEST(Aparatos, ParteEnAlternaDeCadaHora) {
  Escenario e;
  e.FraccionCA = 0.3;
  e.Aparatos = {Aparato("Heladera", 60, 1, 24, 0, 23, true),
                Aparato("Luces", 10, 4, 5, 18, 22, false),
                Aparato("Televisor", 80, 1, 3, 20, 23, true)};
  const auto todas = [](double x) {
    std::array<double, 24> f;
    f.fill(x);
    return f;
  };
  EXPECT_FALSE(CurvaDeLosAparatos(e));
  EXPECT_EQ(FraccionesCA(e), todas(0.3));

  AplicarAparatos(e);
  EXPECT_TRUE(CurvaDeLosAparatos(e));
  EXPECT_DOUBLE_EQ(e.CurvaDeCarga[20], 160.0);
  EXPECT_DOUBLE_EQ(e.EnergiaDiaria(), 1880.0);
  const std::array<double, 24> f = FraccionesCA(e);
  for (std::size_t h = 0; h < 24; ++h) {
    const double esperada = h < 18 ? 1 : h < 20 ? 0.6 : h < 23 ? 0.75 : 1;
    EXPECT_DOUBLE_EQ(f[h], esperada) << h;
  }

  e.CurvaDeCarga[3] += 0.01;
  EXPECT_FALSE(CurvaDeLosAparatos(e));
  EXPECT_EQ(FraccionesCA(e), todas(0.3));

  // A table with no load in most hours: those hours have no AC share.
  Escenario tv;
  tv.Aparatos = {Aparato("Televisor", 80, 1, 3, 20, 23, true)};
  AplicarAparatos(tv);
  for (std::size_t h = 0; h < 24; ++h) EXPECT_EQ(FraccionesCA(tv)[h], h >= 20 ? 1 : 0) << h;
}

// Saved and read back, the curve keeps 15 digits: 10/3 W a hour is no
// longer the table's to the bit, yet still the table's curve.
TEST(Aparatos, LaCurvaGuardadaSigueSiendoLaDeLaTabla) {
  Escenario e;
  e.Aparatos = {Aparato("Radio", 10, 1, 1, 0, 2, true), Aparato("Bomba", 30, 1, 1, 0, 2, false)};
  AplicarAparatos(e);
  for (int h = 0; h < 3; ++h) {
    const double guardado = std::stod(FormatoE(e.CurvaDeCarga[h]));
    ASSERT_NE(guardado, e.CurvaDeCarga[h]);
    e.CurvaDeCarga[h] = guardado;
  }
  EXPECT_TRUE(CurvaDeLosAparatos(e));
  EXPECT_DOUBLE_EQ(FraccionesCA(e)[1], 0.25);
}

}  // namespace
}  // namespace albor
