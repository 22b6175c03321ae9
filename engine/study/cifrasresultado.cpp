#include "study/cifrasresultado.h"

#include <cmath>

#include "numeric/formatos.h"

namespace albor {

namespace {

template <class T>
using TPuntero = T TResultadoEstudio::*;

}  // namespace

const TCifraResultado* BuscarCifra(std::string_view clave) {
  for (const TCifraResultado& c : CifrasDeResultado) {
    if (c.Clave == clave || c.ClaveJson == clave) return &c;
  }
  return nullptr;
}

std::optional<double> LeerCifra(const TResultadoEstudio& r, const TCifraResultado& cifra) {
  return std::visit(
      [&r](auto miembro) -> std::optional<double> {
        const auto& valor = r.*miembro;
        using T = std::decay_t<decltype(valor)>;
        if constexpr (std::is_same_v<T, std::optional<double>>) {
          return valor;
        } else if constexpr (std::is_same_v<T, bool>) {
          return valor ? 1.0 : 0.0;
        } else {
          // Every count of the record is far below 2^53: exact as a double.
          return static_cast<double>(valor);
        }
      },
      cifra.Miembro);
}

void EscribirCifra(TResultadoEstudio& r, const TCifraResultado& cifra, std::optional<double> x) {
  std::visit(
      [&r, x](auto miembro) {
        auto& valor = r.*miembro;
        using T = std::decay_t<decltype(valor)>;
        if constexpr (std::is_same_v<T, std::optional<double>>) {
          valor = x;
        } else if constexpr (std::is_same_v<T, bool>) {
          valor = x.value_or(0) != 0;
        } else {
          valor = static_cast<T>(x.value_or(0));
        }
      },
      cifra.Miembro);
}

std::string TextoCsvDeCifra(const TCifraResultado& cifra, std::optional<double> x) {
  if (!x) return "";
  // The cost of the energy when none is served.
  if (std::isinf(*x)) return *x > 0 ? "inf" : "-inf";
  if (std::holds_alternative<TPuntero<bool>>(cifra.Miembro)) {
    return std::string(*x != 0 ? cifra.TextoSi : cifra.TextoNo);
  }
  if (std::holds_alternative<TPuntero<int32_t>>(cifra.Miembro)) {
    return std::to_string(static_cast<int64_t>(*x));
  }
  return FormatoCorto(*x);
}

std::array<double, NumerosDeResultado> NumerosDelResultado(const TResultadoEstudio& r) {
  std::array<double, NumerosDeResultado> x{};
  std::size_t i = 0;
  for (const TCifraResultado& c : CifrasDeResultado) {
    const std::optional<double> valor = LeerCifra(r, c);
    if (std::holds_alternative<TPuntero<std::optional<double>>>(c.Miembro)) {
      x[i++] = valor ? 1.0 : 0.0;
    }
    x[i++] = valor.value_or(0.0);
  }
  return x;
}

TResultadoEstudio ResultadoDeNumeros(const std::array<double, NumerosDeResultado>& x) {
  TResultadoEstudio r;
  std::size_t i = 0;
  for (const TCifraResultado& c : CifrasDeResultado) {
    bool presente = true;
    if (std::holds_alternative<TPuntero<std::optional<double>>>(c.Miembro)) {
      presente = x[i++] != 0;
    }
    const double valor = x[i++];
    EscribirCifra(r, c, presente ? std::optional<double>(valor) : std::nullopt);
  }
  return r;
}

}  // namespace albor
