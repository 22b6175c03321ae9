#include "scenario/campos.h"

#include <array>
#include <charconv>

#include "economia/costos.h"
#include "numeric/errores.h"
#include "numeric/formatos.h"

namespace albor {
namespace {

// One entry under construction: the kind and the accessor come with the
// key, the rest is said only where it differs from "a finite value, any".
class TDefinicion {
 public:
  TDefinicion(std::string nombre, TTipoDeCampo tipo, std::string unidad, std::string titulo,
              double porOmision) {
    c_.Nombre = nombre;
    c_.Grupo = std::move(nombre);
    c_.Tipo = tipo;
    c_.Unidad = std::move(unidad);
    c_.Titulo = std::move(titulo);
    c_.PorOmision = porOmision;
  }
  TDefinicion&& Rango(double minimo, double maximo, std::string requisito) && {
    c_.Minimo = minimo;
    c_.Maximo = maximo;
    c_.Requisito = std::move(requisito);
    return std::move(*this);
  }
  // A physical upper bound with its own reason, beside the plain range.
  TDefinicion&& Tope(double maximo, std::string requisito) && {
    c_.Maximo = maximo;
    c_.RequisitoMaximo = std::move(requisito);
    return std::move(*this);
  }
  TDefinicion&& Rotulo(std::string rotulo, bool conUnidad = true) && {
    c_.Rotulo = std::move(rotulo);
    c_.RotuloConUnidad = conUnidad;
    return std::move(*this);
  }
  TDefinicion&& NoBarrible(std::string motivo) && {
    c_.NoBarrible = std::move(motivo);
    return std::move(*this);
  }
  TDefinicion&& IgnoradoSi(std::function<bool(const Escenario&)> cuando, std::string motivo) && {
    c_.Ignorado = std::move(cuando);
    c_.PorQueIgnorado = std::move(motivo);
    return std::move(*this);
  }
  TDefinicion&& Acceso(std::function<double(const Escenario&)> valor,
                       std::function<void(Escenario&, double)> fijar) && {
    c_.Valor = std::move(valor);
    c_.Fijar = std::move(fijar);
    return std::move(*this);
  }
  TCampoEscenario Hecho() && { return std::move(c_); }
  TCampoEscenario& Campo() { return c_; }

 private:
  TCampoEscenario c_;
};

TDefinicion Real(const char* nombre, double Escenario::*m, const char* unidad, const char* titulo,
                 double porOmision) {
  return TDefinicion(nombre, TTipoDeCampo::Real, unidad, titulo, porOmision)
      .Acceso([m](const Escenario& e) { return e.*m; }, [m](Escenario& e, double x) { e.*m = x; });
}

TDefinicion Entero(const char* nombre, int32_t Escenario::*m, const char* unidad,
                   const char* titulo, double porOmision) {
  return TDefinicion(nombre, TTipoDeCampo::Entero, unidad, titulo, porOmision)
      .Acceso([m](const Escenario& e) { return static_cast<double>(e.*m); },
              [m](Escenario& e, double x) { e.*m = static_cast<int32_t>(x); });
}

TDefinicion Booleano(const char* nombre, bool Escenario::*m, const char* titulo,
                     double porOmision) {
  return TDefinicion(nombre, TTipoDeCampo::Booleano, "", titulo, porOmision)
      .Acceso([m](const Escenario& e) { return e.*m ? 1.0 : 0.0; },
              [m](Escenario& e, double x) { e.*m = x != 0; });
}

// Entry i of a table of the scenario: `describir` gives its caption and
// default and may add what the plain entry lacks.
template <int P, std::size_t N, class FDescribir>
void Tabla(std::vector<TCampoEscenario>& campos, const char* grupo, TTablaR<P, N> Escenario::*m,
           const char* unidad, FDescribir&& describir) {
  for (int i = P; i < P + static_cast<int>(N); ++i) {
    TDefinicion d(std::string(grupo) + "[" + std::to_string(i) + "]", TTipoDeCampo::Real, unidad,
                  "", 0);
    d.Campo().Grupo = grupo;
    d.Campo().Indice = i;
    std::move(d).Acceso([m, i](const Escenario& e) { return (e.*m)[i]; },
                        [m, i](Escenario& e, double x) { (e.*m)[i] = x; });
    describir(d.Campo(), i);
    campos.push_back(std::move(d).Hecho());
  }
}

// Physical bounds, far above any stand-alone system and far below where the
// simulation's sums (panels × peak power × hours × years, load × hours,
// capacity × voltage) could leave the doubles' finite range: a scenario
// that passes them gives finite results.
constexpr double kPotenciaPicoMaxima = 1e5;  // [W] per panel; the largest are below 1 kW
constexpr double kPanelesMaximos = 1e6;      // a stand-alone plant of 1e6 panels is already huge
constexpr double kCapacidadMaxima = 1e7;     // [Ah]
constexpr double kTensionMaxima = 2000;      // [V]; DC banks stay below 1500 V
constexpr double kCargaMaxima = 1e7;         // [W] in one hour of the load's day

// A bound as people write it: 10000000, not 1e+07.
std::string TextoDeTope(double limite) { return std::to_string(static_cast<long long>(limite)); }

constexpr double kAnguloPorOmision = 50.0;  // [º], also every monthly tilt's

// The load's default day [W], hour 0 first.
constexpr std::array<double, 24> kCurvaPorOmision = {0,  0,  0,  0, 0, 0,  0,  0, 3, 3, 9, 13,
                                                     73, 13, 13, 0, 0, 10, 19, 9, 0, 0, 0, 0};

std::vector<TCampoEscenario> CrearCampos() {
  std::vector<TCampoEscenario> c;
  const auto grados = [](double limite) {
    const std::string l = FormatoCorto(limite);
    return "debe estar entre -" + l + " y " + l + " grados";
  };
  c.push_back(Real("Latitud", &Escenario::Latitud, "º", "Latitud", 31.7)
                  .Rango(-90, 90, grados(90))
                  .Hecho());
  c.push_back(Real("Longitud", &Escenario::Longitud, "º", "Longitud", 56.0)
                  .Rango(-180, 180, grados(180))
                  .Hecho());
  Tabla(c, "CurvaDeCarga", &Escenario::CurvaDeCarga, "W", [](TCampoEscenario& f, int h) {
    f.Titulo = "Curva de carga, " + std::to_string(h) + " h";
    f.PorOmision = kCurvaPorOmision[static_cast<std::size_t>(h)];
    f.Minimo = 0;
    f.Requisito = "no puede ser negativa";
    f.Maximo = kCargaMaxima;
    f.RequisitoMaximo = "no puede pasar de " + TextoDeTope(kCargaMaxima) +
                        " W: ninguna instalación aislada consume tanto";
  });
  Tabla(c, "FactoresEstacionales", &Escenario::FactoresEstacionales, "p.u.",
        [](TCampoEscenario& f, int m) {
          // People count the months from 1, as the dialogs show them.
          f.Titulo = "Factor estacional del mes " + std::to_string(m + 1);
          // January to March and October to December carry 20 % more load.
          f.PorOmision = (m <= 2 || m >= 9) ? 1.2 : 1.0;
          f.Minimo = 0;
          f.Requisito = "no puede ser negativo";
        });
  // The battery's values are judged by the bank's own checks, which tie
  // them together; here they need only be finite.
  c.push_back(Real("Capacidad", &Escenario::Capacidad, "Ah", "Capacidad del banco (20h)", 150.0)
                  .Tope(kCapacidadMaxima, "no puede pasar de " + TextoDeTope(kCapacidadMaxima) +
                                              " Ah: ningún banco de baterías tiene tanta")
                  .Hecho());
  // A factor on the capacity, 1 + CoeficienteTermico × (Tamb − TNominal):
  // per degree, not Ah per degree.
  c.push_back(Real("CoeficienteTermico", &Escenario::CoeficienteTermico, "1/ºC",
                   "Coeficiente térmico de la capacidad", 0.001)
                  .Rotulo("Coeficiente de variación de la capacidad con la temperatura")
                  .Hecho());
  c.push_back(
      Real("TemperaturaNominal", &Escenario::TemperaturaNominal, "ºC", "Temperatura nominal", 25.0)
          .Hecho());
  c.push_back(
      Real("ImaxDescarga", &Escenario::ImaxDescarga, "A", "Corriente máxima de descarga", 30.0)
          .Hecho());
  // The dialog's label has two blanks on purpose.
  c.push_back(Real("ImaxRecarga", &Escenario::ImaxRecarga, "A", "Corriente máxima de recarga", 20.0)
                  .Rotulo("Corriente  máxima de recarga")
                  .Hecho());
  c.push_back(Real("Tension", &Escenario::Tension, "V", "Tensión nominal", 12.0)
                  .Tope(kTensionMaxima, "no puede pasar de " + TextoDeTope(kTensionMaxima) +
                                            " V: ningún banco de baterías trabaja a tanta")
                  .Hecho());
  c.push_back(Real("ProfundidadPermitida", &Escenario::ProfundidadPermitida, "p.u.",
                   "Profundidad de descarga permitida", 0.3)
                  .Rotulo("Profundidad de descarga  permitida")
                  .Hecho());
  c.push_back(
      Real("RendimientoCarga", &Escenario::RendimientoCarga, "p.u.", "Rendimiento de carga", 0.92)
          .Hecho());
  c.push_back(Real("VidaUtil_Profundidad1", &Escenario::VidaUtil_Profundidad1, "p.u.",
                   "Profundidad de descarga del punto 1", 0.3)
                  .Hecho());
  c.push_back(Real("VidaUtil_Ciclos1", &Escenario::VidaUtil_Ciclos1, "ciclos",
                   "Cantidad de ciclos del punto 1", 1200.0)
                  .Hecho());
  c.push_back(Real("VidaUtil_Profundidad2", &Escenario::VidaUtil_Profundidad2, "p.u.",
                   "Profundidad de descarga del punto 2", 0.5)
                  .Hecho());
  c.push_back(Real("VidaUtil_Ciclos2", &Escenario::VidaUtil_Ciclos2, "ciclos",
                   "Cantidad de ciclos del punto 2", 200.0)
                  .Hecho());
  c.push_back(Entero("NPaneles", &Escenario::NPaneles, "", "Número de paneles", 1)
                  .Rango(0, INFINITY, "debe ser 0 o más")
                  .Tope(kPanelesMaximos, "no puede pasar de " + TextoDeTope(kPanelesMaximos) +
                                             ": ninguna instalación aislada tiene tantos")
                  .Rotulo("Cantidad de paneles")
                  .Hecho());
  c.push_back(Real("PotenciaPicoPorPanel", &Escenario::PotenciaPicoPorPanel, "W",
                   "Potencia pico por panel", 48.0)
                  .Rango(0, INFINITY, "no puede ser negativa")
                  .Tope(kPotenciaPicoMaxima, "no puede pasar de " +
                                                 TextoDeTope(kPotenciaPicoMaxima) +
                                                 " W: ningún panel da tanto")
                  .Hecho());
  const auto unAngulo = [](const Escenario& e) { return e.UnAnguloPorMes == 0; };
  c.push_back(Real("Angulo", &Escenario::Angulo, "º", "Ángulo de colocación de los paneles",
                   kAnguloPorOmision)
                  .Rango(0, 180, "debe estar entre 0 y 180 grados")
                  .IgnoradoSi([unAngulo](const Escenario& e) { return !unAngulo(e); },
                              "con UnAnguloPorMes distinto de 0 los paneles siguen los "
                              "ángulos mensuales (AngulosMensuales)")
                  .Hecho());
  c.push_back(
      Entero("UnAnguloPorMes", &Escenario::UnAnguloPorMes, "", "Un ángulo por mes", 0)
          .NoBarrible("es un interruptor (0: un solo ángulo; otro valor: un ángulo por mes)")
          .Hecho());
  Tabla(c, "AngulosMensuales", &Escenario::AngulosMensuales, "º",
        [&unAngulo](TCampoEscenario& f, int m) {
          f.Titulo = "Ángulo de colocación de los paneles en el mes " + std::to_string(m);
          f.PorOmision = kAnguloPorOmision;
          f.Minimo = 0;
          f.Maximo = 180;
          f.Requisito = "debe estar entre 0 y 180 grados";
          f.Ignorado = unAngulo;
          f.PorQueIgnorado = "con UnAnguloPorMes = 0 los paneles tienen un solo ángulo (Angulo)";
        });
  c.push_back(
      TDefinicion("AniosASimular", TTipoDeCampo::Entero, "años", "Cantidad de años a simular", 100)
          .Acceso([](const Escenario& e) { return static_cast<double>(e.AniosASimular()); },
                  [](Escenario& e, double x) { e.FijarAniosASimular(static_cast<int32_t>(x)); })
          .Rango(AniosMinimos, AniosMaximos,
                 "debe estar entre " + std::to_string(AniosMinimos) + " y " +
                     std::to_string(AniosMaximos))
          .Rotulo("Cantidad de años a simular", false)
          .Hecho());
  c.push_back(Entero("DiasDeDeficitPermitidos", &Escenario::DiasDeDeficitPermitidos, "días/año",
                     "Días de déficit permitidos", 10)
                  .Rango(0, DiasPermitidosMaximos,
                         "debe estar entre 0 y " + std::to_string(DiasPermitidosMaximos))
                  .Rotulo("Días de déficit permitidos", false)
                  .Hecho());
  // Every value so far has been in every file ever written: a file that
  // ends before one of them is refused.
  for (TCampoEscenario& campo : c) campo.SiFalta = TSiFaltaElValor::Error;

  // The last value of the first files: a file that ends before it reads
  // false, one whose text is not a number selects the CEGH model.
  TCampoEscenario cegh =
      Booleano("UsarModeloCEGH", &Escenario::UsarModeloCEGH, "Usar el modelo CEGH solar", 1)
          .NoBarrible("es un interruptor (elige el modelo del sol)")
          .Hecho();
  cegh.SiFalta = TSiFaltaElValor::Cero;
  cegh.SiIlegible = 1;
  c.push_back(std::move(cegh));

  // Fields added from here on go at the end of the file; an older file,
  // which ends before them, gives them their defaults
  // (TSiFaltaElValor::PorOmision, the entry's own).

  // The sun of a site folder: its measured years replayed instead of the
  // synthetic ones. The shipped data have no measured years.
  c.push_back(Booleano("SolMedido", &Escenario::SolMedido, "Repetir los años medidos del sitio", 0)
                  .NoBarrible("es un interruptor (elige el modelo del sol)")
                  .Hecho());
  // The prices and how the life-cycle cost is reckoned (economia/costos.h).
  const auto precio = [&c](const char* nombre, double Escenario::*m, const char* unidad,
                           const char* titulo) {
    c.push_back(
        Real(nombre, m, unidad, titulo, 0).Rango(0, INFINITY, "no puede ser negativo").Hecho());
  };
  precio("PrecioPanel", &Escenario::PrecioPanel, "$/panel", "Precio por panel");
  precio("PrecioBateriaKWh", &Escenario::PrecioBateriaKWh, "$/kWh", "Precio de la batería por kWh");
  precio("CostoFijo", &Escenario::CostoFijo, "$", "Costo fijo");
  precio("CostoAnual", &Escenario::CostoAnual, "$/año", "Costo anual");
  c.push_back(
      Entero("VidaDelProyecto", &Escenario::VidaDelProyecto, "años", "Vida del proyecto", 20)
          .Rango(1, VidaDelProyectoMaxima,
                 "debe estar entre 1 y " + TextoDeTope(VidaDelProyectoMaxima))
          .Hecho());
  // Above -100 %, where money would be worth nothing or less: the smallest
  // double above -100 makes the inclusive range an open one.
  c.push_back(Real("TasaDeDescuento", &Escenario::TasaDeDescuento, "%/año", "Tasa de descuento", 8)
                  .Rango(std::nextafter(-100.0, 0.0), INFINITY, "debe ser mayor que -100")
                  .Hecho());
  precio("CostoEnergiaNoServida", &Escenario::CostoEnergiaNoServida, "$/kWh",
         "Costo de la energía no servida");
  // The system as installers describe it: calendar life, losses, charge
  // controller and inverter. Every default is "none", which gives the
  // study exactly as it was without them.
  c.push_back(Real("VidaCalendario", &Escenario::VidaCalendario, "años",
                   "Vida de calendario de la batería", 0.0)
                  .Rango(0, INFINITY, "no puede ser negativa (0: sin vida de calendario)")
                  .Hecho());
  c.push_back(Real("PerdidasSistema", &Escenario::PerdidasSistema, "%", "Pérdidas del sistema", 0.0)
                  .Rango(0, 100, "debe estar entre 0 y 100")
                  .Hecho());
  const auto regulador = [](int32_t tipo) {
    return [tipo](const Escenario& e) { return e.Regulador != tipo; };
  };
  c.push_back(Entero("Regulador", &Escenario::Regulador, "", "Regulador de carga", 0)
                  .Rango(0, 2, "debe ser 0 (ninguno), 1 (MPPT) o 2 (PWM)")
                  .NoBarrible("es una elección (0: ninguno; 1: MPPT; 2: PWM)")
                  .Hecho());
  c.push_back(Real("RendimientoMPPT", &Escenario::RendimientoMPPT, "p.u.",
                   "Rendimiento del regulador MPPT", 0.97)
                  .Rango(0, 1, "debe estar entre 0 y 1")
                  .IgnoradoSi(regulador(1), "sólo cuenta con Regulador = 1 (MPPT)")
                  .Hecho());
  c.push_back(Real("TensionMaximaPotencia", &Escenario::TensionMaximaPotencia, "V",
                   "Tensión de máxima potencia de los paneles", 0.0)
                  .Rango(0, INFINITY, "no puede ser negativa")
                  .Tope(kTensionMaxima, "no puede pasar de " + TextoDeTope(kTensionMaxima) +
                                            " V: ningún campo de paneles aislado trabaja a tanta")
                  .IgnoradoSi(regulador(2), "sólo cuenta con Regulador = 2 (PWM)")
                  .Hecho());
  c.push_back(Real("TensionDeCargaRelativa", &Escenario::TensionDeCargaRelativa, "p.u.",
                   "Tensión de carga relativa a la nominal", 1.2)
                  .Rango(1, 2, "debe estar entre 1 y 2")
                  .IgnoradoSi(regulador(2), "sólo cuenta con Regulador = 2 (PWM)")
                  .Hecho());
  const auto sinInversor = [](const Escenario& e) { return e.PotenciaInversor == 0; };
  c.push_back(
      Real("FraccionCA", &Escenario::FraccionCA, "p.u.", "Parte de la carga en alterna", 0.0)
          .Rango(0, 1, "debe estar entre 0 y 1")
          .Hecho());
  c.push_back(Real("PotenciaInversor", &Escenario::PotenciaInversor, "W",
                   "Potencia nominal del inversor", 0.0)
                  .Rango(0, INFINITY, "no puede ser negativa (0: sin inversor)")
                  .Tope(kCargaMaxima, "no puede pasar de " + TextoDeTope(kCargaMaxima) +
                                          " W: ninguna instalación aislada consume tanto")
                  .Hecho());
  c.push_back(Real("ConsumoVacioInversor", &Escenario::ConsumoVacioInversor, "W",
                   "Consumo en vacío del inversor", 0.0)
                  .Rango(0, INFINITY, "no puede ser negativo")
                  .IgnoradoSi(sinInversor, "sólo cuenta con PotenciaInversor mayor que 0")
                  .Hecho());
  c.push_back(Real("RendimientoInversor50", &Escenario::RendimientoInversor50, "p.u.",
                   "Rendimiento del inversor al 50 %", 0.93)
                  .Rango(0, 1, "debe estar entre 0 y 1")
                  .IgnoradoSi(sinInversor, "sólo cuenta con PotenciaInversor mayor que 0")
                  .Hecho());
  c.push_back(Real("RendimientoInversor100", &Escenario::RendimientoInversor100, "p.u.",
                   "Rendimiento del inversor al 100 %", 0.92)
                  .Rango(0, 1, "debe estar entre 0 y 1")
                  .IgnoradoSi(sinInversor, "sólo cuenta con PotenciaInversor mayor que 0")
                  .Hecho());
  c.push_back(Booleano("InversorSiempreEncendido", &Escenario::InversorSiempreEncendido,
                       "Inversor encendido todo el día", 1)
                  .NoBarrible("es un interruptor (1: todo el día; 0: sólo en las horas con carga "
                              "en alterna)")
                  .Hecho());
  // Which preset the bank's values came from (1 OPzS, 2 AGM, 3 gel,
  // 4 LiFePO4): a record for the report; the values themselves stay the
  // fields' own and may have been edited since.
  c.push_back(Entero("QuimicaBateria", &Escenario::QuimicaBateria, "", "Química de la batería", 0)
                  .Rango(0, 4, "debe ser 0 (sin indicar), 1 (OPzS), 2 (AGM), 3 (gel) o 4 (LiFePO4)")
                  .NoBarrible("es una elección (la química de la que salieron los valores)")
                  .Hecho());
  return c;
}

}  // namespace

const std::vector<TCampoEscenario>& CamposDeEscenario() {
  static const std::vector<TCampoEscenario> campos = CrearCampos();
  return campos;
}

const TCampoEscenario* BuscarCampo(std::string_view nombre) {
  for (const TCampoEscenario& campo : CamposDeEscenario()) {
    if (campo.Nombre == nombre) return &campo;
  }
  return nullptr;
}

std::string ClaveJson(const TCampoEscenario& campo) {
  // Counts (cycles, years, days) carry no suffix; the others spell their
  // unit in letters a key can hold.
  struct TSufijo {
    const char* unidad;
    const char* sufijo;
  };
  static const TSufijo sufijos[] = {{"º", "grados"},
                                    {"ºC", "C"},
                                    {"1/ºC", "por_C"},
                                    {"p.u.", "pu"},
                                    {"ciclos", ""},
                                    {"años", ""},
                                    {"días/año", ""},
                                    // Money carries no unit in a key: the currency is the
                                    // user's.
                                    {"$", ""},
                                    {"$/panel", "por_panel"},
                                    {"$/kWh", "por_kWh"},
                                    {"$/año", "por_anio"},
                                    {"%/año", "pct_por_anio"},
                                    {"%", "pct"}};
  std::string sufijo = campo.Unidad;
  for (const TSufijo& s : sufijos) {
    if (campo.Unidad == s.unidad) sufijo = s.sufijo;
  }
  return sufijo.empty() ? campo.Grupo : campo.Grupo + "_" + sufijo;
}

std::string RotuloDeCampo(const TCampoEscenario& campo) {
  std::string rotulo = campo.Rotulo.empty() ? campo.Titulo : campo.Rotulo;
  if (campo.RotuloConUnidad && !campo.Unidad.empty()) rotulo += " [" + campo.Unidad + "]";
  return rotulo + ":";
}

std::string RotuloDeCampo(std::string_view nombre) {
  const TCampoEscenario* const campo = BuscarCampo(nombre);
  if (campo == nullptr) {
    throw ErrorAlbor("El escenario no tiene ningún campo llamado «" + std::string(nombre) + "»",
                     ClaseDeError::Rango);
  }
  return RotuloDeCampo(*campo);
}

std::string UnidadEnArchivo(const TCampoEscenario& campo) {
  // Files meant for programs write the degree sign (U+00B0), as they always
  // have; the dialogs keep the ordinal sign their labels were drawn with.
  std::string unidad = campo.Unidad;
  for (std::size_t i = unidad.find("º"); i != std::string::npos; i = unidad.find("º", i)) {
    unidad.replace(i, std::string("º").size(), "°");
  }
  return unidad;
}

std::string ConUnidad(const TCampoEscenario& campo) {
  return campo.Unidad.empty() ? campo.Nombre : campo.Nombre + " [" + UnidadEnArchivo(campo) + "]";
}

std::optional<std::string> ProblemaDeTipo(const TCampoEscenario& campo, double valor) {
  switch (campo.Tipo) {
    case TTipoDeCampo::Real: return std::nullopt;
    case TTipoDeCampo::Entero:
      if (!(valor >= -2147483648.0 && valor <= 2147483647.0) || std::trunc(valor) != valor) {
        return campo.Nombre + " es un número entero: no puede valer " + FormatoCorto(valor);
      }
      return std::nullopt;
    case TTipoDeCampo::Booleano:
      if (valor != 0 && valor != 1) {
        return campo.Nombre + " es un sí o no: vale 0 o 1, no " + FormatoCorto(valor);
      }
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string> ProblemaDeRango(const TCampoEscenario& campo, double valor) {
  std::string requisito;
  if (campo.Tipo == TTipoDeCampo::Real && !std::isfinite(valor)) {
    requisito = "debe ser un número finito";
  } else if (valor > campo.Maximo && !campo.RequisitoMaximo.empty()) {
    requisito = campo.RequisitoMaximo;
  } else if (!(valor >= campo.Minimo && valor <= campo.Maximo)) {
    requisito = campo.Requisito;
  } else {
    return std::nullopt;
  }
  return campo.Titulo + " = " + TextoDeValor(valor) + ": " + requisito + ".";
}

std::optional<std::string> PorQueNoSeVaria(const TCampoEscenario& campo, const Escenario& base) {
  if (!campo.NoBarrible.empty()) return campo.Nombre + " no se puede variar: " + campo.NoBarrible;
  if (campo.Ignorado && campo.Ignorado(base)) {
    return campo.Nombre + " no se puede variar: el estudio no lo usa, porque " +
           campo.PorQueIgnorado;
  }
  return std::nullopt;
}

void FijarCampo(Escenario& escenario, std::string_view nombre, double valor) {
  const TCampoEscenario* const campo = BuscarCampo(nombre);
  if (campo == nullptr) {
    throw ErrorAlbor("El escenario no tiene ningún campo llamado «" + std::string(nombre) + "»",
                     ClaseDeError::Rango);
  }
  if (const auto problema = ProblemaDeTipo(*campo, valor)) {
    throw ErrorAlbor(*problema, ClaseDeError::Rango);
  }
  campo->Fijar(escenario, valor);
}

}  // namespace albor
