// The sweep over an MPI job: process 0 hands out case numbers one at a time
// to whichever process asks, collects the records and writes the table; the
// others run cases. A process asks again only when its case is done, so a
// slow case never holds up the rest. Only the main thread of each process
// calls MPI. Built as the module albor-cli opens under mpirun.
#include <mpi.h>

#include <array>
#include <chrono>
#include <iostream>
#include <string>
#include <thread>

#include "cli/barrido.h"
#include "cli/progreso.h"
#include "numeric/errores.h"

namespace albor::cli {

namespace {

// Worker → 0: ready for a case, with the record of the last one (case
// number -1 for none). 0 → worker: the next case, or -1 for no more.
// Worker → 0: its case failed (the error's text) or was interrupted (empty).
constexpr int EtiquetaPedido = 1;
constexpr int EtiquetaCaso = 2;
constexpr int EtiquetaFalla = 3;

using TPaquete = std::array<double, 1 + NumerosDeResultado>;

class TSesionMpi {
 public:
  TSesionMpi() {
    MPI_Init(nullptr, nullptr);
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

void EnviarFalla(const std::string& texto) {
  MPI_Send(texto.data(), static_cast<int>(texto.size()), MPI_CHAR, 0, EtiquetaFalla,
           MPI_COMM_WORLD);
}

void Trabajar(const TPreparacionBarrido& barrido, const std::atomic<bool>& interrumpido) {
  std::unique_ptr<TTrabajadorBarrido> trabajador;
  try {
    trabajador = std::make_unique<TTrabajadorBarrido>(*barrido.plan, barrido.datos);
  } catch (const ErrorAlbor& e) {
    EnviarFalla(e.what());
    return;
  }
  TPaquete paquete{};
  paquete[0] = -1;
  while (true) {
    MPI_Send(paquete.data(), static_cast<int>(paquete.size()), MPI_DOUBLE, 0, EtiquetaPedido,
             MPI_COMM_WORLD);
    long long caso = -1;
    MPI_Recv(&caso, 1, MPI_LONG_LONG, 0, EtiquetaCaso, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
    if (caso < 0) return;
    try {
      const std::optional<TResultadoEstudio> r =
          trabajador->Ejecutar(static_cast<std::size_t>(caso), &interrumpido);
      if (!r) {
        EnviarFalla("");
        return;
      }
      const auto numeros = NumerosDelResultado(*r);
      paquete[0] = static_cast<double>(caso);
      std::copy(numeros.begin(), numeros.end(), paquete.begin() + 1);
    } catch (const ErrorAlbor& e) {
      EnviarFalla(e.what());
      return;
    }
  }
}

int Coordinar(const TOrden& orden, const TPreparacionBarrido& barrido, int procesos,
              const std::atomic<bool>& interrumpido) {
  const TPlanBarrido& plan = *barrido.plan;
  const std::size_t total = plan.Casos();
  std::vector<std::optional<TResultadoEstudio>> resultados(total);
  std::size_t siguiente = 0, hechos = 0;
  int activos = procesos - 1;
  bool cortado = false;
  std::string falla;
  TBarraDeProgreso barra(stderr, static_cast<int>(total), "casos");
  barra.Avanzar(0);
  const auto inicio = std::chrono::steady_clock::now();
  while (activos > 0) {
    int hay = 0;
    MPI_Status estado;
    MPI_Iprobe(MPI_ANY_SOURCE, MPI_ANY_TAG, MPI_COMM_WORLD, &hay, &estado);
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
        cortado = true;
      } else if (falla.empty()) {
        falla = texto;
      }
      --activos;
      continue;
    }
    TPaquete paquete{};
    MPI_Recv(paquete.data(), static_cast<int>(paquete.size()), MPI_DOUBLE, estado.MPI_SOURCE,
             EtiquetaPedido, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
    if (paquete[0] >= 0) {
      std::array<double, NumerosDeResultado> numeros{};
      std::copy(paquete.begin() + 1, paquete.end(), numeros.begin());
      resultados.at(static_cast<std::size_t>(paquete[0])) = ResultadoDeNumeros(numeros);
      barra.Avanzar(static_cast<int>(++hechos));
    }
    long long caso = -1;
    if (falla.empty() && !cortado && !interrumpido.load() && siguiente < total) {
      caso = static_cast<long long>(siguiente++);
    }
    MPI_Send(&caso, 1, MPI_LONG_LONG, estado.MPI_SOURCE, EtiquetaCaso, MPI_COMM_WORLD);
    if (caso < 0) --activos;
  }
  barra.Terminar();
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
  return TerminarBarrido(orden, barrido, registros,
                         "en " + std::to_string(procesos - 1) + " procesos MPI", segundos);
}

int BarrerEnElTrabajo(const TOrden& orden, const std::atomic<bool>& interrumpido) {
  const TSesionMpi mpi;
  // Every process reads the scenario and checks the ranges alike; only
  // process 0 speaks of a fault.
  int estado = 0;
  std::optional<TPreparacionBarrido> barrido;
  if (mpi.Rango() == 0) {
    barrido = PrepararBarrido(orden, estado);
  } else {
    std::streambuf* const errores = std::cerr.rdbuf(nullptr);
    barrido = PrepararBarrido(orden, estado);
    std::cerr.rdbuf(errores);
    std::cerr.clear();  // writing to no buffer set badbit
  }
  if (!barrido) return estado;
  if (mpi.Rango() != 0) {
    Trabajar(*barrido, interrumpido);
    return 0;
  }
  return Coordinar(orden, *barrido, mpi.Procesos(), interrumpido);
}

}  // namespace

}  // namespace albor::cli

// Reported here as the program reports what escapes it: an exception must
// not cross into the program, whose copy of the engine's types is not ours.
extern "C" __attribute__((visibility("default"))) int albor_barrido_mpi(
    const albor::cli::TOrden* orden, const std::atomic<bool>* interrumpido) {
  try {
    return albor::cli::BarrerEnElTrabajo(*orden, *interrumpido);
  } catch (const std::exception& fallo) {
    std::cerr << "albor-cli: " << albor::TextoDeFallo(fallo) << '\n';
  } catch (...) {
    std::cerr << "albor-cli: error inesperado\n";
  }
  return 1;
}
