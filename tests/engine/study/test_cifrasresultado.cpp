#include "study/cifrasresultado.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace albor {
namespace {

// A record whose every figure differs from its default and from the others,
// written through the table alone: 1.5 + k / 7 for the k-th real (not exact
// in decimal), k + 2 for a count, alternating flags.
TResultadoEstudio RegistroDistinto(bool conVida) {
  TResultadoEstudio r;
  double k = 0;
  for (const TCifraResultado& c : CifrasDeResultado) {
    ++k;
    std::optional<double> x = 1.5 + k / 7;
    if (std::holds_alternative<int32_t TResultadoEstudio::*>(c.Miembro)) x = k + 2;
    if (std::holds_alternative<bool TResultadoEstudio::*>(c.Miembro)) x = 1;
    if (std::holds_alternative<std::optional<double> TResultadoEstudio::*>(c.Miembro) && !conVida)
      x.reset();
    EscribirCifra(r, c, x);
  }
  return r;
}

// The question: does each line of the table reach a member of its own? Two
// lines on one member would leave another member out, and the later write
// would show through the earlier line.
TEST(CifrasDeResultado, CadaLineaUnMiembroPropio) {
  const TResultadoEstudio r = RegistroDistinto(true);
  EXPECT_NE(r, TResultadoEstudio{});
  double k = 0;
  std::set<std::string_view> claves, clavesJson, titulos;
  for (const TCifraResultado& c : CifrasDeResultado) {
    ++k;
    const std::optional<double> leido = LeerCifra(r, c);
    ASSERT_TRUE(leido) << c.Clave;
    if (std::holds_alternative<double TResultadoEstudio::*>(c.Miembro)) {
      EXPECT_EQ(*leido, 1.5 + k / 7) << c.Clave;
    }
    if (std::holds_alternative<int32_t TResultadoEstudio::*>(c.Miembro)) {
      EXPECT_EQ(*leido, k + 2) << c.Clave;
    }
    // Keys and captions are unique, and found again by either key.
    EXPECT_TRUE(claves.insert(c.Clave).second) << c.Clave;
    EXPECT_TRUE(clavesJson.insert(c.ClaveJson).second) << c.ClaveJson;
    EXPECT_TRUE(titulos.insert(c.Titulo).second) << c.Titulo;
    EXPECT_EQ(BuscarCifra(c.Clave), &c);
    EXPECT_EQ(BuscarCifra(c.ClaveJson), &c);
  }
  EXPECT_EQ(BuscarCifra("NoExiste"), nullptr);
  // Each flag on its own: setting one leaves the others false.
  for (const TCifraResultado& c : CifrasDeResultado) {
    if (!std::holds_alternative<bool TResultadoEstudio::*>(c.Miembro)) continue;
    TResultadoEstudio solo;
    EscribirCifra(solo, c, 1);
    for (const TCifraResultado& otra : CifrasDeResultado) {
      if (&otra != &c && std::holds_alternative<bool TResultadoEstudio::*>(otra.Miembro)) {
        EXPECT_EQ(LeerCifra(solo, otra), 0.0) << c.Clave << " reaches " << otra.Clave;
      }
    }
  }
}

// The question: does a record cross the packing unchanged, every figure of it
// (compared with the record's own operator==, not through a list of
// figures), with and without a life estimate, and with the extremes of a
// double?
TEST(CifrasDeResultado, EmpaquetadoIdaYVuelta) {
  for (const bool conVida : {true, false}) {
    TResultadoEstudio r = RegistroDistinto(conVida);
    EXPECT_EQ(ResultadoDeNumeros(NumerosDelResultado(r)), r) << conVida;
    r.DiasExcesoExcedidos90 = 5e-324;
    r.DiasDeficitNoExcedidos10 = -0.0;
    r.EnergiaExcesoMedia = 1e300;
    if (conVida) r.AniosVidaBateria = 0.0;  // present though zero
    const TResultadoEstudio vuelta = ResultadoDeNumeros(NumerosDelResultado(r));
    EXPECT_EQ(vuelta, r) << conVida;
    EXPECT_EQ(vuelta.AniosVidaBateria.has_value(), conVida);
  }
}

// The question: how does barrido.csv write each kind of figure?
TEST(CifrasDeResultado, TextoCsv) {
  struct Caso {
    const char* clave;
    std::optional<double> x;
    const char* texto;
  };
  const Caso casos[] = {
      {"DiasDeficitEsperados", 0.1, "0.1"},
      {"DiasDeficitEsperados", 1.0 / 3, "0.3333333333333333"},
      {"EnergiaDelDiaMedio", 165, "165"},
      {"AniosCompletos", 99, "99"},
      {"AniosVidaBateria", std::nullopt, ""},
      {"AniosVidaBateria", 7.25, "7.25"},
      {"VidaExtrapolada", 1, "1"},
      {"UbicacionFueraDeGrilla", 0, "0"},
      {"Veredicto", 1, "cumple"},
      {"Veredicto", 0, "no cumple"},
  };
  for (const Caso& c : casos) {
    const TCifraResultado* cifra = BuscarCifra(c.clave);
    ASSERT_NE(cifra, nullptr) << c.clave;
    EXPECT_EQ(TextoCsvDeCifra(*cifra, c.x), c.texto) << c.clave;
  }
}

}  // namespace
}  // namespace albor
