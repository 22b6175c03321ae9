// The cheapest meeting case and the cost-versus-deficit front of a sweep.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ui/logica/frente.h"

namespace albor {
namespace {

using P = TPuntoDeCosto;

TEST(FrenteDeCosto, SoloLosNoSuperados) {
  // Case 2 is beaten by case 1 (cheaper, less deficit); case 4 ties case 3
  // on both and is dropped; case 5 has no cost; case 6 costs the same as
  // case 0 with more deficit.
  const std::vector<P> casos = {
      {100.0, 9, false},                            // 0: cheapest
      {150.0, 4, false},                            // 1
      {160.0, 5, false},                            // 2: beaten by 1
      {300.0, 0, true},                             // 3
      {300.0, 0, true},                             // 4: same as 3
      {std::nullopt, 0, true}, {100.0, 12, false},  // 6: beaten by 0
      {400.0, 0, true},                             // 7: beaten by 3
  };
  EXPECT_EQ(FrenteDeCostoYDeficit(casos), (std::vector<std::size_t>{0, 1, 3}));
  EXPECT_EQ(CasoMasBarato(casos), std::optional<std::size_t>(3));
}

TEST(FrenteDeCosto, CasosLimite) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct TCaso {
    const char* nombre;
    std::vector<P> casos;
    std::vector<std::size_t> frente;
    std::optional<std::size_t> masBarato;
  };
  const TCaso tabla[] = {
      {"vacío", {}, {}, std::nullopt},
      {"sin precios", {{std::nullopt, 1, true}, {std::nullopt, 0, true}}, {}, std::nullopt},
      {"uno solo", {{50.0, 3, false}}, {0}, std::nullopt},
      {"ninguno cumple", {{50.0, 3, false}, {80.0, 2, false}}, {0, 1}, std::nullopt},
      // The more expensive of two meeting cases is not the cheapest even
      // when it comes first; a tie keeps the first (the smaller system).
      {"empate de costo", {{90.0, 0, true}, {70.0, 1, true}, {70.0, 1, true}}, {1, 0}, 1},
      {"cifra no finita", {{nan, 0, true}, {70.0, 1, true}}, {1}, 1},
  };
  for (const TCaso& c : tabla) {
    SCOPED_TRACE(c.nombre);
    EXPECT_EQ(FrenteDeCostoYDeficit(c.casos), c.frente);
    EXPECT_EQ(CasoMasBarato(c.casos), c.masBarato);
  }
}

}  // namespace
}  // namespace albor
