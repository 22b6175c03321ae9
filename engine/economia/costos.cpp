#include "economia/costos.h"

#include <charconv>
#include <cmath>
#include <string>

#include "numeric/errores.h"

namespace albor {

namespace {

// The shortest text that reads back as the same double, and the words the
// scenario checks use for the values that are not numbers.
std::string Texto(double x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x > 0 ? "infinito" : "-infinito";
  char buffer[32];
  const auto fin = std::to_chars(buffer, buffer + sizeof buffer, x).ptr;
  return std::string(buffer, fin);
}

// "<what> <requirement>: <value>", the one form of every refusal here.
[[noreturn]] void Rechazar(const std::string& que, const std::string& requisito, double valor) {
  throw ErrorAlbor(que + " " + requisito + ": " + Texto(valor), ClaseDeError::Rango);
}

void ExigirNoNegativo(const std::string& que, const std::string& negativo, double x) {
  if (!std::isfinite(x)) Rechazar(que, "debe ser un número finito", x);
  if (x < 0) Rechazar(que, negativo, x);
}

// What 1 $ paid t years from now is worth today [$].
double Descuento(double tasa, double t) { return std::exp(-t * std::log1p(tasa)); }

// 1 - Descuento(tasa, t) without the cancellation that would leave a rate
// near 0 with few correct digits.
double UnoMenosDescuento(double tasa, double t) { return -std::expm1(-t * std::log1p(tasa)); }

// What 1 $ paid at the end of each of n years is worth today [$ per $/año].
double FactorDeAnualidad(double tasa, int32_t n) {
  return tasa == 0 ? n : UnoMenosDescuento(tasa, n) / tasa;
}

// The bank's price [$].
double PrecioDelBanco(const TPrecios& p, const TSistemaACostear& s) {
  return p.PrecioBateriaKWh * s.Capacidad * s.Tension / 1000;
}

}  // namespace

void RevisarPrecios(const TPrecios& p) {
  ExigirNoNegativo("El precio por panel", "no puede ser negativo", p.PrecioPanel);
  ExigirNoNegativo("El precio de la batería por kWh", "no puede ser negativo", p.PrecioBateriaKWh);
  ExigirNoNegativo("El costo fijo", "no puede ser negativo", p.CostoFijo);
  ExigirNoNegativo("El costo anual", "no puede ser negativo", p.CostoAnual);
  ExigirNoNegativo("El costo de la energía no servida", "no puede ser negativo",
                   p.CostoEnergiaNoServida);
  // Whole years: the running costs are paid once a year, at each year's end.
  const double n = p.VidaDelProyecto;
  if (!(n >= 1 && n <= VidaDelProyectoMaxima && n == std::floor(n))) {
    Rechazar("La vida del proyecto", "debe ser un número entero de años entre 1 y 1000", n);
  }
  if (!std::isfinite(p.TasaDeDescuento)) {
    Rechazar("La tasa de descuento", "debe ser un número finito", p.TasaDeDescuento);
  }
  // At -100 % money a year from now would be worth infinitely much today.
  if (!(p.TasaDeDescuento > -100)) {
    Rechazar("La tasa de descuento", "debe ser mayor que -100 %", p.TasaDeDescuento);
  }
}

TCostos CalcularCostos(const TPrecios& p, const TSistemaACostear& s) {
  RevisarPrecios(p);
  if (s.NPaneles < 0) Rechazar("El número de paneles", "no puede ser negativo", s.NPaneles);
  ExigirNoNegativo("La capacidad de la batería", "no puede ser negativa", s.Capacidad);
  if (!std::isfinite(s.Tension))
    Rechazar("La tensión de la batería", "debe ser un número finito", s.Tension);
  if (!(s.Tension > 0)) Rechazar("La tensión de la batería", "debe ser mayor que 0", s.Tension);
  ExigirNoNegativo("La energía no servida", "no puede ser negativa", s.EnergiaNoServidaMedia);
  ExigirNoNegativo("La energía servida", "no puede ser negativa", s.EnergiaServidaMedia);
  if (s.AniosVidaBateria) {
    const double l = *s.AniosVidaBateria;
    if (!std::isfinite(l)) Rechazar("La vida de la batería", "debe ser un número finito", l);
    if (!(l > 0)) Rechazar("La vida de la batería", "debe ser mayor que 0", l);
    if (p.VidaDelProyecto / l > ReemplazosMaximos) {
      Rechazar("La vida de la batería",
               "es demasiado corta para la vida del proyecto (más de 100000 reemplazos)", l);
    }
  }

  const int32_t n = static_cast<int32_t>(p.VidaDelProyecto);
  const double i = p.TasaDeDescuento / 100;     // [1/año]
  const double bateria = PrecioDelBanco(p, s);  // [$]
  const double anual = p.CostoAnual + s.EnergiaNoServidaMedia * p.CostoEnergiaNoServida;  // [$/año]

  TCostos c;
  c.CostoInicial = s.NPaneles * p.PrecioPanel + bateria + p.CostoFijo;

  // The running costs as an annuity paid at the end of years 1..N; its
  // present worth in closed form, so that the yearly cash flow below, summed
  // item by item, is an independent account of the same total.
  c.CostoOperacion = {anual * n, anual * FactorDeAnualidad(i, n)};

  c.Flujo.resize(static_cast<std::size_t>(n) + 1);
  for (int32_t y = 0; y <= n; ++y) c.Flujo[static_cast<std::size_t>(y)].Anio = y;
  const auto asentar = [&](double t, double monto) {
    // An amount paid at t falls in the year that ends at or after it.
    TMonto& m = c.Flujo[static_cast<std::size_t>(std::ceil(t))].Monto;
    m.Nominal += monto;
    m.Descontado += monto * Descuento(i, t);
  };
  asentar(0, c.CostoInicial);
  for (int32_t y = 1; y <= n; ++y) asentar(y, anual);

  double reemplazos = 0;  // [$] discounted
  if (s.AniosVidaBateria) {
    const double l = *s.AniosVidaBateria;
    // k·L computed as a product, not by adding L up, so that 3 × 7.5 is
    // exactly 22.5 and a bank worn out exactly at N is not replaced.
    double instalada = 0;  // [años] when the bank in place at N was bought
    for (int32_t k = 1; k * l < n; ++k) {
      const double t = k * l;
      c.Reemplazos.push_back({t, {bateria, bateria * Descuento(i, t)}});
      reemplazos += bateria * Descuento(i, t);
      asentar(t, bateria);
      instalada = t;
    }
    const double restante = instalada + l - n;  // [años] of life left at N
    const double salvamento = bateria * restante / l;
    c.Salvamento = {salvamento, salvamento * Descuento(i, n)};
    asentar(n, -salvamento);
  }

  c.CostoCicloDeVida =
      c.CostoInicial + c.CostoOperacion.Descontado + reemplazos - c.Salvamento.Descontado;
  c.FactorDeRecuperacion = 1 / FactorDeAnualidad(i, n);
  c.CostoDeLaEnergia = s.EnergiaServidaMedia > 0
                           ? c.CostoCicloDeVida * c.FactorDeRecuperacion / s.EnergiaServidaMedia
                           : INFINITY;
  return c;
}

double CotaInferiorDelCosto(const TPrecios& p, const TSistemaACostear& s) {
  RevisarPrecios(p);
  const int32_t n = static_cast<int32_t>(p.VidaDelProyecto);
  const double i = p.TasaDeDescuento / 100;  // [1/año]
  const double bateria = PrecioDelBanco(p, s);
  return s.NPaneles * p.PrecioPanel + p.CostoFijo + bateria * UnoMenosDescuento(i, n) +
         p.CostoAnual * FactorDeAnualidad(i, n);
}

}  // namespace albor
