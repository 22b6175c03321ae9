// albor-cli barrido: a sizing sweep from the command line, on the threads of
// one machine or, started by mpirun, over the processes of an MPI job.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/argumentos.h"
#include "study/barrido.h"

namespace albor::cli {

// Runs the order and returns the exit status: 0 done, 1 failed, 2 a wrong
// range, 130 interrupted through `interrumpido`.
int Barrer(const TOrden& orden, const std::atomic<bool>& interrumpido);

// What every process of a sweep prepares alike from the order: the checked
// plan, the folder of the table and the site data folder. A fault is
// printed and leaves `estado` set with the exit status.
struct TPreparacionBarrido {
  std::unique_ptr<TPlanBarrido> plan;
  std::filesystem::path carpeta;
  std::filesystem::path datos;
};
std::optional<TPreparacionBarrido> PrepararBarrido(const TOrden& orden, int& estado);

// Writes barrido.csv and prints what the sweep found; the exit status.
int TerminarBarrido(const TOrden& orden, const TPreparacionBarrido& barrido,
                    const std::vector<TResultadoEstudio>& resultados, const std::string& como,
                    double segundos);

// The lines albor-cli prints after a sweep: cases, workers and time, the
// table's path, and the smallest system that meets the criterion or that
// none does.
std::string TextoResumenBarrido(const TPlanBarrido& plan,
                                const std::vector<TResultadoEstudio>& resultados,
                                std::optional<std::size_t> elegido,
                                const std::filesystem::path& archivo, const std::string& como,
                                double segundos);

// The processes of the MPI job this program was started in (by mpirun), or
// nothing when it was started alone.
std::optional<int> ProcesosMpi();

// The sweep over an MPI job of more than one process. It lives in a module
// (cli/barridompi.cpp, built when MPI is found) that this opens; without
// MPI, a refusal. A module that cannot be opened is reported by process 0
// and gives 1.
int BarrerConMpi(const TOrden& orden, const std::atomic<bool>& interrumpido);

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
extern "C" int albor_barrido_mpi(const albor::cli::TOrden* orden,
                                 const std::atomic<bool>* interrumpido);
