// albor-cli barrido: a sizing sweep from the command line, on the threads of
// one machine or, started by mpirun, over the processes of an MPI job.
#pragma once

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/argumentos.h"
#include "study/barrido.h"

namespace albor::cli {

// Runs the order and returns the exit status: 0 done, 1 failed, 2 a wrong
// range or a failed case (the other cases are kept, the failed ones named),
// 130 interrupted through `interrumpido`, the sweep's stop flag.
int Barrer(const TOrden& orden, std::atomic<bool>& interrumpido);

// What every process of a sweep prepares alike from the order: the checked
// plan, the folder of the table and the site data folder. A fault is
// printed and leaves `estado` set with the exit status.
struct TPreparacionBarrido {
  std::unique_ptr<TPlanBarrido> plan;
  std::filesystem::path carpeta;
  std::filesystem::path datos;
};
std::optional<TPreparacionBarrido> PrepararBarrido(const TOrden& orden, int& estado);

// Writes barrido.csv from the sweep's table and prints what the sweep
// found; the exit status (1 when a case failed).
int TerminarBarrido(const TOrden& orden, const TPreparacionBarrido& barrido,
                    const std::vector<TResultadoEstudio>& resultados, const TTablaBarrido& tabla,
                    const std::string& como, double segundos);

// The lines albor-cli prints after a sweep: cases, workers and time, the
// table's path, and the smallest system that meets the criterion or that
// none does.
std::string TextoResumenBarrido(const TPlanBarrido& plan,
                                const std::vector<TResultadoEstudio>& resultados,
                                std::optional<std::size_t> elegido,
                                const std::filesystem::path& archivo, const std::string& como,
                                double segundos);

// What the launcher's environment says of the MPI job this program was
// started in; nothing when no MPI launcher started it. Read from the
// variables of Open MPI (OMPI_COMM_WORLD_SIZE, OMPI_COMM_WORLD_RANK), of
// MPICH, Intel MPI, Slurm and other PMI launchers (PMI_SIZE, PMI_RANK), of
// PMIx launchers (PMIX_SIZE, PMIX_RANK) and of MPICH's Hydra
// (MPI_LOCALNRANKS, the processes on this node). The module asks MPI itself
// (MPI_Comm_size) for the job's size; these only decide whether to open it.
struct TTrabajoMpi {
  std::optional<int> Procesos;  // the job's size, when a variable tells it
  std::optional<int> Rango;     // this process's rank, when a variable tells it
};
std::optional<TTrabajoMpi> TrabajoMpi(const std::function<const char*(const char*)>& variable =
                                          [](const char* nombre) {
                                            return static_cast<const char*>(std::getenv(nombre));
                                          });

// The sweep over an MPI job of more than one process. It lives in a module
// (cli/barridompi.cpp, built when MPI is found) that this opens; without
// MPI, a refusal. A module that cannot be opened is reported by process 0
// and gives 1.
int BarrerConMpi(const TOrden& orden, std::atomic<bool>& interrumpido);

// The module's file: beside the program when it is there (the build
// folder), else where the install puts it relative to the program's folder.
std::filesystem::path RutaDelModuloMpi(const std::filesystem::path& carpetaDelPrograma);

// The name of the module's one entry point, declared below.
inline constexpr char EntradaDelModuloMpi[] = "albor_barrido_mpi";

}  // namespace albor::cli

// The module's entry point: BarrerConMpi's work in the module's own copy of
// the engine, given all it needs. Nothing escapes it but the exit status.
// Program and module are built together from this header, and the program
// only opens the module beside it or in its own install.
extern "C" int albor_barrido_mpi(const albor::cli::TOrden* orden, std::atomic<bool>* interrumpido);
