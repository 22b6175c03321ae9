#include "kernel/calendario.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ayudas.h"

namespace albor {
namespace {

using pruebas::NucleoEnCorrida;
using pruebas::SerQueAnota;

TEST(Reloj, PrimerPasoDesdeElReinicio) {
  auto n = NucleoEnCorrida();
  std::vector<std::string> anotado;
  SerQueAnota ser(*n, "s", anotado);
  n->AvanzarHora();
  const TReloj& r = n->reloj;
  EXPECT_EQ(r.Anio, 1992);
  EXPECT_EQ(r.Mes, 0);
  EXPECT_EQ(r.DiaDelMes, 1);
  EXPECT_EQ(r.DiaDelAnio, 1);
  EXPECT_EQ(r.DiaDeLaSemana, 3);
  EXPECT_EQ(r.Semana, 4);
  EXPECT_EQ(r.Estacion, 3);
  EXPECT_EQ(r.Hora, 0);
  EXPECT_EQ(r.DiasDelMes[1], 29);
  EXPECT_EQ(anotado,
            (std::vector<std::string>{"s.CadaAnio", "s.CadaMes", "s.CadaDia", "s.CadaHora"}));
}

// Steps from the reset until `condicion` holds; returns the count.
template <class Condicion>
int PasosHasta(Nucleo& n, Condicion condicion) {
  int pasos = 0;
  do {
    n.AvanzarHora();
    ++pasos;
  } while (!condicion(n.reloj) && pasos < 20000);
  return pasos;
}

TEST(Reloj, CambiosDeSemanaEstacionYAnio) {
  auto n = NucleoEnCorrida();
  // 1992-01-05 00:00, a Sunday, is the fourth midnight after the first step.
  EXPECT_EQ(PasosHasta(*n, [](const TReloj& r) { return r.Semana == 1; }), 1 + 4 * 24);
  EXPECT_EQ(n->reloj.DiaDelMes, 5);
  EXPECT_EQ(n->reloj.DiaDeLaSemana, 0);

  n = NucleoEnCorrida();
  // Season 3 -> 0 when the month becomes March: Jan 31 + Feb 29 days later.
  EXPECT_EQ(PasosHasta(*n, [](const TReloj& r) { return r.Estacion == 0; }), 1 + (31 + 29) * 24);
  EXPECT_EQ(n->reloj.Mes, 2);

  n = NucleoEnCorrida();
  // 1992 has 366 days: 366 x 24 + 1 steps to 1993-01-01 00:00.
  EXPECT_EQ(PasosHasta(*n, [](const TReloj& r) { return r.Anio == 1993; }), 8785);
  EXPECT_EQ(n->reloj.DiaDelAnio, 1);
  EXPECT_EQ(n->reloj.DiasDelMes[1], 28);
}

TEST(Reloj, ElSemanalDelUltimoPasoDelAnioVeElDiaIncrementado) {
  auto n = NucleoEnCorrida();
  // Find a year end that falls on a Saturday -> Sunday change: 1994-12-31 is a Saturday.
  class SerSemanal : public TSerVivo {
   public:
    using TSerVivo::TSerVivo;
    void CadaSemana() override { visto.push_back(reloj().DiaDelAnio); }
    std::vector<int> visto;
  } ser(*n, "semanal");
  while (!(n->reloj.Anio == 1995 && n->reloj.Hora == 0)) n->AvanzarHora();
  EXPECT_EQ(ser.visto.back(), 366);
  EXPECT_EQ(n->reloj.DiaDelAnio, 1);
}

TEST(Reloj, CambioHorarioSoloAlDejarLasHoras6Y18) {
  auto n = NucleoEnCorrida();
  std::vector<std::string> anotado;
  SerQueAnota ser(*n, "s", anotado);
  for (int paso = 0; paso < 3 * 24; ++paso) {
    const int horaDejada = n->reloj.Hora;
    anotado.clear();
    n->AvanzarHora();
    const bool disparo =
        std::find(anotado.begin(), anotado.end(), "s.CambioHorario") != anotado.end();
    EXPECT_EQ(disparo, horaDejada == 6 || horaDejada == 18) << horaDejada;
    if (disparo) {
      EXPECT_EQ(anotado.front(), "s.CambioHorario");  // before the clock moves
    }
    EXPECT_EQ(n->reloj.EsDeDia, n->reloj.Hora >= 7 && n->reloj.Hora <= 18);
  }
}

TEST(Despachadores, TareasDeLaMasNuevaALaMasVieja) {
  auto n = NucleoEnCorrida();
  std::vector<int> orden;
  TDespachador& hora = *n->Despachador(Periodo::CadaHora);
  hora.AgregarTarea([&] { orden.push_back(1); });
  hora.AgregarTarea([&] { orden.push_back(2); });
  n->AvanzarHora();
  EXPECT_EQ(orden, (std::vector<int>{2, 1}));
}

TEST(Despachadores, LosSeresVanAntesQueLasTareas) {
  auto n = NucleoEnCorrida();
  std::vector<std::string> anotado;
  n->Despachador(Periodo::CadaHora)->AgregarTarea([&] { anotado.push_back("tarea"); });
  SerQueAnota a(*n, "a", anotado);
  SerQueAnota b(*n, "b", anotado);
  n->AvanzarHora();
  anotado.clear();
  n->AvanzarHora();
  EXPECT_EQ(anotado, (std::vector<std::string>{"b.CadaHora", "a.CadaHora", "tarea"}));
}

TEST(Despachadores, ElDespachadorBaseNoSabeCorrer) {
  TDespachador d;
  try {
    d.run();
    FAIL();
  } catch (const ErrorAlbor& e) {
    EXPECT_STREQ(e.what(), "TDespachador.run Alcanzado...!!!");
  }
}

TEST(Ayudas, NombreDelMes) {
  std::string texto = "igual";
  NombreDelMes(12, texto);
  EXPECT_EQ(texto, "igual");
  NombreDelMes(-1, texto);
  EXPECT_EQ(texto, "igual");
  NombreDelMes(8, texto);
  EXPECT_EQ(texto, "Setiembre");
  NombreDelMes(0, texto);
  EXPECT_EQ(texto, "Enero");
}

TEST(Ayudas, MinimoYMaximoDe12) {
  const std::array<double, 12> a{5, 3, 9, 3, 1, 12, 7, 8, 1, 0.5, 11, 12};
  EXPECT_EQ(MinimoDe12(a), 0.5);
  EXPECT_EQ(MaximoDe12(a), 12);
}

TEST(Ayudas, ErrorFatalAntepone) {
  try {
    ErrorFatal("algo");
    FAIL();
  } catch (const ErrorAlbor& e) {
    EXPECT_STREQ(e.what(), "ERROR: algo");
  }
}

TEST(Ayudas, EsBisiesto) {
  struct Caso {
    int64_t anio;
    bool bisiesto;
  };
  // Years past 65535 are reached by the longest studies (1991 + 100 000).
  const Caso casos[] = {{1992, true},    {1900, false},  {2000, true},       {1991, false},
                        {0, true},       {65535, false}, {65536, true},      {100000, true},
                        {101900, false}, {102000, true}, {2147483647, false}};
  for (const auto& c : casos) EXPECT_EQ(EsBisiesto(c.anio), c.bisiesto) << c.anio;
  for (int64_t fuera : {int64_t{-1}, int64_t{2147483648}}) {
    try {
      EsBisiesto(fuera);
      FAIL();
    } catch (const ErrorAlbor& e) {
      EXPECT_EQ(e.Clase(), ClaseDeError::Rango);
      EXPECT_EQ(e.what(),
                "EsBisiesto: año " + std::to_string(fuera) + " fuera de rango 0..2147483647");
    }
  }
}

// Puts the clock on the last hour of its year, so that the next step crosses
// into the next year.
void UltimaHoraDelAnio(TReloj& r) {
  r.Mes = 11;
  r.DiaDelMes = 31;
  r.DiasMesActual = 31;
  r.Hora = 23;
  r.DiaDelAnio = r.DiasDelMes[1] == 29 ? 366 : 365;
}

// The longest study the checks allow, 100 000 years, year by year: each step
// jumps to the last hour of its year, so the run loop, the year change and the
// leap-year rule of every year are those of a real run at a fraction of its
// 876 million steps.
TEST(Reloj, ElEstudioMasLargoLlegaAlAnio101991) {
  Nucleo n;
  int64_t bisiestos = 0;
  int32_t ultimoAnio = 0;
  n.ProcInicioSimulacion = [&] {
    n.SegundosPorPaso = 3600.0;
    n.ProcPaso = [&] {
      UltimaHoraDelAnio(n.reloj);
      n.AvanzarHora();
    };
    n.Despachador(Periodo::CadaAnio)->AgregarTarea([&] { n.TareaAnual(); });
  };
  n.ProcFinDeAnio = [&] {
    ultimoAnio = n.reloj.Anio;
    if (n.reloj.DiasDelMes[1] == 29) ++bisiestos;
  };
  n.ProcFinSimulacion = [] {};
  n.AniosASimular = 100000;
  ASSERT_NO_THROW(n.Simular());
  EXPECT_EQ(ultimoAnio, 1991 + 100000);
  EXPECT_EQ(n.AnioSimulado, 100001);
  // Gregorian leap years up to y: y/4 - y/100 + y/400; those of 1992..101991.
  const auto hasta = [](int64_t y) { return y / 4 - y / 100 + y / 400; };
  EXPECT_EQ(bisiestos, hasta(101991) - hasta(1991));
}

// The hour-by-hour step across the old 16-bit limit, and the clock's own last
// year, which cannot wrap around.
TEST(Reloj, CambiosDeAnioEnLosLimites) {
  auto n = NucleoEnCorrida();
  n->reloj.Anio = 65535;
  n->reloj.DiasDelMes[1] = 28;
  UltimaHoraDelAnio(n->reloj);
  n->AvanzarHora();
  EXPECT_EQ(n->reloj.Anio, 65536);
  EXPECT_EQ(n->reloj.DiaDelAnio, 1);
  EXPECT_EQ(n->reloj.DiasDelMes[1], 29);

  n->reloj.Anio = 2147483647;
  UltimaHoraDelAnio(n->reloj);
  try {
    n->AvanzarHora();
    FAIL();
  } catch (const ErrorAlbor& e) {
    EXPECT_EQ(e.Clase(), ClaseDeError::Desborde);
    EXPECT_STREQ(e.what(), "AvanzarAnio: el año 2147483647 es el último del reloj");
  }
  EXPECT_EQ(n->reloj.Anio, 2147483647);
}

}  // namespace
}  // namespace albor
