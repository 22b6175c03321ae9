#include "study/barrido.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "numeric/errores.h"
#include "numeric/formatos.h"
#include "numeric/textos.h"
#include "scenario/archivoescenario.h"
#include "scenario/campos.h"
#include "study/archivosresultado.h"
#include "study/validacion.h"

namespace albor {

namespace {

[[noreturn]] void ErrorDeBarrido(const std::string& mensaje) {
  throw ErrorAlbor(mensaje, ClaseDeError::Rango);
}

// Beyond 2^53 the decimal grid's whole numbers are no longer exact doubles.
constexpr double GrillaMaxima = 1e15;

// Whole but for the rounding of the scaling itself (0.3 * 10 is
// 3.0000000000000004); a value with more decimals than the scale is not.
bool CasiEntero(double x) {
  return std::abs(x - std::round(x)) <= 1e-12 * std::max(1.0, std::abs(x));
}

// The power of ten that makes Desde and Paso whole, up to 10^9; 0 when none
// does.
double EscalaDecimal(const TVariableBarrido& v) {
  double escala = 1;
  for (int k = 0; k <= 9; ++k, escala *= 10) {
    const double desde = v.Desde * escala, paso = v.Paso * escala, hasta = v.Hasta * escala;
    if (std::abs(desde) > GrillaMaxima || std::abs(paso) > GrillaMaxima ||
        std::abs(hasta) > GrillaMaxima) {
      return 0;
    }
    if (CasiEntero(desde) && CasiEntero(paso)) return escala;
  }
  return 0;
}

// A reason may hold commas, quotes or line breaks: quoted, its quotes
// doubled; and a path whose bytes are not UTF-8: replaced, as the file is.
std::string CampoCsvEntreComillas(const std::string& texto) {
  if (texto.empty()) return texto;
  std::string r(1, '"');
  for (const char ch : TextoUtf8Valido(texto)) {
    if (ch == '"') r.push_back('"');
    r.push_back(ch);
  }
  r.push_back('"');
  return r;
}

std::string ConUnidad(const std::string& nombre, const std::string& unidad) {
  return unidad.empty() ? nombre : nombre + " [" + unidad + "]";
}

// A case's study: its record or its error.
class TObservadorCaso : public TObservadorEstudio {
 public:
  void Resultados(const TResultadoEstudio& r) override { resultado = r; }
  void Error(const ErrorAlbor& e) override { error = e; }

  TResultadoEstudio resultado;
  std::optional<ErrorAlbor> error;
};

// A folder of its own under the system's temporary folder.
std::filesystem::path CrearCarpetaDeBorrador() {
  static std::atomic<unsigned> contador{0};
  const std::filesystem::path ruta =
      std::filesystem::temp_directory_path() /
      ("albor-barrido-" + std::to_string(::getpid()) + "-" + std::to_string(contador++));
  std::error_code ec;
  std::filesystem::create_directories(ruta, ec);
  if (ec) {
    throw ErrorAlbor("No se puede crear la carpeta de trabajo " + ruta.string() + ": " +
                         TextoDeErrorDelSistema(ec.value()),
                     ClaseDeError::EntradaSalida);
  }
  return ruta;
}

}  // namespace

std::vector<double> ValoresDeVariable(const TVariableBarrido& v) {
  const std::string& c = v.Campo;
  if (!std::isfinite(v.Desde) || !std::isfinite(v.Hasta) || !std::isfinite(v.Paso)) {
    ErrorDeBarrido(c + ": DESDE, HASTA y PASO deben ser números finitos");
  }
  if (!(v.Paso > 0))
    ErrorDeBarrido(c + ": el paso debe ser mayor que 0 (PASO = " + FormatoCorto(v.Paso) + ")");
  if (v.Desde > v.Hasta) {
    ErrorDeBarrido(c + ": DESDE (" + FormatoCorto(v.Desde) + ") es mayor que HASTA (" +
                   FormatoCorto(v.Hasta) + ")");
  }
  // A small allowance so that a Hasta on the grid counts despite rounding.
  const double pasos = (v.Hasta - v.Desde) / v.Paso + 1e-9;
  if (!(pasos < static_cast<double>(CasosDeBarridoMaximos))) {
    ErrorDeBarrido(c + ": el rango da más de " + std::to_string(CasosDeBarridoMaximos) +
                   " valores; use un paso mayor");
  }
  const auto n = static_cast<std::size_t>(std::floor(pasos)) + 1;
  std::vector<double> valores;
  valores.reserve(n);
  const double escala = EscalaDecimal(v);
  for (std::size_t i = 0; i < n; ++i) {
    const double k = static_cast<double>(i);
    // On the decimal grid one division rounds once: 3 * 0.1 comes out as 0.3.
    valores.push_back(
        escala > 0 ? (std::round(v.Desde * escala) + k * std::round(v.Paso * escala)) / escala
                   : v.Desde + k * v.Paso);
  }
  return valores;
}

TPlanBarrido::TPlanBarrido(const Escenario& base, std::vector<TVariableBarrido> variables)
    : base_(base), variables_(std::move(variables)) {
  if (variables_.empty() || variables_.size() > VariablesDeBarridoMaximas) {
    ErrorDeBarrido("Un barrido varía de 1 a " + std::to_string(VariablesDeBarridoMaximas) +
                   " campos del escenario, no " + std::to_string(variables_.size()));
  }
  std::vector<std::vector<double>> valores;
  std::size_t total = 1;
  for (std::size_t v = 0; v < variables_.size(); ++v) {
    const std::string& nombre = variables_[v].Campo;
    for (std::size_t w = 0; w < v; ++w) {
      if (variables_[w].Campo == nombre) ErrorDeBarrido(nombre + " se varía más de una vez");
    }
    const TCampoEscenario* const campo = BuscarCampo(nombre);
    if (campo == nullptr) {
      ErrorDeBarrido("El escenario no tiene ningún campo llamado «" + nombre + "»");
    }
    if (const auto motivo = PorQueNoSeVaria(*campo, base_)) ErrorDeBarrido(*motivo);
    valores.push_back(ValoresDeVariable(variables_[v]));
    // A whole-number field refuses a fraction here, before any case runs.
    Escenario prueba = base_;
    for (const double x : valores.back()) FijarCampo(prueba, nombre, x);
    total *= valores.back().size();
    if (total > CasosDeBarridoMaximos) {
      ErrorDeBarrido("El barrido tendría más de " + std::to_string(CasosDeBarridoMaximos) +
                     " casos; reduzca los rangos o agrande los pasos");
    }
  }

  // Every combination, the first variable outermost: an odometer whose last
  // wheel turns fastest.
  casos_.reserve(total);
  std::vector<std::size_t> rueda(variables_.size(), 0);
  for (std::size_t i = 0; i < total; ++i) {
    std::vector<double> caso(variables_.size());
    for (std::size_t v = 0; v < variables_.size(); ++v) caso[v] = valores[v][rueda[v]];
    casos_.push_back(std::move(caso));
    for (std::size_t v = variables_.size(); v-- > 0;) {
      if (++rueda[v] < valores[v].size()) break;
      rueda[v] = 0;
    }
  }

  for (std::size_t i = 0; i < casos_.size(); ++i) {
    const std::vector<TProblemaEscenario> problemas = RevisarEscenario(Miembro(i));
    if (!problemas.empty()) {
      ErrorDeBarrido("Caso " + std::to_string(i + 1) + " de " + std::to_string(casos_.size()) +
                     " (" + DescribirCaso(i) + "): " + problemas.front().Mensaje);
    }
  }
}

Escenario TPlanBarrido::Miembro(std::size_t i) const {
  Escenario e = base_;
  const std::vector<double>& valores = casos_.at(i);
  for (std::size_t v = 0; v < variables_.size(); ++v)
    FijarCampo(e, variables_[v].Campo, valores[v]);
  return e;
}

std::string TPlanBarrido::DescribirCaso(std::size_t i) const {
  const std::vector<double>& valores = casos_.at(i);
  std::string texto;
  for (std::size_t v = 0; v < variables_.size(); ++v) {
    if (v > 0) texto += ", ";
    texto += variables_[v].Campo + "=" + FormatoCorto(valores[v]);
  }
  return texto;
}

TTrabajadorBarrido::TTrabajadorBarrido(const TPlanBarrido& plan,
                                       const std::filesystem::path& carpetaDatos)
    : plan_(plan), borrador_(CrearCarpetaDeBorrador()) {
  try {
    entorno_ = std::make_unique<TEntornoAlbor>(carpetaDatos, borrador_);
  } catch (...) {
    std::error_code ignorado;
    std::filesystem::remove_all(borrador_, ignorado);
    throw;
  }
}

TTrabajadorBarrido::~TTrabajadorBarrido() {
  std::error_code ignorado;
  std::filesystem::remove_all(borrador_, ignorado);
}

std::optional<TResultadoEstudio> TTrabajadorBarrido::Ejecutar(std::size_t caso,
                                                              const std::atomic<bool>* parada) {
  const Escenario miembro = plan_.Miembro(caso);
  TObservadorCaso observador;
  TOpcionesEstudio opciones;
  opciones.ArchivosDeResultados = false;
  opciones.Cancelar = parada;
  // No file is written, so the results folder is never used.
  switch (EjecutarEstudio(*entorno_, miembro, borrador_, observador, opciones)) {
    case TFinDeEstudio::Completo: break;
    case TFinDeEstudio::Cancelado: return std::nullopt;
    case TFinDeEstudio::Fallido:
      throw observador.error ? *observador.error : ErrorAlbor("Error desconocido");
  }
  // A figure that is not finite has no text in the table: the case fails
  // with the figure named rather than the whole table later.
  for (const TCifraResultado& cifra : CifrasDeResultado) {
    const std::optional<double> x = LeerCifra(observador.resultado, cifra);
    // The cost of the energy is +infinity, written "inf", when nothing is served.
    if (x && *x == INFINITY && cifra.Clave == "CostoDeLaEnergia") continue;
    if (x && !std::isfinite(*x)) {
      throw ErrorAlbor("el resultado " + std::string(cifra.Clave) + " no es un número finito",
                       ClaseDeError::OperacionInvalida);
    }
  }
  return observador.resultado;
}

TResultadoBarrido EjecutarBarrido(const TPlanBarrido& plan, const TOpcionesBarrido& opciones) {
  const std::size_t total = plan.Casos();
  unsigned hilos =
      opciones.Hilos != 0 ? opciones.Hilos : std::max(1u, std::thread::hardware_concurrency());
  hilos = static_cast<unsigned>(std::min<std::size_t>(hilos, total));

  // Start-up on this thread: a missing data file fails before any case runs.
  std::vector<std::unique_ptr<TTrabajadorBarrido>> trabajadores;
  for (unsigned h = 0; h < hilos; ++h) {
    trabajadores.push_back(std::make_unique<TTrabajadorBarrido>(plan, opciones.CarpetaDatos));
  }

  std::vector<std::optional<TResultadoEstudio>> resultados(total);
  std::vector<std::string> errores(total);
  std::atomic<std::size_t> siguiente{0};
  std::atomic<bool> propia{false};
  std::atomic<bool>& parada = opciones.Parada != nullptr ? *opciones.Parada : propia;
  std::mutex cerrojo;  // guards hechos, error and the progress callback
  std::size_t hechos = 0;
  std::exception_ptr error;

  const auto trabajar = [&](TTrabajadorBarrido& trabajador) {
    try {
      while (!parada.load()) {
        const std::size_t caso = siguiente.fetch_add(1);
        if (caso >= total) return;
        // A failed case is a row like any other: its reason, and the others go on.
        try {
          std::optional<TResultadoEstudio> r = trabajador.Ejecutar(caso, &parada);
          if (!r) return;
          resultados[caso] = std::move(r);
        } catch (const std::exception& e) {
          errores[caso] = TextoDeFallo(e);
          resultados[caso] = TResultadoEstudio{};
        }
        const std::lock_guard<std::mutex> bloqueo(cerrojo);
        ++hechos;
        if (opciones.Progreso) opciones.Progreso(hechos, total);
      }
    } catch (...) {
      const std::lock_guard<std::mutex> bloqueo(cerrojo);
      if (!error) error = std::current_exception();
      parada.store(true);
    }
  };
  {
    std::vector<std::jthread> hilosDeTrabajo;
    for (unsigned h = 0; h < hilos; ++h)
      hilosDeTrabajo.emplace_back(trabajar, std::ref(*trabajadores[h]));
  }
  if (error) std::rethrow_exception(error);

  TResultadoBarrido barrido;
  barrido.Hilos = hilos;
  if (std::any_of(resultados.begin(), resultados.end(), [](const auto& r) { return !r; })) {
    barrido.Cancelado = true;
    return barrido;
  }
  barrido.Resultados.reserve(total);
  for (auto& r : resultados) barrido.Resultados.push_back(std::move(*r));
  barrido.Tabla = TablaDeBarrido(plan, barrido.Resultados, errores);
  return barrido;
}

std::optional<std::size_t> SistemaMasChico(const std::vector<std::string>& campos,
                                           const std::vector<std::vector<double>>& valores,
                                           const std::vector<bool>& cumple) {
  if (valores.size() != cumple.size()) {
    throw ErrorAlbor("SistemaMasChico: " + std::to_string(valores.size()) + " casos y " +
                         std::to_string(cumple.size()) + " veredictos",
                     ClaseDeError::Rango);
  }
  // The order of the columns in the key: panels, capacity, then the rest.
  std::vector<std::size_t> orden;
  for (const char* primero : {"NPaneles", "Capacidad"}) {
    const auto c = std::find(campos.begin(), campos.end(), primero);
    if (c != campos.end()) orden.push_back(static_cast<std::size_t>(c - campos.begin()));
  }
  for (std::size_t c = 0; c < campos.size(); ++c) {
    if (std::find(orden.begin(), orden.end(), c) == orden.end()) orden.push_back(c);
  }
  const auto menor = [&](const std::vector<double>& a, const std::vector<double>& b) {
    for (const std::size_t c : orden) {
      if (a.at(c) != b.at(c)) return a.at(c) < b.at(c);
    }
    return false;
  };
  std::optional<std::size_t> mejor;
  for (std::size_t i = 0; i < valores.size(); ++i) {
    if (cumple[i] && (!mejor || menor(valores[i], valores[*mejor]))) mejor = i;
  }
  return mejor;
}

std::optional<std::size_t> SistemaMasChicoDelBarrido(
    const TPlanBarrido& plan, const std::vector<TResultadoEstudio>& resultados) {
  std::vector<std::string> campos;
  for (const TVariableBarrido& v : plan.Variables()) campos.push_back(v.Campo);
  std::vector<std::vector<double>> valores;
  std::vector<bool> cumple;
  for (std::size_t i = 0; i < resultados.size(); ++i) {
    valores.push_back(plan.ValoresDelCaso(i));
    cumple.push_back(resultados[i].Cumple);
  }
  return SistemaMasChico(campos, valores, cumple);
}

TTablaBarrido TablaDeBarrido(const TPlanBarrido& plan,
                             const std::vector<TResultadoEstudio>& resultados,
                             const std::vector<std::string>& errores) {
  if (resultados.size() != plan.Casos()) {
    throw ErrorAlbor("barrido.csv: " + std::to_string(resultados.size()) + " resultados para " +
                         std::to_string(plan.Casos()) + " casos",
                     ClaseDeError::Rango);
  }
  std::vector<std::string> campos;
  for (const TVariableBarrido& v : plan.Variables()) campos.push_back(v.Campo);
  std::vector<std::vector<double>> valores;
  for (std::size_t i = 0; i < plan.Casos(); ++i) valores.push_back(plan.ValoresDelCaso(i));
  return TablaDeCasos(campos, valores, resultados, errores);
}

TTablaBarrido TablaDeCasos(const std::vector<std::string>& campos,
                           const std::vector<std::vector<double>>& valores,
                           const std::vector<TResultadoEstudio>& resultados,
                           const std::vector<std::string>& errores) {
  if (resultados.size() != valores.size()) {
    throw ErrorAlbor("barrido.csv: " + std::to_string(resultados.size()) + " resultados para " +
                         std::to_string(valores.size()) + " casos",
                     ClaseDeError::Rango);
  }
  TTablaBarrido tabla;
  tabla.Filas = resultados.size();
  tabla.Errores = errores.empty() ? std::vector<std::string>(tabla.Filas) : errores;
  if (tabla.Errores.size() != tabla.Filas) {
    throw ErrorAlbor("barrido.csv: " + std::to_string(errores.size()) + " errores para " +
                         std::to_string(valores.size()) + " casos",
                     ClaseDeError::Rango);
  }
  const auto fallido = [&tabla](std::size_t i) { return !tabla.Errores[i].empty(); };
  for (std::size_t v = 0; v < campos.size(); ++v) {
    const TCampoEscenario& f = *BuscarCampo(campos[v]);
    TColumnaBarrido columna{campos[v], UnidadEnArchivo(f), f.Titulo, nullptr, {}};
    for (std::size_t i = 0; i < tabla.Filas; ++i) columna.Valores.emplace_back(valores[i].at(v));
    tabla.Columnas.push_back(std::move(columna));
  }
  // The costs' columns only when some case has them: a sweep without prices
  // keeps its usual columns.
  const bool conCostos = std::any_of(resultados.begin(), resultados.end(),
                                     [](const TResultadoEstudio& r) { return ConCostos(r); });
  for (const TCifraResultado& cifra : CifrasDeResultado) {
    if (cifra.ConCostos && !conCostos) continue;
    TColumnaBarrido columna{
        std::string(cifra.Clave), std::string(cifra.Unidad), std::string(cifra.Titulo), &cifra, {}};
    for (std::size_t i = 0; i < tabla.Filas; ++i) {
      columna.Valores.push_back(fallido(i) ? std::nullopt : LeerCifra(resultados[i], cifra));
    }
    tabla.Columnas.push_back(std::move(columna));
  }
  for (std::size_t i = 0; i < tabla.Filas; ++i)
    tabla.Cumple.push_back(!fallido(i) && resultados[i].Cumple);
  tabla.Elegido = SistemaMasChico(campos, valores, tabla.Cumple);
  return tabla;
}

bool TTablaBarrido::HayFallidos() const {
  return std::any_of(Errores.begin(), Errores.end(), [](const auto& e) { return !e.empty(); });
}

std::string TextoDeCasosFallidos(const TPlanBarrido& plan, const TTablaBarrido& tabla) {
  std::size_t n = 0;
  std::string lista;
  for (std::size_t i = 0; i < tabla.Errores.size(); ++i) {
    if (tabla.Errores[i].empty()) continue;
    if (n++ > 0) lista.append("; ");
    lista.append(plan.DescribirCaso(i)).append(": ").append(tabla.Errores[i]);
  }
  if (n == 0) return "";
  std::string texto =
      n == 1 ? std::string("Falló 1 caso: ") : "Fallaron " + std::to_string(n) + " casos: ";
  return texto.append(lista);
}

const TColumnaBarrido& TTablaBarrido::Columna(std::string_view clave) const {
  for (const TColumnaBarrido& c : Columnas) {
    if (c.Clave == clave) return c;
  }
  throw ErrorAlbor("La tabla del barrido no tiene la columna " + std::string(clave),
                   ClaseDeError::Rango);
}

std::string TTablaBarrido::Cabecera(std::size_t columna) const {
  const TColumnaBarrido& c = Columnas.at(columna);
  return ConUnidad(c.Clave, c.Unidad);
}

std::string TTablaBarrido::TextoCsv(std::size_t columna, std::size_t fila) const {
  const TColumnaBarrido& c = Columnas.at(columna);
  const std::optional<double>& x = c.Valores.at(fila);
  if (c.Cifra != nullptr && fila < Errores.size() && !Errores[fila].empty()) {
    return c.Cifra->Clave == std::string_view("Veredicto") ? VeredictoDeError : "";
  }
  if (c.Cifra != nullptr) return TextoCsvDeCifra(*c.Cifra, x);
  return x ? FormatoCorto(*x) : "";
}

std::string TextoCsvBarrido(const TTablaBarrido& tabla) {
  const bool conError = tabla.HayFallidos();
  std::string texto;
  for (std::size_t c = 0; c < tabla.Columnas.size(); ++c) {
    if (c > 0) texto += ',';
    texto += tabla.Cabecera(c);
  }
  if (conError) texto.append(1, ',').append(ColumnaDeError);
  texto += '\n';
  for (std::size_t f = 0; f < tabla.Filas; ++f) {
    for (std::size_t c = 0; c < tabla.Columnas.size(); ++c) {
      if (c > 0) texto += ',';
      texto += tabla.TextoCsv(c, f);
    }
    if (conError) texto.append(1, ',').append(CampoCsvEntreComillas(tabla.Errores[f]));
    texto += '\n';
  }
  return texto;
}

void EscribirCsvBarrido(const std::filesystem::path& carpeta, const std::string& texto) {
  EscribirTablaBarrido(carpeta / NombreArchivoBarrido, texto);
}

void EscribirTablaBarrido(const std::filesystem::path& definitivo, const std::string& texto) {
  EscribirArchivoCompleto(definitivo, texto);
}

}  // namespace albor
