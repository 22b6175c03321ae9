/*
 * Validates one appliance and converts its 24 clock-hour flags to and from the text people type.
 * TextoDeHoras writes maximal runs of set hours and never wraps past hour 23. HorasDeTexto splits
 * on blanks, commas and tabs and reads each part through Hora as one hour or a dash-separated
 * pair. It then sets every hour from the first to the second, going forward.
 */
#include "scenario/aparato.h"

#include <algorithm>
#include <cmath>

#include "numeric/errores.h"
#include "numeric/formatos.h"

namespace albor {

std::optional<std::string> RevisarAparato(const TAparato& a) {
  // The negated test catches a NaN; isfinite then catches positive infinity.
  if (!(a.Potencia >= 0) || !std::isfinite(a.Potencia)) {
    return "la potencia no puede ser negativa (valor: " + TextoDeValor(a.Potencia) + ")";
  }
  if (a.Cantidad < 0) {
    return "la cantidad no puede ser negativa (valor: " + std::to_string(a.Cantidad) + ")";
  }
  const auto horas = static_cast<int>(std::count(a.Horas.begin(), a.Horas.end(), true));
  // With hours 18 to 22 allowed the count is 5, so 6 hours of use are refused; a NaN also fails
  // the negated test.
  if (!(a.HorasDeUso >= 0 && a.HorasDeUso <= horas)) {
    return "las horas de uso deben estar entre 0 y las " + std::to_string(horas) +
           " horas del día en que funciona (valor: " + TextoDeValor(a.HorasDeUso) + ")";
  }
  return std::nullopt;
}

std::string TextoDeHoras(const std::array<bool, 24>& horas) {
  std::string texto;
  for (int h = 0; h < 24;) {
    if (!horas[static_cast<std::size_t>(h)]) {
      ++h;
      continue;
    }
    int fin = h;
    while (fin + 1 < 24 && horas[static_cast<std::size_t>(fin + 1)]) ++fin;
    if (!texto.empty()) texto += ' ';
    texto += std::to_string(h);
    if (fin > h) {
      texto += '-';
      texto += std::to_string(fin);
    }
    h = fin + 1;
  }
  return texto;
}

namespace {

// An hour 0..23 written as one or two digits.
std::optional<int> Hora(std::string_view t) {
  // The empty case covers "-5" and "18-"; the two-character limit refuses "007".
  if (t.empty() || t.size() > 2) return std::nullopt;
  int h = 0;
  for (const char c : t) {
    if (c < '0' || c > '9') return std::nullopt;
    h = h * 10 + (c - '0');
  }
  if (h > 23) return std::nullopt;
  return h;
}

}  // namespace

std::array<bool, 24> HorasDeTexto(std::string_view texto) {
  std::array<bool, 24> horas{};
  std::size_t i = 0;
  while (i < texto.size()) {
    if (texto[i] == ' ' || texto[i] == ',' || texto[i] == '\t') {
      ++i;
      continue;
    }
    const std::size_t fin = texto.find_first_of(" ,\t", i);
    const std::string_view parte = texto.substr(i, fin - i);
    i = fin == std::string_view::npos ? texto.size() : fin;
    const std::size_t guion = parte.find('-');
    const std::optional<int> desde = Hora(parte.substr(0, guion));
    const std::optional<int> hasta =
        guion == std::string_view::npos ? desde : Hora(parte.substr(guion + 1));
    if (!desde || !hasta) {
      throw ErrorAlbor("horas del día: «" + std::string(parte) +
                           "» no es una hora de 0 a 23 ni un intervalo como 18-22",
                       ClaseDeError::Rango);
    }
    // "5-5" sets one hour, and "3-2" wraps round to set all 24.
    for (int h = *desde;; h = (h + 1) % 24) {
      horas[static_cast<std::size_t>(h)] = true;
      if (h == *hasta) break;
    }
  }
  return horas;
}

}  // namespace albor
