// The geometry of a site anywhere on Earth and the transposition of its
// hourly irradiation to a plane facing the equator, hour by hour in solar
// time. IT4 does the same for its one fixed site with its own rounded
// constants; this works at any latitude, in both hemispheres and beyond the
// polar circles, in full double precision.
#pragma once

#include <array>
#include <memory>

namespace albor {

// Spencer's series (see posicionsolar.h) taken at the start of day n of the
// year (1..366): the day's terms that ExtraterrestreDiaria and the hourly
// extraterrestrial irradiation share, so the hours add up to the day.
struct TerminosDelDia {
  double Declinacion = 0.0;    // δ [rad]
  double Excentricidad = 1.0;  // E0 [-]
};
TerminosDelDia TerminosSolaresDelDia(int n);

class TTransposicionSitio {
 public:
  static constexpr double Albedo = 0.25;  // the ground's, as IT4's
  static constexpr int HorasDelDia = 24;
  using Horas = std::array<double, HorasDelDia>;

  // latitud [°], north positive. The plane starts horizontal.
  explicit TTransposicionSitio(double latitud);

  // The plane's tilt beta [rad] from the horizontal, facing the equator
  // (south north of it, north south of it; at the equator itself, south).
  // Above π/2 it is π/2 for the geometry, as IT4 does.
  void FijarPlano(double beta);
  double Latitud() const noexcept { return latitud_; }
  double Inclinacion() const noexcept { return beta_; }

  // Solar hour h (0..23) covers the hour angles (h − 12)·15° to (h − 11)·15°.
  // The extraterrestrial irradiation on the horizontal over the hour's
  // sunlit part [Wh/m²]: the closed-form integral of Gsc·E0·cos θz; 0 when
  // the sun stays down all of it.
  double Extraterrestre(int n, int h);
  // Half the day's sunlit arc of hour angles [rad]: the sunset hour angle
  // of day n, 0 in the polar night, π in the polar day.
  double SemiArcoDiurno(int n) const;
  // The beam ratio of the hour: the integral of cos θ on the plane (where
  // the sun is above the horizon and in front of the plane) over that of
  // cos θz on the horizontal; 0 for a dark hour.
  double RazonDirecta(int n, int h);
  // The hour on the plane [Wh/m²] from its global and diffuse horizontal
  // irradiation [Wh/m²]: beam·Rb plus the isotropic sky (Liu & Jordan)
  // plus the ground's reflection.
  double HoraEnPlano(int n, int h, double global, double difusa);
  // A whole day: the plane's hours in `plano`, the day's total returned.
  double DiaEnPlano(int n, const Horas& global, const Horas& difusa, Horas& plano);

 private:
  // Worked out the first time a day is asked for at a tilt and reused every
  // later year: the trigonometry costs a study more than the rest.
  struct GeometriaDelDia {
    Horas I0h{};  // [Wh/m²]
    Horas Rb{};
    double beta = -1.0;  // the tilt it holds; negative: none yet
  };
  const GeometriaDelDia& Geometria(int n);

  double latitud_;  // [°]
  double phi_;      // [rad]
  // Every day's half arc, worked out once: a synthetic day asks for two.
  std::array<double, 367> semiArco_{};  // index 1..366
  double beta_ = 0.0;
  double cosBeta_ = 1.0;
  std::unique_ptr<std::array<GeometriaDelDia, 367>> geometria_;  // index 1..366
};

}  // namespace albor
