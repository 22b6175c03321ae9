#include "solar/IT4.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "numeric/errores.h"

namespace albor {

static_assert(std::endian::native == std::endian::little,
              "the data files are little-endian and read by copying bytes");

namespace {

// The module's constants were formed with π = 3.141592.
constexpr double MedioPi = 1.570796;
constexpr double PiModulo = 3.141592;
constexpr double DosPi = 6.283184;
// 23.45 · 3.141592 / 180
constexpr double FactorDeclinacion = 0.40927962444444444446;
// 1367 × 12 / 3.141592
constexpr double FactorG0n = 5221.5564592728782096;
// 7.2 / 41.86
constexpr double FactorH0 = 0.17200191113234591495;
// 3.6 / 41.86
constexpr double FactorI0h = 0.08600095556617295748;
// 24 / 3.141592
constexpr double HorasPorRadian = 7.6394388577511019895;
// 85° = 1.4835295555555555555 rad
constexpr double Ochenta5Grados = 1.4835295555555555555;
constexpr double Albedo = 0.25;

double TanIT4(double x) { return std::sin(x) / std::cos(x); }

double LeerDoble(const unsigned char* p) {
  double x;
  std::memcpy(&x, p, sizeof x);
  return x;
}

}  // namespace

double ArcCosIT4(double x) {
  if (x >= 1) return 0.0;
  if (x <= -1) return PiModulo;
  return MedioPi - std::atan(x / std::sqrt(1 - x * x));
}

int CodigoDeModelo(const std::string& nombre) {
  if (nombre == "Liu-Jordan") return ModeloLiuJordanCodigo;
  if (nombre == "HDKR") return ModeloHDKRCodigo;
  if (nombre == "Perez") return ModeloPerezCodigo;
  return -1;
}

const std::array<std::array<double, 6>, 8> CoeficientesPerez{{
    {-0.196, 1.084, -0.006, -0.114, 0.180, -0.019},
    {0.236, 0.519, -0.180, -0.011, 0.020, -0.038},
    {0.454, 0.321, -0.255, 0.072, -0.098, -0.046},
    {0.866, -0.381, -0.375, 0.203, -0.403, -0.049},
    {1.026, -0.711, -0.426, 0.273, -0.602, -0.061},
    {0.978, -0.986, -0.350, 0.280, -0.915, -0.024},
    {0.748, -0.913, -0.236, 0.173, -1.045, 0.065},
    {0.318, -0.757, 0.103, 0.062, -1.698, 0.236},
}};

int BinPerez(double eps) {
  static constexpr std::array<double, 7> cotas{1.065, 1.23, 1.5, 1.95, 2.8, 4.5, 6.2};
  for (std::size_t i = 0; i < cotas.size(); ++i)
    if (eps <= cotas[i]) return static_cast<int>(i) + 1;
  return 8;
}

IT4::IT4(ContextoAleatorio& azar) : azar_(azar) {}

void IT4::IT_Init(const std::string& directorioDeDatos, const std::string& directorioDeTrabajo) {
  // "." as decimal separator and "/" as date separator hold everywhere: every
  // number text of the engine is read and written locale-free.
  directorioDeDatos_ = directorioDeDatos;
  directorioDeTrabajo_ = directorioDeTrabajo;
  IrradiacionHoraria.fill(0.0);
  indiceConstruido_ = false;
  adatos_.reset();
  auto adatos = std::make_unique<TArchivoRegular>(directorioDeDatos_ + "/adatos");
  if (!adatos->Abierto()) {
    // Two blanks before IT_Init are intended. A missing file is the common
    // case and needs no reason; any other says what went wrong.
    std::string mensaje =
        "Error!!, uidad: it4,  IT_Init, no puede abrir archivo '" + directorioDeDatos_ + "/adatos'";
    if (adatos->NumeroDeError() != ENOENT) mensaje.append(": ").append(adatos->Causa());
    throw ErrorAlbor(mensaje);
  }
  adatos_ = std::move(adatos);
  IT_FijarPlano(0.785398);
  EscribirLog("hola-inicio");
}

void IT4::IT_FijarPlano(double beta) {
  if (beta > MedioPi) beta = MedioPi;
  sinPhi = std::sin(Latitud);
  cosPhi = std::cos(Latitud);
  cosBeta = std::cos(beta);
  sinBeta = std::sin(beta);
  const double s = std::sin(beta / 2);
  sen3MedioBeta = s * s * s;
  cosPhiMasBeta = std::cos(Latitud + beta);
  sinPhiMasBeta = std::sin(Latitud + beta);

  // The day tables depend only on the site, the index only on the file: both
  // are built at the first call and serve every later tilt, so that
  // re-preparing the plane each month costs only the plane constants.
  if (!tablasCalculadas_) CalcularTablasDeDias();
  if (!indiceConstruido_) ConstruirIndice();
}

void IT4::CalcularTablasDeDias() {
  const double tanPhi = TanIT4(Latitud);
  for (int i = 1; i <= NDias; ++i) {
    const double d = FactorDeclinacion * std::sin(DosPi * (i + 284) / 365.25);
    Declinacion[i] = d;
    cosDeclinacion[i] = std::cos(d);
    sinDeclinacion[i] = std::sin(d);
    G0n[i] = FactorG0n * (1 + 0.033 * std::cos(DosPi * i / 365.25));
    OmegaS[i] = ArcCosIT4(-tanPhi * TanIT4(d));
    sinOmegaS[i] = std::sin(OmegaS[i]);
    H0[i] = FactorH0 * G0n[i] *
            (cosPhi * cosDeclinacion[i] * sinOmegaS[i] + OmegaS[i] * sinPhi * sinDeclinacion[i]);
  }

  tablasCalculadas_ = true;
}

int32_t IT4::ClaseDe(double kt, int mes, const char* donde) {
  const double c = std::trunc(kt / 2 / 0.02 + 1) + 30.0 * (mes - 1);
  if (!(c >= 1 && c <= NClases)) {
    throw ErrorAlbor(std::string(donde) + ": clase de KT fuera de 1..390 (KT = " +
                         std::to_string(kt) + ", mes " + std::to_string(mes) + ")",
                     ClaseDeError::Rango);
  }
  return static_cast<int32_t>(c);
}

void IT4::ConstruirIndice() {
  if (!adatos_) {
    throw ErrorAlbor("IT4: IT_FijarPlano sin el archivo adatos abierto (falta IT_Init)");
  }
  const std::size_t tamanio = adatos_->Tamanio();
  if (tamanio % RegistroADatos::Bytes != 0) {
    throw ErrorAlbor("El archivo adatos está truncado: " + std::to_string(tamanio) +
                         " bytes no son registros enteros de 232 bytes",
                     ClaseDeError::EntradaSalida);
  }
  if (tamanio / RegistroADatos::Bytes > MaxRegistros) {
    throw ErrorAlbor("El archivo adatos tiene más de 1280 registros", ClaseDeError::Rango);
  }
  const auto n = static_cast<int32_t>(tamanio / RegistroADatos::Bytes);
  std::vector<unsigned char> imagen(tamanio);
  if (n > 0 && !adatos_->LeerEn(imagen.data(), tamanio, 0)) throw adatos_->Error();

  cuentas_.fill(0);
  int mes = 1;
  for (int32_t r = 1; r <= n; ++r) {
    if (r > LimitesDeMes[static_cast<std::size_t>(mes - 1)]) ++mes;
    const double kt = LeerDoble(&imagen[static_cast<std::size_t>(r - 1) * RegistroADatos::Bytes]);
    if (!(kt >= 0)) {
      throw ErrorAlbor("El archivo adatos tiene un KTDia negativo o no numérico en el registro " +
                           std::to_string(r),
                       ClaseDeError::Rango);
    }
    const int32_t c = ClaseDe(kt, mes, "adatos");
    auto& cuenta = cuentas_[static_cast<std::size_t>(c)];
    if (cuenta == MaxPorClase) {
      throw ErrorAlbor("El archivo adatos tiene más de 30 registros en la clase " +
                           std::to_string(c) + " (registro " + std::to_string(r) + ")",
                       ClaseDeError::Rango);
    }
    indice_[static_cast<std::size_t>(c)][static_cast<std::size_t>(cuenta)] = r;
    ++cuenta;
  }
  imagenAdatos_ = std::move(imagen);

  // The picker walks toward the month's centre class and, at an empty centre,
  // steps once above it. With both centre classes empty that walk would go
  // back and forth between them for ever, so such a file is refused here.
  for (int m = 1; m <= 12; ++m) {
    const int centro = 30 * (m - 1) + 12;
    if (cuentas_[static_cast<std::size_t>(centro)] == 0 &&
        cuentas_[static_cast<std::size_t>(centro + 1)] == 0) {
      throw ErrorAlbor("El archivo adatos no tiene días del mes " + std::to_string(m) +
                           " con KT entre 0.44 y 0.52 (clases " + std::to_string(centro) + " y " +
                           std::to_string(centro + 1) + " vacías)",
                       ClaseDeError::Rango);
    }
  }
  nRegistros_ = n;
  indiceConstruido_ = true;
}

std::size_t IT4::Dia(int dia, const char* donde) {
  if (dia < 1 || dia > NDias) {
    throw ErrorAlbor(std::string(donde) + ": día fuera de 1..366", ClaseDeError::Rango);
  }
  return static_cast<std::size_t>(dia);
}

int32_t IT4::CuentaDeClase(int c) const {
  if (c < 1 || c > NClases) throw ErrorAlbor("IT4: clase fuera de 1..390", ClaseDeError::Rango);
  return cuentas_[static_cast<std::size_t>(c)];
}

int32_t IT4::RegistroDeClase(int c, int k) const {
  if (k < 1 || k > CuentaDeClase(c)) {
    throw ErrorAlbor("IT4: posición fuera de la clase", ClaseDeError::Rango);
  }
  return indice_[static_cast<std::size_t>(c)][static_cast<std::size_t>(k - 1)];
}

RegistroADatos IT4::LeerRegistro(int32_t n) {
  const std::size_t desde = static_cast<std::size_t>(n - 1) * RegistroADatos::Bytes;
  if (n < 1 || desde + RegistroADatos::Bytes > imagenAdatos_.size()) {
    throw ErrorAlbor("No se puede leer el registro " + std::to_string(n) + " del archivo adatos",
                     ClaseDeError::EntradaSalida);
  }
  const unsigned char* const b = imagenAdatos_.data() + desde;
  RegistroADatos r;
  r.KTDia = LeerDoble(b);
  for (std::size_t j = 1; j <= 14; ++j) {
    r.FraccionGlobal[j] = LeerDoble(b + 8 * j);
    r.FraccionDirecta[j] = LeerDoble(b + 112 + 8 * j);
  }
  return r;
}

void IT4::SortearRegistro(double H) { RegistroActual = LeerRegistro(ElegirRegistro(H)); }

int32_t IT4::ElegirRegistro(double H) {
  if (!indiceConstruido_) throw ErrorAlbor("IT4: SortearRegistro antes de IT_Init");
  KT = H / H0[Dia(DiaActual, "SortearRegistro")];
  int32_t c = ClaseDe(KT, MesRegistro, "SortearRegistro");
  const int32_t centro = 30 * (MesRegistro - 1) + 12;
  while (cuentas_[static_cast<std::size_t>(c)] == 0) {
    c = c > centro ? c - 1 : c + 1;
    if (c < 1 || c > NClases) {
      throw ErrorAlbor("SortearRegistro: clase fuera de 1..390", ClaseDeError::Rango);
    }
  }
  const double u = SorteoReal(azar_);
  const auto cuenta = cuentas_[static_cast<std::size_t>(c)];
  const auto k = static_cast<int32_t>(std::trunc(u * cuenta)) + 1;
  const int32_t n = indice_[static_cast<std::size_t>(c)][static_cast<std::size_t>(k - 1)];
  // The record lies anywhere in the file's 300 kB and is read once a day:
  // its four cache lines are asked for now, to arrive while the caller does
  // the rest of the day's set-up.
  const std::size_t desde = static_cast<std::size_t>(n - 1) * RegistroADatos::Bytes;
  if (n >= 1 && desde + RegistroADatos::Bytes <= imagenAdatos_.size()) {
    for (std::size_t b = 0; b < RegistroADatos::Bytes; b += 64) {
      __builtin_prefetch(imagenAdatos_.data() + desde + b);
    }
    __builtin_prefetch(imagenAdatos_.data() + desde + RegistroADatos::Bytes - 1);
  }
  return n;
}

void IT4::HorasDeSol() {
  const double n = HorasPorRadian * OmegaS[Dia(DiaActual, "HorasDeSol")];
  Amanecer = 12 - n / 2;
  Atardecer = 12 + n / 2;
  PrimeraHora = static_cast<int32_t>(std::trunc(Amanecer));
  HoraFin = static_cast<int32_t>(std::trunc(Atardecer + 1));
  OmegaA = (static_cast<int32_t>(std::trunc(Amanecer)) + 1 - 12) * UnaHora;
  OmegaB = (static_cast<int32_t>(std::trunc(Atardecer)) - 12) * UnaHora;
}

IT4::Angulos IT4::AngulosDeLaHora(int h) const {
  const std::size_t d = Dia(DiaActual, "AngulosDeLaHora");
  double w1;
  double w2;
  if (h == PrimeraHora) {
    w1 = -OmegaS[d];
    w2 = OmegaA;
  } else if (h == static_cast<int32_t>(std::trunc(Atardecer))) {
    w1 = OmegaB;
    w2 = OmegaS[d];
  } else {
    w1 = (h - PrimeraHora - 1) * UnaHora + OmegaA;
    w2 = w1 + UnaHora;
  }
  return {(w1 + w2) / 2, w2 - w1};
}

double IT4::ExtraterrestreDeLaHora(std::size_t d, double deltaOmega, double omega) const {
  return (std::sin(deltaOmega / 2) * cosPhi * cosDeclinacion[d] * 2 * std::cos(omega) +
          deltaOmega * sinPhi * sinDeclinacion[d]) *
         FactorI0h * G0n[d];
}

void IT4::Acotar(double& Ig, double& Ib, double& Id) const {
  // With I0h > 0, Ig ≤ I0h gives Ig / I0h ≤ 1 after rounding too, so the
  // division is needed only otherwise.
  if (!(I0h > 0 && Ig <= I0h) && Ig / I0h > 1) {
    Ib = (Ib / Ig) * 0.9 * I0h;
    Ig = 0.9 * I0h;
    Id = Ig - Ib;
  }
}

void IT4::AcotarAExtraterrestre(int dia, double& Ig, double& Ib, double& Id, double deltaOmega,
                                double omega) {
  I0h = ExtraterrestreDeLaHora(Dia(dia, "AcotarAExtraterrestre"), deltaOmega, omega);
  Acotar(Ig, Ib, Id);
}

const IT4::GeometriaDelDia& IT4::Geometria(std::size_t d) {
  // Left unset until its day is first seen: the table is not cleared at
  // start-up.
  if (!geometria_) geometria_ = std::make_unique_for_overwrite<GeometriaDelDia[]>(NDias + 1);
  GeometriaDelDia& geometria = geometria_[d];
  if (!geometriaLista_[d]) {
    for (int h = PrimeraHora < 5 ? 5 : PrimeraHora; h < HoraFin && h <= 18; ++h) {
      const Angulos ang = AngulosDeLaHora(h);
      GeometriaDeLaHora& g = geometria[static_cast<std::size_t>(h - 5)];
      g.deltaOmega = ang.deltaOmega;
      g.I0h = ExtraterrestreDeLaHora(d, ang.deltaOmega, ang.omega);
      g.cosOmega = std::cos(ang.omega);
      g.cosTitaZ = g.cosOmega * cosPhi * cosDeclinacion[d] + sinPhi * sinDeclinacion[d];
    }
    geometriaLista_[d] = true;
  }
  return geometria;
}

double IT4::ModeloLiuJordan(double Id, double Ib, double Ig, double cosTitaZ,
                            double cosTita) const {
  const double Bt = cosTita >= 0 ? Ib * cosTita / cosTitaZ : 0.0;
  const double Dt = (1 + cosBeta) / 2 * Id;
  const double Rt = (1 - cosBeta) * Albedo / 2 * Ig;
  return (Bt + Dt) + Rt;
}

double IT4::ModeloHDKR(double Id, double Ib, double Ig, double cosTitaZ, double cosTita) const {
  const double Bt = cosTita >= 0 ? Ib * cosTita / cosTitaZ : 0.0;
  const double f = Ig == 0 ? 1.0 : std::sqrt(Ib / Ig);
  const double Ai = Ib / I0h;
  // The circumsolar term is not guarded: it turns negative with the sun
  // behind the plane.
  const double Dt =
      Id * (Ai * cosTita / cosTitaZ + (1 - Ai) * (1 + cosBeta) / 2 * (1 + f * sen3MedioBeta));
  const double Rt = (1 - cosBeta) * Albedo / 2 * Ig;
  return (Bt + Dt) + Rt;
}

// Perez et al. 1990 (see CoeficientesPerez), transcribed with the program's
// deviations kept: the brightness Δ divides by cos θ of the plane (not of the
// zenith) and by 3.6 (not 3.6 / 41.86), κ = 1.04108, F1 is clipped at 0 and F2
// is not. Where cos θ is exactly 0 Δ has no value and is taken as 0.
double IT4::ModeloPerez(double Id, double Ib, double Ig, double cosTitaZ, double cosTita,
                        double deltaOmega, double beta) const {
  const double Bt = cosTita >= 0 ? Ib * cosTita / cosTitaZ : 0.0;
  const double Rt = (1 - cosBeta) * Albedo / 2 * Ig;

  const double a = cosTita > 0 ? cosTita : 0.0;
  const double cos85 = std::cos(Ochenta5Grados);
  const double b = cosTitaZ > cos85 ? cosTitaZ : cos85;
  double Rb = a / b;
  if (beta == 0) Rb = 1;
  const double divisor = 3.6 * G0n[Dia(DiaActual, "ModeloPerez")] * deltaOmega * cosTita;
  const double delta = divisor == 0 ? 0.0 : Id / divisor;
  const double Ibn = Ib / cosTitaZ;
  const double titaZ = ArcCosIT4(cosTitaZ);

  double Dt = 0.0;
  if (!(Id <= 1e-8)) {
    const double cubo = titaZ * titaZ * titaZ;
    const double eps = ((Id + Ibn) / Id + 1.04108 * cubo) / (1.04108 * cubo + 1);
    const auto& f = CoeficientesPerez[static_cast<std::size_t>(BinPerez(eps) - 1)];
    double F1 = f[0] + f[1] * delta + f[2] * titaZ;
    if (F1 < 0) F1 = 0;
    const double F2 = f[3] + f[4] * delta + f[5] * titaZ;
    Dt = Id * ((1 - F1) * (1 + cosBeta) / 2 + F1 * Rb + F2 * sinBeta);
  }
  return (Bt + Dt) + Rt;
}

double IT4::TransformadaAPlanoInclinado(int dia, const std::string& modelo, double beta, double H) {
  const int codigo = CodigoDeModelo(modelo);
  double total = 0.0;
  const std::size_t d = Dia(dia, "TransformadaAPlanoInclinado");
  DiaActual = static_cast<uint16_t>(dia);
  MesRegistro = dia == 366 ? 12 : static_cast<uint8_t>(std::trunc(dia / 30.45 + 1));
  // The record is picked first, as before, but copied only after the rest
  // of the day's set-up, while its prefetch is under way.
  const int32_t registro = ElegirRegistro(H);
  HorasDeSol();
  IrradiacionHoraria.fill(0.0);
  const GeometriaDelDia& geometria = Geometria(d);
  RegistroActual = LeerRegistro(registro);

  for (int j = 1; j <= 14; ++j) {
    const int h = j + 4;
    if (!(PrimeraHora <= h && h < HoraFin)) continue;
    double Ig = H * RegistroActual.FraccionGlobal[static_cast<std::size_t>(j)];
    double Ib = Ig * RegistroActual.FraccionDirecta[static_cast<std::size_t>(j)];
    double Id = Ig - Ib;
    const GeometriaDeLaHora& g = geometria[static_cast<std::size_t>(j - 1)];
    I0h = g.I0h;
    Acotar(Ig, Ib, Id);
    const double cosTitaZ = g.cosTitaZ;
    const double cosTita =
        g.cosOmega * cosPhiMasBeta * cosDeclinacion[d] + sinPhiMasBeta * sinDeclinacion[d];
    double tmh;
    switch (codigo) {
      case ModeloLiuJordanCodigo: tmh = ModeloLiuJordan(Id, Ib, Ig, cosTitaZ, cosTita); break;
      case ModeloHDKRCodigo: tmh = ModeloHDKR(Id, Ib, Ig, cosTitaZ, cosTita); break;
      case ModeloPerezCodigo:
        tmh = ModeloPerez(Id, Ib, Ig, cosTitaZ, cosTita, g.deltaOmega, beta);
        break;
      default:
        // The leading and trailing blanks are intended.
        throw ErrorAlbor(" Modelo no válido, IT4->TransformadaAPlanoInclinado ");
    }
    if (!(tmh >= 0)) throw ErrorAlbor("tmh < 0 , IT4->TransformadaAPlanoInclinado");
    total += tmh;
    IrradiacionHoraria[static_cast<std::size_t>(h)] = tmh;
  }
  return total;
}

double IT4::IrradiacionEnPlano(int dia, const std::string& modelo, double beta, double H) {
  const double total = TransformadaAPlanoInclinado(dia, modelo, beta, H);
  for (double& x : IrradiacionHoraria) x *= CalCm2AWhM2;
  return total * CalCm2AWhM2;
}

void IT4::EscribirLog(const std::string& texto) const {
  const std::string ruta = directorioDeTrabajo_ + "/log.txt";
  const auto falla = [&ruta](const std::string& causa) {
    return ErrorAlbor("No se puede escribir «" + ruta + "»: " + causa, ClaseDeError::EntradaSalida);
  };
  // Without O_NONBLOCK a FIFO named log.txt would hold the start-up until
  // some program read it; with it, the open fails or fstat tells.
  const int descriptor =
      ::open(ruta.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    const int numero = errno;
    const std::string clase = ClaseDeArchivoNoRegular(ruta);
    throw falla(clase.empty() ? TextoDeErrorDelSistema(numero) : clase);
  }
  struct stat datos {};
  if (::fstat(descriptor, &datos) == 0 && S_ISFIFO(datos.st_mode)) {
    ::close(descriptor);
    throw falla(ClaseDeArchivoNoRegular(datos.st_mode));
  }
  // One write in append mode: the line lands whole at the end.
  const std::string linea = texto + '\n';
  const ssize_t escritos = ::write(descriptor, linea.data(), linea.size());
  const int numero = errno;
  ::close(descriptor);
  if (escritos < 0) throw falla(TextoDeErrorDelSistema(numero));
  if (static_cast<std::size_t>(escritos) != linea.size())
    throw falla(TextoDeErrorDelSistema(ENOSPC));
}

}  // namespace albor
