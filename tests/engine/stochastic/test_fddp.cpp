#include "stochastic/fddp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "comun/errores.h"
#include "numeric/errores.h"

namespace albor {
namespace {

// --- Exact reference for the output of the subtractive generator ------------
//
// 1e-9 in the 80-bit format is M·2^-93 with M = 2^93 / 10^9 rounded to the
// nearest integer (2^63 ≤ M < 2^64). A draw is mj·M·2^-93 rounded first to 64
// significant bits (the extended product) and then to 53 (the conversion to
// double); both roundings are done here on integers, to nearest, ties to even.
using u128 = unsigned __int128;

int LongitudEnBits(u128 v) {
  int n = 0;
  while (v != 0) {
    v >>= 1;
    ++n;
  }
  return n;
}

u128 RedondearABits(u128 v, int bits) {
  const int sobrantes = LongitudEnBits(v) - bits;
  if (sobrantes <= 0) return v;
  u128 q = v >> sobrantes;
  const u128 resto = v & ((u128{1} << sobrantes) - 1);
  const u128 mitad = u128{1} << (sobrantes - 1);
  if (resto > mitad || (resto == mitad && (q & 1) != 0)) ++q;
  return q << sobrantes;
}

u128 MantisaDeUnNanoExtendido() {
  const u128 dos93 = u128{1} << 93;
  const u128 q = dos93 / 1000000000u;
  const u128 r = dos93 % 1000000000u;
  return 2 * r >= 1000000000u ? q + 1 : q;  // 2r = 10^9 cannot happen: 10^9 has factor 5^9
}

double SorteoExacto(int64_t mj) {
  const u128 producto = static_cast<u128>(mj) * MantisaDeUnNanoExtendido();
  const u128 redondeado = RedondearABits(RedondearABits(producto, 64), 53);
  return std::ldexp(static_cast<double>(redondeado), -93);
}

// The same product rounded once, straight to 53 bits: it differs from the
// draw for about one mj in four thousand.
double ProductoRedondeadoUnaVez(int64_t mj) {
  const u128 producto = static_cast<u128>(mj) * MantisaDeUnNanoExtendido();
  return std::ldexp(static_cast<double>(RedondearABits(producto, 53)), -93);
}

TEST(ReferenciaExacta, MantisaCoincideConElLiteralExtendido) {
  const u128 m = MantisaDeUnNanoExtendido();
  EXPECT_EQ(LongitudEnBits(m), 64);
  EXPECT_EQ(std::ldexp(static_cast<long double>(static_cast<uint64_t>(m)), -93), 1e-9L);
}

// --- Subtractive generator ----------------------------------------------------

std::vector<double> Sorteos(Tf_ddpMadreUniformeRand3& g, int n) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(g.ValorAlAzar());
  return v;
}

TEST(MadreUniforme, TresPrimerosSorteosDeLaSemilla31) {
  Tf_ddpMadreUniformeRand3 g(31);
  const int64_t esperados[] = {227332288, 478430118, 990534977};
  for (const int64_t mj : esperados) {
    const double x = g.ValorAlAzar();
    EXPECT_EQ(x, SorteoExacto(mj)) << mj;
    EXPECT_DOUBLE_EQ(x, static_cast<double>(mj) / 1e9) << mj;
  }
}

TEST(MadreUniforme, ElContextoEmpiezaConLaSemilla31) {
  ContextoAleatorio ctx;
  Tf_ddpMadreUniformeRand3 g(31);
  EXPECT_EQ(ctx.SemillaEntera, 0u);
  EXPECT_EQ(Sorteos(ctx.MadreUniforme, 100), Sorteos(g, 100));
}

// Which seeds give the same sequence: a generator reseeded after drawing
// restarts; −s is s; 0 continues where the generator stands.
TEST(MadreUniforme, Resiembra) {
  Tf_ddpMadreUniformeRand3 referencia(31);
  const std::vector<double> serie = Sorteos(referencia, 200);

  Tf_ddpMadreUniformeRand3 otra(31);
  EXPECT_EQ(Sorteos(otra, 200), serie);

  Tf_ddpMadreUniformeRand3 negativa(-31);
  EXPECT_EQ(negativa.semilla(), -31);
  EXPECT_EQ(Sorteos(negativa, 200), serie);

  Tf_ddpMadreUniformeRand3 resembrada(31);
  Sorteos(resembrada, 77);
  resembrada.FijarSemilla(31);
  EXPECT_EQ(resembrada.semilla(), -31);
  EXPECT_EQ(Sorteos(resembrada, 200), serie);
  EXPECT_EQ(resembrada.semilla(), 1);

  Tf_ddpMadreUniformeRand3 continua(31);
  std::vector<double> partes = Sorteos(continua, 77);
  continua.FijarSemilla(0);
  const std::vector<double> resto = Sorteos(continua, 123);
  partes.insert(partes.end(), resto.begin(), resto.end());
  EXPECT_EQ(partes, serie);
}

TEST(MadreUniforme, SemillaCeroAlCrearNuncaConstruyeLaTabla) {
  Tf_ddpMadreUniformeRand3 g(0);
  for (const double x : Sorteos(g, 60)) EXPECT_EQ(x, 0.0);
}

TEST(MadreUniforme, SemillasFueraDeRangoSeRechazan) {
  for (const int32_t s : {161803399, -161803399, std::numeric_limits<int32_t>::max(),
                          std::numeric_limits<int32_t>::min()}) {
    try {
      Tf_ddpMadreUniformeRand3 g(s);
      ADD_FAILURE() << s;
    } catch (const ErrorAlbor& e) {
      EXPECT_EQ(e.Clase(), ClaseDeError::Rango);
      EXPECT_EQ(std::string(e.what()), "Tf_ddpMadreUniformeRand3.FijarSemilla: semilla " +
                                           std::to_string(s) +
                                           " fuera de rango -161803398..161803398");
    }
  }
  Tf_ddpMadreUniformeRand3 g(31);
  EXPECT_ERROR_ALBOR(
      "Tf_ddpMadreUniformeRand3.FijarSemilla: semilla 200000000 fuera de rango "
      "-161803398..161803398",
      g.FijarSemilla(200000000));
  EXPECT_EQ(g.semilla(), -31);  // a refused seed leaves the generator as it was
}

// A long run, for the seed of the system and the two ends of the seed range:
// every draw is some mj of 0..999 999 999 times 1e-9 exactly as the extended
// product rounds it, and the 10 000th mj matches an independent integer-only
// transcription of the generator (a separate program, run once). The run
// meets draws where one rounding instead of two, or a product in doubles,
// would give another value, so the check tells the three apart.
TEST(MadreUniforme, SerieLargaExacta) {
  struct Caso {
    int32_t semilla;
    int64_t mj10000;
  };
  const Caso casos[] = {{31, 748478675}, {1, 186340785}, {161803398, 725821196}};
  int difiereDeUnaRedondeo = 0;
  int difiereDelProductoDoble = 0;
  for (const auto& c : casos) {
    Tf_ddpMadreUniformeRand3 g(c.semilla);
    int64_t mj = -1;
    for (int i = 0; i < 10000; ++i) {
      const double x = g.ValorAlAzar();
      ASSERT_GE(x, 0.0);
      ASSERT_LT(x, 1.0);
      mj = std::llround(x * 1e9);
      ASSERT_LT(mj, 1000000000);
      ASSERT_EQ(x, SorteoExacto(mj)) << "semilla " << c.semilla << ", sorteo " << i + 1;
      if (x != ProductoRedondeadoUnaVez(mj)) ++difiereDeUnaRedondeo;
      if (x != static_cast<double>(mj) * 1e-9) ++difiereDelProductoDoble;
    }
    EXPECT_EQ(mj, c.mj10000) << c.semilla;
  }
  EXPECT_GT(difiereDeUnaRedondeo, 0);
  EXPECT_GT(difiereDelProductoDoble, 0);
}

TEST(MadreUniforme, FuncionesAcotadas) {
  Tf_ddpMadreUniformeRand3 g(5);
  struct Caso {
    double x, acotado, densidad;
  };
  const Caso casos[] = {{-0.5, 0, 0}, {0, 0, 1}, {0.3, 0.3, 1}, {1, 1, 0}, {7, 1, 0}};
  for (const auto& c : casos) {
    EXPECT_EQ(g.FuncionDensidad(c.x), c.densidad) << c.x;
    EXPECT_EQ(g.FuncionDistribucion(c.x), c.acotado) << c.x;
    EXPECT_EQ(g.AreaIntegrada(c.x), c.acotado) << c.x;
    EXPECT_EQ(g.AreaAcumulada(c.x), c.acotado) << c.x;
    EXPECT_EQ(g.ValorParaArea(c.x), c.acotado) << c.x;
  }
}

// --- Platform generator -------------------------------------------------------

TEST(GeneradorDeLaPlataforma, DesdeLaSemilla31) {
  // 31 × 134775813 + 1 = 4 178 050 204 (below 2^32, so no wrap); × 10 / 2^32 = 9.72...
  ContextoAleatorio ctx;
  ctx.SemillaEntera = 31;
  EXPECT_NEAR(SorteoReal(ctx), 0.9727781182, 1e-10);
  EXPECT_EQ(ctx.SemillaEntera, 4178050204u);
  const double siguiente = SorteoReal(ctx);
  EXPECT_EQ(siguiente, static_cast<double>(ctx.SemillaEntera) / 4294967296.0);

  ctx.SemillaEntera = 31;
  EXPECT_EQ(SorteoEntero(ctx, 10), 9);
  EXPECT_EQ(ctx.SemillaEntera, 4178050204u);
}

TEST(GeneradorDeLaPlataforma, ElEstadoDaLaVueltaModulo2a32) {
  ContextoAleatorio ctx;
  ctx.SemillaEntera = 4178050204u;
  SorteoReal(ctx);
  // (4178050204 × 134775813 + 1) mod 2^32, by 64-bit arithmetic.
  EXPECT_EQ(ctx.SemillaEntera,
            static_cast<uint32_t>((4178050204ull * 134775813ull + 1ull) & 0xFFFFFFFFull));
  const int32_t n = std::numeric_limits<int32_t>::max();
  for (int i = 0; i < 1000; ++i) {
    const int32_t k = SorteoEntero(ctx, n);
    ASSERT_GE(k, 0);
    ASSERT_LT(k, n);
  }
}

TEST(GeneradorDeLaPlataforma, RangoVacioSeRechaza) {
  ContextoAleatorio ctx;
  for (const int32_t n : {0, -5}) {
    try {
      SorteoEntero(ctx, n);
      ADD_FAILURE() << n;
    } catch (const ErrorAlbor& e) {
      EXPECT_EQ(e.Clase(), ClaseDeError::Rango);
    }
  }
  EXPECT_EQ(ctx.SemillaEntera, 0u);
}

// --- Normal table ---------------------------------------------------------------

TEST(TablaPhi, ExtremosYCentro) {
  EXPECT_EQ(TablaPhi[0], 0.5);
  EXPECT_EQ(TablaPhi[100], 0.841345);
  EXPECT_EQ(TablaPhi[369], 0.999888);
}

// Every entry is Phi(k/100) rounded to 6 decimals. The extended-precision
// erfc is accurate to far less than the closest approach of any entry to a
// rounding tie (2.2e-9, found by the exact generator), which the margin check
// makes sure of.
TEST(TablaPhi, CadaEntradaEsLaNormalRedondeada) {
  for (int k = 0; k < 370; ++k) {
    const long double x = k / 100.0L;
    const long double exacto = 0.5L * std::erfc(-x / std::sqrt(2.0L));
    const long double escalado = exacto * 1000000.0L;
    const long double distanciaAlEmpate = std::fabs(escalado - std::floor(escalado) - 0.5L);
    ASSERT_GT(distanciaAlEmpate, 1e-6L) << k;
    const double redondeado = static_cast<double>(std::round(escalado)) / 1000000.0;
    EXPECT_EQ(TablaPhi[static_cast<std::size_t>(k)], redondeado) << k;
    if (k > 0) {
      EXPECT_GT(TablaPhi[static_cast<std::size_t>(k)], TablaPhi[static_cast<std::size_t>(k - 1)]);
    }
  }
}

TEST(Phi, ValoresDeBorde) {
  struct Caso {
    double x, phi;
  };
  const Caso casos[] = {{0, 0.5},
                        {3.69, 1},
                        {-3.69, 0},
                        {5, 1},
                        {-5, 0},
                        {1, 0.841345},
                        {-1, 1 - 0.841345},
                        {3.68, 0.999883},
                        {0.005, (TablaPhi[0] + TablaPhi[1]) / 2}};
  for (const auto& c : casos) EXPECT_DOUBLE_EQ(Phi(c.x), c.phi) << c.x;
  EXPECT_EQ(Phi(-0.0), 0.5);
}

TEST(Phi, Simetria) {
  for (double x = 0.0037; x < 3.69; x += 0.0173) {
    EXPECT_NEAR(Phi(-x), 1 - Phi(x), 1e-15) << x;
  }
}

TEST(PhiInversa, ValoresDeBorde) {
  struct Caso {
    double p, z;
  };
  const Caso casos[] = {{0.5, 0},   {0.99995, 3.69}, {0.00005, -3.69},  {1, 3.69},
                        {0, -3.69}, {0.841345, 1},   {1 - 0.841345, -1}};
  for (const auto& c : casos) EXPECT_NEAR(PhiInversa(c.p), c.z, 1e-12) << c.p;
}

TEST(PhiInversa, DeshaceAPhiDentroDeLaTabla) {
  for (double x = -3.6; x < 3.6; x += 0.0137) {
    EXPECT_NEAR(PhiInversa(Phi(x)), x, 1e-9) << x;
  }
}

TEST(Phi, NoNumeroEsOperacionInvalida) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const auto f : {&Phi, &PhiInversa}) {
    try {
      f(nan);
      ADD_FAILURE();
    } catch (const ErrorAlbor& e) {
      EXPECT_EQ(e.Clase(), ClaseDeError::OperacionInvalida);
    }
  }
}

// --- Normal distribution ---------------------------------------------------------

// The expected pair is built from the same uniforms, drawn from a twin
// generator: w = 2u − 1, accepted when 0 < r < 1.
struct Par {
  double primero, segundo;
  int uniformesUsados;
};

Par ParPolar(Tf_ddpMadreUniformeRand3& gemela) {
  int usados = 0;
  for (;;) {
    const double w1 = 2 * gemela.ValorAlAzar() - 1;
    const double w2 = 2 * gemela.ValorAlAzar() - 1;
    usados += 2;
    const double r = w1 * w1 + w2 * w2;
    if (0 < r && r < 1) {
      const double fac = std::sqrt(-2 * std::log(r) / r);
      return {w2 * fac, w1 * fac, usados};
    }
  }
}

TEST(GaussianaNormal, OrdenDelParYReserva) {
  ContextoAleatorio ctx;
  Tf_ddp_GaussianaNormal normal(ctx.MadreUniforme, 0);
  EXPECT_EQ(normal.madre(), &ctx.MadreUniforme);
  Tf_ddpMadreUniformeRand3 gemela(31);
  for (int par = 0; par < 50; ++par) {
    const Par esperado = ParPolar(gemela);
    EXPECT_EQ(normal.ValorAlAzar(), esperado.primero);
    EXPECT_TRUE(normal.hayReserva());
    EXPECT_EQ(normal.ValorAlAzar(), esperado.segundo);
    EXPECT_FALSE(normal.hayReserva());
  }
  // Both draw from the shared generator of the context.
  EXPECT_EQ(ctx.MadreUniforme.ValorAlAzar(), gemela.ValorAlAzar());
}

TEST(GaussianaNormal, FijarSemillaEmpiezaUnParNuevo) {
  ContextoAleatorio ctx;
  Tf_ddp_GaussianaNormal normal(ctx.MadreUniforme, 0);
  Tf_ddpMadreUniformeRand3 gemela(31);
  EXPECT_EQ(normal.ValorAlAzar(), ParPolar(gemela).primero);
  normal.FijarSemilla(7);
  EXPECT_EQ(normal.semilla(), 7);
  EXPECT_FALSE(normal.hayReserva());
  EXPECT_EQ(normal.ValorAlAzar(), ParPolar(gemela).primero);
}

TEST(GaussianaNormal, ConSemillaPropiaNoTocaLaCompartida) {
  ContextoAleatorio ctx;
  Tf_ddp_GaussianaNormal normal(ctx.MadreUniforme, 31);
  EXPECT_NE(normal.madre(), &ctx.MadreUniforme);
  Tf_ddpMadreUniformeRand3 gemela(31);
  EXPECT_EQ(normal.ValorAlAzar(), ParPolar(gemela).primero);
  Tf_ddpMadreUniformeRand3 intacta(31);
  EXPECT_EQ(ctx.MadreUniforme.ValorAlAzar(), intacta.ValorAlAzar());
}

TEST(GaussianaNormal, CamposYFunciones) {
  ContextoAleatorio ctx;
  Tf_ddp_GaussianaNormal normal(ctx.MadreUniforme, 0);
  EXPECT_EQ(normal.xMin(), -5.0);
  EXPECT_EQ(normal.xMax(), 5.0);
  EXPECT_EQ(normal.FxMin(), 0.0);
  EXPECT_EQ(normal.FxMax(), 1.0);
  EXPECT_EQ(normal.paso(), 1.0);
  EXPECT_EQ(normal.FuncionDensidad(0), 0.3989422804);
  for (const double x : {-4.0, -1.234, 0.0, 0.5, 2.0}) {
    EXPECT_EQ(normal.FuncionDistribucion(x), Phi(x));
    EXPECT_EQ(normal.AreaIntegrada(x), Phi(x));
    EXPECT_EQ(normal.AreaAcumulada(x), Phi(x));
  }
}

TEST(GaussianaNormal, ValorParaArea) {
  ContextoAleatorio ctx;
  Tf_ddp_GaussianaNormal normal(ctx.MadreUniforme, 0);
  EXPECT_EQ(normal.ValorParaArea(0), -5.0);
  EXPECT_EQ(normal.ValorParaArea(1), 5.0);
  EXPECT_NEAR(normal.ValorParaArea(0.5), 0.0, 0.0001);
  EXPECT_NEAR(normal.ValorParaArea(0.841345), 1.0, 0.0001);
}

// --- Base class on a density of its own ----------------------------------------------

// Triangular density x/2 on [0, 2]: F(x) = x²/4.
class Triangular : public Tf_ddp {
 public:
  Triangular(Tf_ddpMadreUniformeRand3& madre, int32_t semilla, double paso)
      : Tf_ddp(madre, semilla, 0, 0, 2, 1) {
    paso_ = paso;
  }
  double FuncionDensidad(double x) const override { return (0 <= x && x <= 2) ? x / 2 : 0; }
};

TEST(Tf_ddpBase, AreasIntegradaYAcumulada) {
  ContextoAleatorio ctx;
  Triangular t(ctx.MadreUniforme, 0, 0.25);
  EXPECT_EQ(t.areaAcumulada(), 0.0);
  EXPECT_EQ(t.ultimoX(), 0.0);
  for (const double x : {0.0, 0.3, 1.0, 1.7, 2.0}) {
    EXPECT_NEAR(t.AreaIntegrada(x), x * x / 4, 1e-14) << x;
  }
  // Forward in steps, then back below the start of the last step.
  EXPECT_NEAR(t.AreaAcumulada(1.6), 0.64, 1e-12);
  EXPECT_EQ(t.ultimoX(), 1.6);
  EXPECT_NEAR(t.FuncionDistribucion(0.3), 0.0225, 1e-12);
  EXPECT_EQ(t.ultimoX(), 0.3);
  EXPECT_NEAR(t.AreaAcumulada(0.3), 0.0225, 1e-12);
}

TEST(Tf_ddpBase, AreaAcumuladaSinPasoNoAvanza) {
  ContextoAleatorio ctx;
  Triangular t(ctx.MadreUniforme, 0, 0.0);
  EXPECT_EQ(t.AreaAcumulada(0.0), 0.0);  // nothing to step over
  try {
    t.AreaAcumulada(1.0);
    ADD_FAILURE();
  } catch (const ErrorAlbor& e) {
    EXPECT_EQ(e.Clase(), ClaseDeError::OperacionInvalida);
  }
}

TEST(Tf_ddpBase, ValorParaAreaYSorteo) {
  ContextoAleatorio ctx;
  Triangular t(ctx.MadreUniforme, 0, 0.25);
  EXPECT_NEAR(t.ValorParaArea(0.25), 1.0, 0.0001);
  EXPECT_EQ(t.ValorParaArea(-1), 0.0);
  EXPECT_EQ(t.ValorParaArea(1), 2.0);

  // The draw inverts a uniform of the shared generator, even for an object
  // that owns a private one.
  Triangular propia(ctx.MadreUniforme, 99, 0.25);
  EXPECT_NE(propia.madre(), &ctx.MadreUniforme);
  Tf_ddpMadreUniformeRand3 gemela(31);
  for (int i = 0; i < 5; ++i) {
    const double u = gemela.ValorAlAzar();
    EXPECT_NEAR(propia.ValorAlAzar(), 2 * std::sqrt(u), 0.0001);
  }
}

// A density that never reaches FxMax leaves no sign change for the search.
class SinMasa : public Tf_ddp {
 public:
  explicit SinMasa(Tf_ddpMadreUniformeRand3& madre) : Tf_ddp(madre, 0, 0, 0, 1, 1) {}
};

TEST(Tf_ddpBase, ProblemaDeConvergencia) {
  ContextoAleatorio ctx;
  const SinMasa d(ctx.MadreUniforme);
  struct Caso {
    double p;
    const char* texto;
  };
  const Caso casos[] = {
      {0.5, "0.5"}, {0.1, "0.1"}, {1e-20, "1E-20"}, {2.0 / 3, "0.666666666666667"}};
  for (const auto& c : casos) {
    try {
      d.ValorParaArea(c.p);
      ADD_FAILURE() << c.p;
    } catch (const ErrorAlbor& e) {
      EXPECT_EQ(e.Clase(), ClaseDeError::General);
      EXPECT_EQ(std::string(e.what()), std::string(" Problema de convergencia , area: ") + c.texto);
    }
  }
}

// --- Numeric routines ---------------------------------------------------------------

TEST(IntegrarRomberg, ExactoParaPolinomiosYFallaSinTolerancia) {
  const auto cuadrado = [](double x) { return x * x; };
  const ResultadoRomberg r = IntegrarRomberg(cuadrado, 0, 3, 1e-12);
  EXPECT_TRUE(r.exito);
  EXPECT_NEAR(r.valor, 9.0, 1e-12);

  const ResultadoRomberg vacio = IntegrarRomberg(cuadrado, 2, 2, 0);
  EXPECT_TRUE(vacio.exito);
  EXPECT_EQ(vacio.valor, 0.0);

  // sqrt is not smooth at 0: ten levels do not reach a zero tolerance, and
  // the tenth level's estimate is what is handed back.
  int evaluaciones = 0;
  const auto raiz = [&evaluaciones](double x) {
    ++evaluaciones;
    return std::sqrt(x);
  };
  const ResultadoRomberg f = IntegrarRomberg(raiz, 0, 1, 0);
  EXPECT_FALSE(f.exito);
  EXPECT_NEAR(f.valor, 2.0 / 3, 1e-4);
  EXPECT_EQ(evaluaciones, 1025);  // 2^10 + 1 points
}

TEST(Biseccion, ExitoFallosYConteo) {
  const auto f = [](double x) { return x * x - 2; };
  const ResultadoBiseccion r = Biseccion(f, 1000, 1e-10, 2, 0);
  EXPECT_TRUE(r.exito);
  EXPECT_NEAR(r.raiz, std::sqrt(2.0), 1e-10);
  EXPECT_EQ(r.fRaiz, f(r.raiz));
  EXPECT_EQ(r.iteraciones, 35);  // 2 / 2^35 ≤ 1e-10 < 2 / 2^34

  const ResultadoBiseccion sinCambio = Biseccion(f, 1000, 1e-10, 2, 3);
  EXPECT_FALSE(sinCambio.exito);
  EXPECT_EQ(sinCambio.iteraciones, 0);
  EXPECT_EQ(sinCambio.raiz, 2.5);
  EXPECT_EQ(sinCambio.fRaiz, f(2.5));

  const ResultadoBiseccion corto = Biseccion(f, 5, 1e-10, 0, 2);
  EXPECT_FALSE(corto.exito);
  EXPECT_EQ(corto.iteraciones, 5);
  EXPECT_NEAR(corto.raiz, std::sqrt(2.0), 2.0 / 32);

  const ResultadoBiseccion cero = Biseccion(f, 0, 1e-10, 0, 2);
  EXPECT_FALSE(cero.exito);
  EXPECT_EQ(cero.iteraciones, 1);
}

}  // namespace
}  // namespace albor
