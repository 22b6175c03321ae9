// Solar geometry of the reference site, the measured hourly profiles of the
// adatos file, and the transposition of a day's irradiation to the panel plane.
//
// The geometry is that of one fixed site at 34.9° S whatever location a study
// names; the study's location acts only through the monthly site factors
// (fuentesruido.h). Inside this module irradiation is in cal/cm² and angles in
// radians; IrradiacionEnPlano hands out Wh/m².
//
// All the state of the module lives in one IT4 object per study (plane
// constants, day tables, the index of adatos, the open adatos file, the state
// of the day being evaluated, the shared hourly buffer and the log), so two
// studies can run on two threads.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "numeric/archivoregular.h"
#include "numeric/carpetas.h"
#include "stochastic/fddp.h"

namespace albor {

// The module's arccos: 1.570796 − arctan(x / √(1 − x²)). At |x| ≥ 1, where
// that formula divides by zero, it gives 0 for x ≥ 1 and 3.141592 for
// x ≤ −1, the limits of the formula as x approaches ±1.
double ArcCosIT4(double x);

// One day of the adatos file: 232 bytes, little-endian.
struct RegistroADatos {
  static constexpr int Bytes = 232;
  double KTDia = 0.0;                        // daily clearness index
  std::array<double, 15> FraccionGlobal{};   // 1..14: share of the day in clock hour j + 4
  std::array<double, 15> FraccionDirecta{};  // 1..14: beam share of that hour
};

// Transposition model codes.
inline constexpr int ModeloLiuJordanCodigo = 1;
inline constexpr int ModeloHDKRCodigo = 2;
inline constexpr int ModeloPerezCodigo = 3;
// "Liu-Jordan" → 1, "HDKR" → 2, "Perez" → 3, any other text → −1 (exact,
// case-sensitive).
int CodigoDeModelo(const std::string& nombre);

// The 8 sky-clearness bins of the Perez model: f11, f12, f13, f21, f22, f23.
// Perez, Ineichen, Seals, Michalsky, Stewart, "Modeling daylight availability
// and irradiance components from direct and global irradiance", Solar Energy
// 44(5), 1990, 271-289, doi:10.1016/0038-092X(90)90055-H, table 6.
extern const std::array<std::array<double, 6>, 8> CoeficientesPerez;
// First bin (1..8) whose ε range holds eps; upper bounds 1.065, 1.23, 1.5,
// 1.95, 2.8, 4.5, 6.2 belong to their bin; NaN falls in bin 8.
int BinPerez(double eps);

class IT4 {
 public:
  static constexpr int NDias = 366;
  static constexpr int NClases = 390;
  static constexpr int MaxPorClase = 30;
  static constexpr int MaxRegistros = 1280;
  // Site latitude [rad]: −34.9 × 3.141592 / 180.
  static constexpr double Latitud = -0.60911978222222222225;
  // One hour of hour angle [rad]: 3.141592 / 12.
  static constexpr double UnaHora = 0.26179933333333333333;
  // cal/cm² to Wh/m²: 1.162·10⁻⁶ × 1000 × 100 × 100, applied as one factor.
  static constexpr double CalCm2AWhM2 = 11.62;

  // Draws of the profile picker come from the study's congruential generator.
  explicit IT4(ContextoAleatorio& azar);
  IT4(const IT4&) = delete;
  IT4& operator=(const IT4&) = delete;

  // Opens directorioDeDatos + "/adatos" (kept open), prepares a 45° plane
  // and appends "hola-inicio" to log.txt in directorioDeTrabajo.
  void IT_Init(const std::string& directorioDeDatos = CarpetaDeDatos(),
               const std::string& directorioDeTrabajo = ".");

  // Plane constants for tilt beta [rad] (above 1.570796 it is 1.570796; no
  // lower limit). The day tables, which depend only on the site, and the
  // index of adatos, which depends only on the file, are built at the first
  // call.
  void IT_FijarPlano(double beta);

  // Picks the day's profile for H [cal/cm²] from the current day and record
  // month; sets KT and RegistroActual.
  void SortearRegistro(double H);
  // Sunrise, sunset, first and end hour, ωA and ωB of the current day.
  void HorasDeSol();
  struct Angulos {
    double omega;       // mid hour angle of the sunlit part [rad]
    double deltaOmega;  // its width [rad]
  };
  Angulos AngulosDeLaHora(int h) const;
  // Caps the hour at 90 % of its extraterrestrial value, keeping its beam
  // share; Ig, Ib, Id [cal/cm²]; sets I0h.
  void AcotarAExtraterrestre(int dia, double& Ig, double& Ib, double& Id, double deltaOmega,
                             double omega);

  // The day's total on the plane [cal/cm²]; the hours stay in
  // IrradiacionHoraria [cal/cm²]. beta [rad] is read only by the Perez model;
  // the geometry uses the tilt last given to IT_FijarPlano.
  double TransformadaAPlanoInclinado(int dia, const std::string& modelo, double beta, double H);
  // The same in Wh/m²; afterwards IrradiacionHoraria holds Wh/m² per hour.
  double IrradiacionEnPlano(int dia, const std::string& modelo, double beta, double H);

  // Sky models: the hour's irradiation on the plane [cal/cm²] from its
  // diffuse, beam and global horizontal irradiation [cal/cm²].
  double ModeloLiuJordan(double Id, double Ib, double Ig, double cosTitaZ, double cosTita) const;
  double ModeloHDKR(double Id, double Ib, double Ig, double cosTitaZ, double cosTita) const;
  double ModeloPerez(double Id, double Ib, double Ig, double cosTitaZ, double cosTita,
                     double deltaOmega, double beta) const;

  // Appends texto and a line end to log.txt in the working directory.
  void EscribirLog(const std::string& texto) const;

  const std::string& DirectorioDeDatos() const noexcept { return directorioDeDatos_; }
  const std::string& DirectorioDeTrabajo() const noexcept { return directorioDeTrabajo_; }
  bool IndiceConstruido() const noexcept { return indiceConstruido_; }
  int32_t NRegistros() const noexcept { return nRegistros_; }
  int32_t CuentaDeClase(int c) const;
  int32_t RegistroDeClase(int c, int k) const;

  // Plane constants.
  double sinPhi = 0, cosPhi = 0, cosBeta = 0, sinBeta = 0;
  double sen3MedioBeta = 0;  // sin³(β/2)
  double cosPhiMasBeta = 0, sinPhiMasBeta = 0;

  // Day tables, index 1..366 (0 unused), for latitude φ.
  std::array<double, NDias + 1> Declinacion{}, cosDeclinacion{}, sinDeclinacion{};
  std::array<double, NDias + 1> G0n{};     // 1367 × 12 / 3.141592 × (1 + 0.033 cos ...)
  std::array<double, NDias + 1> OmegaS{};  // sunset hour angle [rad]
  std::array<double, NDias + 1> sinOmegaS{};
  std::array<double, NDias + 1> H0{};  // extraterrestrial daily irradiation [cal/cm²]

  static constexpr std::array<int32_t, 12> LimitesDeMes{95,  138, 212, 298,  451,  564,
                                                        696, 801, 917, 1039, 1147, 1280};

  // Per-day state.
  uint16_t DiaActual = 1;
  uint8_t MesRegistro = 1;
  double KT = 0;
  double Amanecer = 0, Atardecer = 0;  // solar hours
  int32_t PrimeraHora = 0, HoraFin = 0;
  double OmegaA = 0, OmegaB = 0;
  double I0h = 0;  // extraterrestrial irradiation of the hour last capped [cal/cm²]
  RegistroADatos RegistroActual;

  // The last evaluated day per clock hour 0..23 [cal/cm² or Wh/m²].
  std::array<double, 24> IrradiacionHoraria{};

 private:
  // The geometry of one sunlit hour of one day, which depends on the site
  // alone: worked out the first time the day is evaluated and reused every
  // later year, as the cosines and sines of the hour angles cost a study
  // much more than the rest of the transposition. Only a day's sunlit
  // hours are filled, the ones read back.
  struct GeometriaDeLaHora {
    double deltaOmega;  // width of the sunlit part [rad]
    double cosOmega;    // cos of its mid hour angle
    double cosTitaZ;    // cos of the zenith angle
    double I0h;         // extraterrestrial irradiation [cal/cm²]
  };
  using GeometriaDelDia = std::array<GeometriaDeLaHora, 14>;  // clock hours 5..18
  // For DiaActual = d, after HorasDeSol.
  const GeometriaDelDia& Geometria(std::size_t d);
  double ExtraterrestreDeLaHora(std::size_t d, double deltaOmega, double omega) const;
  void Acotar(double& Ig, double& Ib, double& Id) const;

  void CalcularTablasDeDias();
  void ConstruirIndice();
  RegistroADatos LeerRegistro(int32_t n);
  // SortearRegistro without the copy: the number of the record picked,
  // whose bytes are prefetched.
  int32_t ElegirRegistro(double H);
  static int32_t ClaseDe(double kt, int mes, const char* donde);
  // dia as an index of the day tables; outside 1..366 a range error.
  static std::size_t Dia(int dia, const char* donde);

  ContextoAleatorio& azar_;
  std::string directorioDeDatos_;
  std::string directorioDeTrabajo_ = ".";
  // Open for the program, as the profile file always was.
  std::unique_ptr<TArchivoRegular> adatos_;
  // The whole file, read once with the index: the daily picks copy their
  // record from here instead of reading the file 36 500 times a study.
  std::vector<unsigned char> imagenAdatos_;
  int32_t nRegistros_ = 0;
  bool indiceConstruido_ = false;
  bool tablasCalculadas_ = false;
  std::array<int32_t, NClases + 1> cuentas_{};                          // 1..390
  std::array<std::array<int32_t, MaxPorClase>, NClases + 1> indice_{};  // record numbers, 1-based
  std::unique_ptr<GeometriaDelDia[]> geometria_;  // index 1..366, allocated at the first day
  std::array<bool, NDias + 1> geometriaLista_{};
};

}  // namespace albor
