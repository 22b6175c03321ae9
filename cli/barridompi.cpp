// The sweep over an MPI job. Process 0 alone reads the scenario and forms
// the plan, and sends both to every process with a fingerprint of the plan
// and a checksum of the site data files; each process forms the plan again
// from what it received, checks both against its own, and starts its
// worker. The processes then agree, through one reduction, that all of them
// are ready before any case runs; a process that is not says why, and
// process 0 prints it. Then every process runs cases, process 0 included:
// process 0 hands out case numbers one at a time to whichever process asks
// (its own worker thread among them), collects the records and writes the
// table. A process asks again only when its case is done, so a slow case
// never holds up the rest. Only the main thread of each process calls MPI.
// Built as the module albor-cli opens under an MPI launcher.
#include <mpi.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>

#include "cli/barrido.h"
#include "cli/progreso.h"
#include "numeric/carpetas.h"
#include "numeric/errores.h"
#include "scenario/campos.h"

namespace albor::cli {

namespace {

namespace fs = std::filesystem;

// Worker → 0: ready for a case, with the record of the last one (case
// number -1 for none). 0 → worker: the next case, or -1 for no more.
// Worker → 0: it stops, failed (the error's text) or interrupted (empty).
// Worker → 0: a case that failed, as its number, a line break and the
// reason; the worker goes on with its next request.
constexpr int EtiquetaPedido = 1;
constexpr int EtiquetaCaso = 2;
constexpr int EtiquetaFalla = 3;
constexpr int EtiquetaCasoFallido = 4;

using TPaquete = std::array<double, 1 + NumerosDeResultado>;

class TSesionMpi {
 public:
  TSesionMpi() {
    // Process 0 runs cases on a thread of its own that never calls MPI.
    int provisto = 0;
    MPI_Init_thread(nullptr, nullptr, MPI_THREAD_FUNNELED, &provisto);
    MPI_Comm_rank(MPI_COMM_WORLD, &rango_);
    MPI_Comm_size(MPI_COMM_WORLD, &procesos_);
  }
  TSesionMpi(const TSesionMpi&) = delete;
  TSesionMpi& operator=(const TSesionMpi&) = delete;
  ~TSesionMpi() { MPI_Finalize(); }
  int Rango() const noexcept { return rango_; }
  int Procesos() const noexcept { return procesos_; }

 private:
  int rango_ = 0;
  int procesos_ = 1;
};

// 64-bit FNV-1a over bytes, continued from `h`.
constexpr uint64_t HuellaInicial = 14695981039346656037ull;
uint64_t Huella(uint64_t h, const void* datos, std::size_t n) {
  const auto* b = static_cast<const unsigned char*>(datos);
  for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  return h;
}
template <class T>
uint64_t Huella(uint64_t h, const T& x) {
  static_assert(std::is_arithmetic_v<T>);
  return Huella(h, &x, sizeof x);
}

// The plan's variables and every case's values, so two processes that formed
// different plans from the same message tell.
uint64_t HuellaDelPlan(const TPlanBarrido& plan) {
  uint64_t h = Huella(HuellaInicial, static_cast<uint64_t>(plan.Casos()));
  for (const TVariableBarrido& v : plan.Variables()) {
    h = Huella(h, v.Campo.data(), v.Campo.size() + 1);
    for (const double x : {v.Desde, v.Hasta, v.Paso}) h = Huella(h, x);
  }
  for (std::size_t i = 0; i < plan.Casos(); ++i) {
    for (const double x : plan.ValoresDelCaso(i)) h = Huella(h, x);
  }
  return h;
}

// The site data files a study reads, by the names the solar models open.
constexpr const char* ArchivosDeDatos[] = {"adatos", "ModeloKT.txt", "rn01.dat", "mat12.dat"};

// A checksum of the site data files of `carpeta`, each with its name; a
// missing file counts as such.
uint64_t HuellaDeDatos(const fs::path& carpeta) {
  uint64_t h = HuellaInicial;
  for (const char* nombre : ArchivosDeDatos) {
    h = Huella(h, nombre, std::strlen(nombre) + 1);
    std::ifstream archivo(carpeta / nombre, std::ios::binary);
    h = Huella(h, static_cast<unsigned char>(archivo.is_open()));
    char bloque[65536];
    while (archivo.read(bloque, sizeof bloque) || archivo.gcount() > 0) {
      h = Huella(h, bloque, static_cast<std::size_t>(archivo.gcount()));
    }
  }
  return h;
}

// What process 0 sends: the base scenario, the variables, the plan's
// fingerprint and the data checksum, as bytes.
class TMensajePlan {
 public:
  void Poner(const void* datos, std::size_t n) {
    const auto* b = static_cast<const char*>(datos);
    bytes_.insert(bytes_.end(), b, b + n);
  }
  template <class T>
  void Poner(const T& x) {
    Poner(&x, sizeof x);
  }
  void Tomar(void* destino, std::size_t n) {
    if (leido_ + n > bytes_.size()) {
      throw ErrorAlbor("El plan del barrido llegó incompleto del proceso 0",
                       ClaseDeError::EntradaSalida);
    }
    std::memcpy(destino, bytes_.data() + leido_, n);
    leido_ += n;
  }
  template <class T>
  T Tomar() {
    T x{};
    Tomar(&x, sizeof x);
    return x;
  }
  std::vector<char>& Bytes() { return bytes_; }

 private:
  std::vector<char> bytes_;
  std::size_t leido_ = 0;
};

// The scenario crosses as the values of its fields, in the table's order,
// then its texts and its appliances: every process runs this same module.
void PonerTexto(TMensajePlan& m, const std::string& texto) {
  m.Poner(static_cast<uint64_t>(texto.size()));
  m.Poner(texto.data(), texto.size());
}

std::string TomarTexto(TMensajePlan& m) {
  std::string texto(m.Tomar<uint64_t>(), '\0');
  m.Tomar(texto.data(), texto.size());
  return texto;
}

void PonerEscenario(TMensajePlan& m, const Escenario& e) {
  for (const TCampoEscenario& campo : CamposDeEscenario()) m.Poner(campo.Valor(e));
  PonerTexto(m, e.Cliente);
  PonerTexto(m, e.Lugar);
  m.Poner(static_cast<uint64_t>(e.Aparatos.size()));
  for (const TAparato& a : e.Aparatos) {
    PonerTexto(m, a.Nombre);
    m.Poner(a.Potencia);
    m.Poner(a.Cantidad);
    m.Poner(a.HorasDeUso);
    m.Poner(a.Horas);
    m.Poner(a.CA);
  }
}

Escenario TomarEscenario(TMensajePlan& m) {
  Escenario e;
  for (const TCampoEscenario& campo : CamposDeEscenario()) campo.Fijar(e, m.Tomar<double>());
  e.Cliente = TomarTexto(m);
  e.Lugar = TomarTexto(m);
  const auto aparatos = m.Tomar<uint64_t>();
  for (uint64_t i = 0; i < aparatos; ++i) {
    TAparato a;
    a.Nombre = TomarTexto(m);
    a.Potencia = m.Tomar<double>();
    a.Cantidad = m.Tomar<int32_t>();
    a.HorasDeUso = m.Tomar<double>();
    a.Horas = m.Tomar<std::array<bool, 24>>();
    a.CA = m.Tomar<bool>();
    e.Aparatos.push_back(std::move(a));
  }
  return e;
}

TMensajePlan MensajeDelPlan(const TPlanBarrido& plan, uint64_t huellaDatos) {
  TMensajePlan m;
  PonerEscenario(m, plan.Base());
  m.Poner(static_cast<uint64_t>(plan.Variables().size()));
  for (const TVariableBarrido& v : plan.Variables()) {
    m.Poner(static_cast<uint64_t>(v.Campo.size()));
    m.Poner(v.Campo.data(), v.Campo.size());
    m.Poner(v.Desde);
    m.Poner(v.Hasta);
    m.Poner(v.Paso);
  }
  m.Poner(HuellaDelPlan(plan));
  m.Poner(huellaDatos);
  return m;
}

// Process 0's message, or its exit status when it could not prepare (it
// has said why): the status is sent in place of the plan.
struct TPlanRecibido {
  std::unique_ptr<TPlanBarrido> plan;
  uint64_t huellaDatos = 0;
};

TPlanRecibido PlanDelMensaje(TMensajePlan& m) {
  const Escenario base = TomarEscenario(m);
  std::vector<TVariableBarrido> variables(m.Tomar<uint64_t>());
  for (TVariableBarrido& v : variables) {
    v.Campo.resize(m.Tomar<uint64_t>());
    m.Tomar(v.Campo.data(), v.Campo.size());
    v.Desde = m.Tomar<double>();
    v.Hasta = m.Tomar<double>();
    v.Paso = m.Tomar<double>();
  }
  TPlanRecibido recibido;
  recibido.plan = std::make_unique<TPlanBarrido>(base, std::move(variables));
  if (HuellaDelPlan(*recibido.plan) != m.Tomar<uint64_t>()) {
    throw ErrorAlbor("El plan del barrido formado aquí no es el del proceso 0",
                     ClaseDeError::Rango);
  }
  recibido.huellaDatos = m.Tomar<uint64_t>();
  return recibido;
}

void Difundir(std::vector<char>& bytes) {
  auto n = static_cast<uint64_t>(bytes.size());
  MPI_Bcast(&n, 1, MPI_UINT64_T, 0, MPI_COMM_WORLD);
  bytes.resize(n);
  MPI_Bcast(bytes.data(), static_cast<int>(n), MPI_CHAR, 0, MPI_COMM_WORLD);
}

// Every process's preparation fault ("" for none) gathered at process 0;
// true on every process when all are ready.
bool Acordar(const TSesionMpi& mpi, const std::string& falla) {
  int mia = falla.empty() ? 0 : 1, alguna = 0;
  MPI_Allreduce(&mia, &alguna, 1, MPI_INT, MPI_MAX, MPI_COMM_WORLD);
  if (alguna == 0) return true;
  int largo = static_cast<int>(falla.size());
  std::vector<int> largos(static_cast<std::size_t>(mpi.Procesos()));
  MPI_Gather(&largo, 1, MPI_INT, largos.data(), 1, MPI_INT, 0, MPI_COMM_WORLD);
  std::vector<int> desde(largos.size(), 0);
  for (std::size_t p = 1; p < largos.size(); ++p) desde[p] = desde[p - 1] + largos[p - 1];
  std::string todas(mpi.Rango() == 0 ? static_cast<std::size_t>(desde.back() + largos.back()) : 0,
                    '\0');
  MPI_Gatherv(falla.data(), largo, MPI_CHAR, todas.data(), largos.data(), desde.data(), MPI_CHAR, 0,
              MPI_COMM_WORLD);
  if (mpi.Rango() == 0) {
    for (std::size_t p = 0; p < largos.size(); ++p) {
      if (largos[p] == 0) continue;
      std::cerr << "albor-cli: proceso " << p << " de " << mpi.Procesos() << ": "
                << todas.substr(static_cast<std::size_t>(desde[p]),
                                static_cast<std::size_t>(largos[p]))
                << '\n';
    }
  }
  return false;
}

// The progress on process 0's terminal: the bar on a terminal, else a line
// at most every two seconds and at the end, so that a launcher that
// forwards the output through a pipe still shows it.
class TProgresoMpi {
 public:
  explicit TProgresoMpi(std::size_t total)
      : total_(total),
        barra_(stderr, static_cast<int>(total), "casos"),
        enLineas_(isatty(fileno(stderr)) != 1),
        inicio_(std::chrono::steady_clock::now()) {}
  void Avanzar(std::size_t hechos) {
    barra_.Avanzar(static_cast<int>(hechos));
    if (!enLineas_) return;
    const auto ahora = std::chrono::steady_clock::now();
    if (hechos < total_ && ahora - ultima_ < std::chrono::seconds(2)) return;
    ultima_ = ahora;
    std::cerr << TextoDeProgreso(static_cast<int>(hechos), static_cast<int>(total_),
                                 std::chrono::duration<double>(ahora - inicio_).count(), "casos")
              << '\n';
  }
  void Terminar() { barra_.Terminar(); }

 private:
  std::size_t total_;
  TBarraDeProgreso barra_;
  bool enLineas_;
  std::chrono::steady_clock::time_point inicio_;
  std::chrono::steady_clock::time_point ultima_{};
};

void EnviarFalla(const std::string& texto) {
  MPI_Send(texto.data(), static_cast<int>(texto.size()), MPI_CHAR, 0, EtiquetaFalla,
           MPI_COMM_WORLD);
}

void Trabajar(TTrabajadorBarrido& trabajador, std::atomic<bool>& parada) {
  TPaquete paquete{};
  paquete[0] = -1;
  while (true) {
    MPI_Send(paquete.data(), static_cast<int>(paquete.size()), MPI_DOUBLE, 0, EtiquetaPedido,
             MPI_COMM_WORLD);
    long long caso = -1;
    MPI_Recv(&caso, 1, MPI_LONG_LONG, 0, EtiquetaCaso, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
    if (caso < 0) return;
    std::optional<TResultadoEstudio> r;
    try {
      r = trabajador.Ejecutar(static_cast<std::size_t>(caso), &parada);
    } catch (const std::exception& e) {
      // The case travels back as a failed row; this process goes on.
      const std::string texto = std::to_string(caso) + "\n" + TextoDeFallo(e);
      MPI_Send(texto.data(), static_cast<int>(texto.size()), MPI_CHAR, 0, EtiquetaCasoFallido,
               MPI_COMM_WORLD);
      paquete[0] = -1;
      continue;
    }
    if (!r) {
      EnviarFalla("");
      return;
    }
    const auto numeros = NumerosDelResultado(*r);
    paquete[0] = static_cast<double>(caso);
    std::copy(numeros.begin(), numeros.end(), paquete.begin() + 1);
  }
}

int Coordinar(const TOrden& orden, const TPreparacionBarrido& barrido,
              TTrabajadorBarrido& trabajador, int procesos, std::atomic<bool>& parada) {
  const TPlanBarrido& plan = *barrido.plan;
  const std::size_t total = plan.Casos();
  std::mutex cerrojo;  // guards resultados, hechos, siguiente and falla
  std::vector<std::optional<TResultadoEstudio>> resultados(total);
  std::vector<std::string> errores(total);
  std::size_t siguiente = 0, hechos = 0;
  std::string falla;
  const auto tomarCaso = [&]() -> std::optional<std::size_t> {
    const std::lock_guard<std::mutex> bloqueo(cerrojo);
    if (!falla.empty() || parada.load() || siguiente >= total) return std::nullopt;
    return siguiente++;
  };
  const auto fallar = [&](const std::string& texto) {
    const std::lock_guard<std::mutex> bloqueo(cerrojo);
    if (falla.empty()) falla = texto;
    parada.store(true);
  };

  TProgresoMpi progreso(total);
  progreso.Avanzar(0);
  const auto inicio = std::chrono::steady_clock::now();
  // This process's own share, on a thread that never calls MPI.
  std::atomic<bool> propioTerminado{false};
  std::jthread propio([&] {
    try {
      while (const std::optional<std::size_t> caso = tomarCaso()) {
        std::optional<TResultadoEstudio> r;
        std::string motivo;
        try {
          r = trabajador.Ejecutar(*caso, &parada);
          if (!r) break;
        } catch (const std::exception& e) {
          motivo = TextoDeFallo(e);
          r = TResultadoEstudio{};
        }
        const std::lock_guard<std::mutex> bloqueo(cerrojo);
        resultados[*caso] = std::move(r);
        errores[*caso] = std::move(motivo);
        ++hechos;
      }
    } catch (const ErrorAlbor& e) {
      fallar(e.what());
    } catch (const std::exception& e) {
      fallar(TextoDeFallo(e));
    }
    propioTerminado.store(true);
  });

  int activos = procesos - 1;
  std::size_t mostrados = 0;
  while (activos > 0 || !propioTerminado.load()) {
    {
      const std::lock_guard<std::mutex> bloqueo(cerrojo);
      if (hechos != mostrados) progreso.Avanzar(mostrados = hechos);
    }
    int hay = 0;
    MPI_Status estado;
    if (activos > 0) MPI_Iprobe(MPI_ANY_SOURCE, MPI_ANY_TAG, MPI_COMM_WORLD, &hay, &estado);
    if (hay == 0) {
      // Polled with a pause: a blocking receive would spin and take a core
      // from the workers.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    if (estado.MPI_TAG == EtiquetaFalla) {
      int largo = 0;
      MPI_Get_count(&estado, MPI_CHAR, &largo);
      std::string texto(static_cast<std::size_t>(largo), '\0');
      MPI_Recv(texto.data(), largo, MPI_CHAR, estado.MPI_SOURCE, EtiquetaFalla, MPI_COMM_WORLD,
               MPI_STATUS_IGNORE);
      if (texto.empty()) {
        parada.store(true);
      } else {
        fallar("proceso " + std::to_string(estado.MPI_SOURCE) + " de " + std::to_string(procesos) +
               ": " + texto);
      }
      --activos;
      continue;
    }
    if (estado.MPI_TAG == EtiquetaCasoFallido) {
      int largo = 0;
      MPI_Get_count(&estado, MPI_CHAR, &largo);
      std::string texto(static_cast<std::size_t>(largo), '\0');
      MPI_Recv(texto.data(), largo, MPI_CHAR, estado.MPI_SOURCE, EtiquetaCasoFallido,
               MPI_COMM_WORLD, MPI_STATUS_IGNORE);
      const std::size_t salto = texto.find('\n');
      const auto caso = static_cast<std::size_t>(std::stoull(texto.substr(0, salto)));
      const std::lock_guard<std::mutex> bloqueo(cerrojo);
      resultados.at(caso) = TResultadoEstudio{};
      errores.at(caso) = texto.substr(salto + 1);
      ++hechos;
      continue;
    }
    TPaquete paquete{};
    MPI_Recv(paquete.data(), static_cast<int>(paquete.size()), MPI_DOUBLE, estado.MPI_SOURCE,
             EtiquetaPedido, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
    if (paquete[0] >= 0) {
      std::array<double, NumerosDeResultado> numeros{};
      std::copy(paquete.begin() + 1, paquete.end(), numeros.begin());
      const std::lock_guard<std::mutex> bloqueo(cerrojo);
      resultados.at(static_cast<std::size_t>(paquete[0])) = ResultadoDeNumeros(numeros);
      ++hechos;
    }
    const std::optional<std::size_t> caso = tomarCaso();
    const long long enviado = caso ? static_cast<long long>(*caso) : -1;
    MPI_Send(&enviado, 1, MPI_LONG_LONG, estado.MPI_SOURCE, EtiquetaCaso, MPI_COMM_WORLD);
    if (!caso) --activos;
  }
  propio.join();
  progreso.Avanzar(hechos);
  progreso.Terminar();
  const double segundos =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  if (!falla.empty()) {
    std::cerr << "albor-cli: " << falla << '\n';
    return 1;
  }
  if (hechos < total) {
    std::cerr << "albor-cli: barrido interrumpido; " << NombreArchivoBarrido << " de "
              << barrido.carpeta.string() << " queda como estaba.\n";
    return 130;
  }
  std::vector<TResultadoEstudio> registros;
  registros.reserve(total);
  for (auto& r : resultados) registros.push_back(*r);
  return TerminarBarrido(
      orden, barrido, registros, TablaDeBarrido(plan, registros, errores),
      "en " + std::to_string(procesos) + (procesos == 1 ? " proceso MPI" : " procesos MPI"),
      segundos);
}

int BarrerEnElTrabajo(const TOrden& orden, std::atomic<bool>& parada) {
  const TSesionMpi mpi;
  // Process 0 reads and checks; a fault it prints itself, and its status
  // goes to the others in place of the plan.
  TPreparacionBarrido barrido;
  TMensajePlan mensaje;
  int estado = 0;
  if (mpi.Rango() == 0) {
    // The others wait in the broadcast below: whatever happens here, they
    // must hear of it.
    try {
      if (std::optional<TPreparacionBarrido> preparado = PrepararBarrido(orden, estado)) {
        barrido = std::move(*preparado);
        mensaje = MensajeDelPlan(*barrido.plan, HuellaDeDatos(barrido.datos));
      }
    } catch (const std::exception& e) {
      std::cerr << "albor-cli: " << TextoDeFallo(e) << '\n';
      estado = 1;
    }
  }
  MPI_Bcast(&estado, 1, MPI_INT, 0, MPI_COMM_WORLD);
  if (estado != 0) return estado;
  Difundir(mensaje.Bytes());

  // Every process forms the plan from the message, checks its own data
  // files against process 0's and starts its worker.
  std::string falla;
  std::unique_ptr<TTrabajadorBarrido> trabajador;
  try {
    TPlanRecibido recibido = PlanDelMensaje(mensaje);
    const fs::path datos = orden.datos ? fs::absolute(*orden.datos) : fs::path(CarpetaDeDatos());
    if (HuellaDeDatos(datos) != recibido.huellaDatos) {
      throw ErrorAlbor("los archivos de datos de " + datos.string() +
                           " no son los del proceso 0 (adatos, ModeloKT.txt, rn01.dat, mat12.dat)",
                       ClaseDeError::EntradaSalida);
    }
    if (mpi.Rango() != 0) {
      barrido.plan = std::move(recibido.plan);
      barrido.datos = datos;
    }
    trabajador = std::make_unique<TTrabajadorBarrido>(*barrido.plan, barrido.datos);
  } catch (const ErrorAlbor& e) {
    falla = e.what();
  } catch (const std::exception& e) {
    falla = TextoDeFallo(e);
  }
  if (!Acordar(mpi, falla)) return 1;

  if (mpi.Rango() != 0) {
    Trabajar(*trabajador, parada);
    return 0;
  }
  return Coordinar(orden, barrido, *trabajador, mpi.Procesos(), parada);
}

}  // namespace

}  // namespace albor::cli

// Reported here as the program reports what escapes it: an exception must
// not cross into the program, whose copy of the engine's types is not ours.
extern "C" __attribute__((visibility("default"))) int albor_barrido_mpi(
    const albor::cli::TOrden* orden, std::atomic<bool>* interrumpido) {
  try {
    return albor::cli::BarrerEnElTrabajo(*orden, *interrumpido);
  } catch (const std::exception& fallo) {
    std::cerr << "albor-cli: " << albor::TextoDeFallo(fallo) << '\n';
  } catch (...) {
    std::cerr << "albor-cli: error inesperado\n";
  }
  return 1;
}
