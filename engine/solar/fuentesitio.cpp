#include "solar/fuentesitio.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "kernel/calendario.h"
#include "numeric/errores.h"

namespace albor {

namespace {

constexpr double UnaHora = std::numbers::pi / 12;  // [rad] of hour angle

int DiasDelMes(int anio, int mes) {
  static constexpr std::array<int, 12> dias{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return mes == 2 && EsBisiesto(anio) ? 29 : dias[static_cast<std::size_t>(mes - 1)];
}

}  // namespace

int DiaDelAnio(int anio, int mes, int dia) {
  int n = dia;
  for (int m = 1; m < mes; ++m) n += DiasDelMes(anio, m);
  return n;
}

void HorasEnOtroDia(const DiaDelSitio& modelo, double wsModelo, double wsDia,
                    TTransposicionSitio::Horas& global, TTransposicionSitio::Horas& difusa) {
  global.fill(0.0);
  difusa.fill(0.0);
  if (!(wsModelo > 0.0) || !(wsDia > 0.0)) return;
  const double r = wsModelo / wsDia;
  // Only the hours the sun is up for can get light: the others stay dark
  // without being looked at (one hour of margin each side).
  const int primera = std::max(0, static_cast<int>(std::floor(11 - wsDia / UnaHora)));
  const int ultima = std::min(TTransposicionSitio::HorasDelDia - 1,
                              static_cast<int>(std::ceil(12 + wsDia / UnaHora)));
  for (int h = primera; h <= ultima; ++h) {
    const double a = std::max((h - 12) * UnaHora, -wsDia) * r;
    const double b = std::min((h - 11) * UnaHora, wsDia) * r;
    if (!(b > a)) continue;
    const int desde = std::clamp(static_cast<int>(std::floor(a / UnaHora)) + 12, 0, 23);
    const int hasta = std::clamp(static_cast<int>(std::floor(b / UnaHora)) + 12, 0, 23);
    double g = 0.0, d = 0.0;
    for (int k = desde; k <= hasta; ++k) {
      const auto i = static_cast<std::size_t>(k);
      const double bajo = std::max((k - 12) * UnaHora, -wsModelo);
      const double alto = std::min((k - 11) * UnaHora, wsModelo);
      const double x = std::max(a, bajo), y = std::min(b, alto);
      if (!(alto > bajo) || !(y > x) || !(modelo.Global[i] > 0.0f)) continue;
      const double parte = (y - x) / (alto - bajo);
      g += modelo.Global[i] * parte;
      d += std::min(modelo.Difusa[i], modelo.Global[i]) * parte;
    }
    global[static_cast<std::size_t>(h)] = g;
    difusa[static_cast<std::size_t>(h)] = d;
  }
}

TCalendarioMedido::TCalendarioMedido(const DatosSitio& datos) {
  if (datos.Origen != OrigenDelSitio::SerieMedida) {
    throw ErrorAlbor(
        "Los datos del sitio se hicieron con valores mensuales y no tienen días medidos: el modelo "
        "«Años medidos» necesita un sitio importado de una serie medida",
        ClaseDeError::Rango);
  }
  std::vector<int> anios;
  for (const DiaDelSitio& d : datos.Dias) anios.push_back(d.Anio);
  std::sort(anios.begin(), anios.end());
  anios.erase(std::unique(anios.begin(), anios.end()), anios.end());
  if (anios.empty()) {
    throw ErrorAlbor("Los datos del sitio no tienen ningún día", ClaseDeError::Rango);
  }
  std::array<std::array<int32_t, 31>, 12> vacio{};
  for (auto& mes : vacio) mes.fill(-1);
  anios_.assign(anios.size(), vacio);
  for (std::size_t i = 0; i < datos.Dias.size(); ++i) {
    const DiaDelSitio& d = datos.Dias[i];
    if (d.Mes < 1 || d.Mes > 12 || d.Dia < 1 || d.Dia > 31) {
      throw ErrorAlbor("Día " + std::to_string(i + 1) + " de los datos del sitio: fecha " +
                           std::to_string(d.Anio) + "-" + std::to_string(d.Mes) + "-" +
                           std::to_string(d.Dia) + " imposible",
                       ClaseDeError::Rango);
    }
    const auto a = static_cast<std::size_t>(std::lower_bound(anios.begin(), anios.end(), d.Anio) -
                                            anios.begin());
    anios_[a][static_cast<std::size_t>(d.Mes - 1)][static_cast<std::size_t>(d.Dia - 1)] =
        static_cast<int32_t>(i);
  }
  // Dates of their own first, then the nearest day of the month that year.
  const auto propias = anios_;
  for (std::size_t a = 0; a < anios_.size(); ++a) {
    for (std::size_t m = 0; m < 12; ++m) {
      const auto& mes = propias[a][m];
      if (std::all_of(mes.begin(), mes.end(), [](int32_t k) { return k < 0; })) continue;
      for (int d = 0; d < 31; ++d) {
        if (mes[static_cast<std::size_t>(d)] >= 0) continue;
        for (int r = 1; r < 31; ++r) {
          if (d - r >= 0 && mes[static_cast<std::size_t>(d - r)] >= 0) {
            anios_[a][m][static_cast<std::size_t>(d)] = mes[static_cast<std::size_t>(d - r)];
            break;
          }
          if (d + r < 31 && mes[static_cast<std::size_t>(d + r)] >= 0) {
            anios_[a][m][static_cast<std::size_t>(d)] = mes[static_cast<std::size_t>(d + r)];
            break;
          }
        }
      }
    }
  }
  // A month missing in a year: the nearest year's, earlier first on a tie.
  const auto llenos = anios_;
  const auto n = static_cast<int>(anios_.size());
  for (int a = 0; a < n; ++a) {
    for (std::size_t m = 0; m < 12; ++m) {
      if (llenos[static_cast<std::size_t>(a)][m][0] >= 0) continue;
      for (int r = 1; r < n; ++r) {
        const int antes = a - r, despues = a + r;
        if (antes >= 0 && llenos[static_cast<std::size_t>(antes)][m][0] >= 0) {
          anios_[static_cast<std::size_t>(a)][m] = llenos[static_cast<std::size_t>(antes)][m];
          break;
        }
        if (despues < n && llenos[static_cast<std::size_t>(despues)][m][0] >= 0) {
          anios_[static_cast<std::size_t>(a)][m] = llenos[static_cast<std::size_t>(despues)][m];
          break;
        }
      }
    }
  }
}

std::size_t TCalendarioMedido::Dia(int anio, int mes, int dia) const {
  const auto& a = anios_[static_cast<std::size_t>(anio % NumeroDeAnios())];
  auto& m = a[static_cast<std::size_t>(std::clamp(mes, 1, 12) - 1)];
  int32_t k = m[static_cast<std::size_t>(std::clamp(dia, 1, 31) - 1)];
  // A month left out of every year (the import refuses such a series):
  // the nearest month that has days.
  for (int r = 1; k < 0 && r < 12; ++r) {
    const auto& otro = a[static_cast<std::size_t>((mes - 1 + r) % 12)];
    k = otro[static_cast<std::size_t>(std::min(dia, 28) - 1)];
  }
  if (k < 0) throw ErrorAlbor("Los datos del sitio no tienen ningún día", ClaseDeError::Rango);
  return static_cast<std::size_t>(k);
}

TFuenteSitio::TFuenteSitio(Nucleo& nucleo, std::string nombre, ContextoSolar& solar, TModo modo)
    : TFuenteDeSol(nucleo, std::move(nombre), solar),
      datos_(*solar.Sitio),
      modo_(modo),
      transposicion_(solar.Sitio->Latitud),
      indice_(*solar.Sitio) {
  for (int n = 1; n <= 366; ++n) {
    extraterrestre_[static_cast<std::size_t>(n)] = ExtraterrestreDiaria(n, datos_.Latitud);
  }
  if (modo_ == TModo::Medido) calendario_ = std::make_unique<TCalendarioMedido>(datos_);
  // Seed 0: the normal draws from the study's shared uniform generator, as
  // the CEGH source's do, so every case of a sweep meets the same draws.
  normal_ = std::make_unique<Tf_ddp_GaussianaNormal>(solar_.azar.MadreUniforme, 0);
  // The scenario's convention: south and west positive.
  Latitud = -datos_.Latitud;
  Longitud = -datos_.Longitud;
  TFuenteSitio::CadaDia();
}

void TFuenteSitio::FijarPlano(double beta) { transposicion_.FijarPlano(beta); }

void TFuenteSitio::CadaDia() {
  const TReloj& r = reloj();
  if (modo_ == TModo::Medido) {
    DiaMedido(r.Mes + 1, r.DiaDelMes);
  } else {
    DiaSintetico(r.DiaDelAnio, r.Mes + 1);
  }
}

void TFuenteSitio::DiaSintetico(int n, int mes) {
  double eps;
  do {
    eps = normal_->ValorAlAzar();
  } while (!(-CorteEpsilon < eps && eps < CorteEpsilon));
  x_ = SiguienteEstadoKT(datos_.Autocorrelacion, x_, eps);
  KT_ = KTDesdeGaussiano(datos_.KTMensual[static_cast<std::size_t>(mes - 1)], x_);
  extraterrestreDelDia_ = extraterrestre_.at(static_cast<std::size_t>(n));
  horizontalDelDia_ = KT_ * extraterrestreDelDia_;

  diaBiblioteca_ = indice_.Elegir(mes, KT_, SorteoReal(solar_.azar));
  const DiaDelSitio& modelo = datos_.Dias[diaBiblioteca_];
  const int nModelo = modelo.Anio > 0 ? DiaDelAnio(modelo.Anio, modelo.Mes, modelo.Dia)
                                      : DiaDelAnio(2001, modelo.Mes, modelo.Dia);
  HorasEnOtroDia(modelo, transposicion_.SemiArcoDiurno(nModelo), transposicion_.SemiArcoDiurno(n),
                 global_, difusa_);
  double suma = 0.0;
  for (const double g : global_) suma += g;
  if (suma > 0) {
    const double escala = horizontalDelDia_ / suma;
    for (std::size_t k = 0; k < global_.size(); ++k) {
      global_[k] *= escala;
      difusa_[k] = std::min(difusa_[k] * escala, global_[k]);
    }
  } else {
    // The library day has no light where this day has sun (only where a
    // day's library lies far in the year): the day's irradiation spread as
    // the sun is, all of it diffuse.
    for (int h = 0; h < TTransposicionSitio::HorasDelDia; ++h) {
      const auto k = static_cast<std::size_t>(h);
      global_[k] =
          extraterrestreDelDia_ > 0
              ? horizontalDelDia_ * transposicion_.Extraterrestre(n, h) / extraterrestreDelDia_
              : 0.0;
      difusa_[k] = global_[k];
    }
  }
  energiaDelDia_ = transposicion_.DiaEnPlano(n, global_, difusa_, plano_) * 3600;
}

void TFuenteSitio::DiaMedido(int mes, int dia) {
  // The replay's first year is the one of the first 1 January: the clock
  // may stand on the eve of the first year when the source is made.
  const TReloj& r = reloj();
  if (!anioInicial_ && r.DiaDelAnio == 1) anioInicial_ = r.Anio;
  const int anio = anioInicial_ ? std::max(0, r.Anio - *anioInicial_) : 0;
  diaBiblioteca_ = calendario_->Dia(anio, mes, dia);
  const DiaDelSitio& medido = datos_.Dias[diaBiblioteca_];
  // The measured day on its own date: its hours belong to that day's sun.
  const int n = DiaDelAnio(medido.Anio > 0 ? medido.Anio : 2001, medido.Mes, medido.Dia);
  for (std::size_t k = 0; k < global_.size(); ++k) {
    global_[k] = medido.Global[k];
    difusa_[k] = std::min(medido.Difusa[k], medido.Global[k]);
  }
  extraterrestreDelDia_ = extraterrestre_.at(static_cast<std::size_t>(n));
  horizontalDelDia_ = 0.0;
  for (const double g : global_) horizontalDelDia_ += g;
  KT_ = extraterrestreDelDia_ > 0 ? horizontalDelDia_ / extraterrestreDelDia_ : 0.0;
  energiaDelDia_ = transposicion_.DiaEnPlano(n, global_, difusa_, plano_) * 3600;
}

double TFuenteSitio::IrradiacionDeLaHora() const { return plano_[reloj().Hora] * 3600; }

}  // namespace albor
