#include <algorithm>
#include <cmath>
#include <numbers>

#include "numeric/errores.h"
#include "solar/datossitio.h"
#include "solar/posicionsolar.h"
#include "solar/transposicionsitio.h"

namespace albor {

double ExtraterrestreDiaria(int n, double latitud) {
  constexpr double Pi = std::numbers::pi;
  const TerminosDelDia t = TerminosSolaresDelDia(n);
  const double delta = t.Declinacion;
  const double e0 = t.Excentricidad;
  const double phi = latitud * Pi / 180.0;
  const double c = -std::tan(phi) * std::tan(delta);
  const double ws = c >= 1.0 ? 0.0 : c <= -1.0 ? Pi : std::acos(c);
  const double h0 =
      24.0 / Pi * ConstanteSolar * e0 *
      (std::cos(phi) * std::cos(delta) * std::sin(ws) + ws * std::sin(phi) * std::sin(delta));
  return std::max(0.0, h0);
}

double KTDesdeGaussiano(const ModeloMensualKT& modelo, double x) {
  constexpr int n = ModeloMensualKT::NCuantiles;
  const double p = 0.5 * std::erfc(-x / std::numbers::sqrt2);
  const double t = std::clamp(p, 0.0, 1.0) * (n - 1);
  const int k = std::min(static_cast<int>(t), n - 2);
  const double f = t - k;
  const auto& q = modelo.Cuantiles;
  return q[static_cast<std::size_t>(k)] +
         f * (q[static_cast<std::size_t>(k) + 1] - q[static_cast<std::size_t>(k)]);
}

double SiguienteEstadoKT(double phi, double x, double eps) {
  return phi * x + std::sqrt(1.0 - phi * phi) * eps;
}

TIndiceDeDias::TIndiceDeDias(const DatosSitio& datos) {
  for (std::size_t i = 0; i < datos.Dias.size(); ++i) {
    const int mes = datos.Dias[i].Mes;
    if (mes < 1 || mes > 12) {
      throw ErrorAlbor("Día " + std::to_string(i + 1) + " de los datos del sitio: mes " +
                           std::to_string(mes) + " fuera de 1..12",
                       ClaseDeError::Rango);
    }
    porMes_[static_cast<std::size_t>(mes - 1)].push_back({datos.Dias[i].KT, i});
  }
  bool alguno = false;
  for (auto& dias : porMes_) {
    std::sort(dias.begin(), dias.end());
    alguno = alguno || !dias.empty();
  }
  if (!alguno) {
    throw ErrorAlbor("Los datos del sitio no tienen ningún día", ClaseDeError::Rango);
  }
  for (std::size_t m = 0; m < 12; ++m) {
    double suma = 0.0;
    for (const auto& dia : porMes_[m]) suma += dia.first;
    mediaDeLaBiblioteca_[m] =
        porMes_[m].empty() ? 0.0 : suma / static_cast<double>(porMes_[m].size());
    mediaDelModelo_[m] = datos.KTMensual[m].Media;
  }
}

std::size_t TIndiceDeDias::Elegir(int mes, double kt, double u) const {
  // The nearest month with days: the same one, then one and two away...
  std::size_t m = static_cast<std::size_t>(std::clamp(mes, 1, 12) - 1);
  for (int d = 0; porMes_[m].empty(); ++d) {
    const int antes = (mes - 1 - d + 1200) % 12;
    const int despues = (mes - 1 + d) % 12;
    if (!porMes_[static_cast<std::size_t>(antes)].empty()) {
      m = static_cast<std::size_t>(antes);
    } else if (!porMes_[static_cast<std::size_t>(despues)].empty()) {
      m = static_cast<std::size_t>(despues);
    }
  }
  const auto& dias = porMes_[m];
  // A month's model may be its days' distribution scaled to give the
  // measured monthly irradiation: the drawn index is looked up among the
  // days at the same place in their distribution, unscaled.
  const double modelo = mediaDelModelo_[static_cast<std::size_t>(std::clamp(mes, 1, 12) - 1)];
  if (modelo > 0.0 && mediaDeLaBiblioteca_[m] > 0.0) kt *= mediaDeLaBiblioteca_[m] / modelo;
  const auto menor = [](const std::pair<double, std::size_t>& a, double v) { return a.first < v; };
  // The class is as many days below the index as above it, within
  // AnchoDeClase: the picked day is then as clear as the drawn one on
  // average. A class reaching further on one side (in a distribution's
  // tail, where the days thin out towards its end) would hand the clearest
  // draws cloudier days' profiles, scaled up, with their larger diffuse
  // share: a tilted plane at a low sun, which lives on the beam, came out
  // several per cent short.
  const auto centro = std::lower_bound(dias.begin(), dias.end(), kt, menor);
  const auto desde = std::lower_bound(dias.begin(), dias.end(), kt - AnchoDeClase, menor);
  const auto hasta = std::lower_bound(centro, dias.end(), kt + AnchoDeClase, menor);
  const auto lado = std::min(centro - desde, hasta - centro);
  const double v = std::clamp(u, 0.0, 1.0);
  if (lado > 0) {
    const auto n = 2 * lado;
    const auto k = std::min(n - 1, static_cast<std::ptrdiff_t>(v * static_cast<double>(n)));
    return (centro - lado)[k].second;
  }
  // No day within the class on one side: beyond either end of the month's
  // days, the end day; between two days, one of the pair, the nearer the
  // likelier, so the picked index is the drawn one on average.
  if (centro == dias.begin()) return centro->second;
  if (centro == dias.end()) return (centro - 1)->second;
  const double abajo = (centro - 1)->first, arriba = centro->first;
  const double hacia = arriba > abajo ? (kt - abajo) / (arriba - abajo) : 0.5;
  return v < hacia ? centro->second : (centro - 1)->second;
}

}  // namespace albor
