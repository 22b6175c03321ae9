// A sizing sweep: many independent studies of one scenario with one to three
// of its numeric fields varied over ranges, every combination a case. Each
// case is an ordinary study (the same result record as that scenario run
// alone) that writes no files; the sweep writes one table, barrido.csv.
//
// Cases run on worker threads, each with its own environment (random and
// solar contexts) and its own copy of the scenario; a worker takes the next
// case from a shared counter, so a slow case never holds the others back.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scenario/escenario.h"
#include "study/cifrasresultado.h"
#include "study/estudio.h"
#include "study/resultado.h"

namespace albor {

inline constexpr std::size_t VariablesDeBarridoMaximas = 3;
inline constexpr std::size_t CasosDeBarridoMaximos = 10000;
inline constexpr const char* NombreArchivoBarrido = "barrido.csv";

// One varied field: its name in the scenario ("NPaneles", "Capacidad",
// "CurvaDeCarga[7]") and the range Desde, Desde + Paso, ... up to Hasta.
struct TVariableBarrido {
  std::string Campo;
  double Desde = 0;
  double Hasta = 0;
  double Paso = 1;
};

// The values a range takes, Desde first. Values are formed on the decimal
// grid of Desde and Paso, so 0.1:0.5:0.1 gives 0.3, not 0.30000000000000004;
// Hasta is reached when it lies on the grid. Range errors: Desde > Hasta,
// Paso <= 0, a bound that is not finite, more values than a sweep may hold.
std::vector<double> ValoresDeVariable(const TVariableBarrido& variable);

// The cases of a sweep, checked: every member scenario passes
// RevisarEscenario before anything runs.
class TPlanBarrido {
 public:
  // Range errors (Spanish, naming the field): no variable or more than
  // three, a field varied twice, an unknown or non-numeric field, a bad
  // range, more than CasosDeBarridoMaximos cases, a member scenario with a
  // fault (the first one, with its case).
  TPlanBarrido(const Escenario& base, std::vector<TVariableBarrido> variables);

  const Escenario& Base() const noexcept { return base_; }
  const std::vector<TVariableBarrido>& Variables() const noexcept { return variables_; }
  std::size_t Casos() const noexcept { return casos_.size(); }
  // The varied values of case i, one per variable, in the variables' order.
  // Cases run through every combination with the first variable outermost.
  const std::vector<double>& ValoresDelCaso(std::size_t i) const { return casos_.at(i); }
  // The base scenario with case i's values set.
  Escenario Miembro(std::size_t i) const;
  // "NPaneles=3, Capacidad=150" for messages.
  std::string DescribirCaso(std::size_t i) const;

 private:
  Escenario base_;
  std::vector<TVariableBarrido> variables_;
  std::vector<std::vector<double>> casos_;
};

// One worker of a sweep: its own environment, started up in a scratch folder
// of its own (removed when the worker goes) so the start-up log lands in no
// user folder, running one case at a time and writing no file.
class TTrabajadorBarrido {
 public:
  TTrabajadorBarrido(const TPlanBarrido& plan, const std::filesystem::path& carpetaDatos);
  TTrabajadorBarrido(const TTrabajadorBarrido&) = delete;
  TTrabajadorBarrido& operator=(const TTrabajadorBarrido&) = delete;
  ~TTrabajadorBarrido();

  // Case `caso`'s study. Nothing when `parada` was raised (checked once per
  // simulated hour); a failed study, or one whose figures are not all
  // finite, raises its error as the case's reason (the caller names the case).
  std::optional<TResultadoEstudio> Ejecutar(std::size_t caso,
                                            const std::atomic<bool>* parada = nullptr);

 private:
  const TPlanBarrido& plan_;
  std::filesystem::path borrador_;
  std::unique_ptr<TEntornoAlbor> entorno_;
};

struct TOpcionesBarrido {
  std::filesystem::path CarpetaDatos;  // the site data files
  // Worker threads; 0 takes one per core. Never more than the cases.
  unsigned Hilos = 0;
  // The sweep's one stop flag, read by every running case once per
  // simulated hour. Only the caller raises it (from any thread, or a signal
  // handler) to cancel: a failed case stops nothing. Without one the sweep
  // keeps a flag of its own.
  std::atomic<bool>* Parada = nullptr;
  // Cases done of the total, after each case; called from the worker that
  // finished it, one call at a time.
  std::function<void(std::size_t hechos, std::size_t total)> Progreso;
};

// One column of a sweep's table: a varied field or a figure of the record.
struct TColumnaBarrido {
  std::string Clave;   // barrido.csv's name, without the unit
  std::string Unidad;  // empty for none
  std::string Titulo;  // the caption for people
  // The figure the column shows; nullptr for a varied field.
  const TCifraResultado* Cifra = nullptr;
  // One per case, in case order; nothing for an empty figure.
  std::vector<std::optional<double>> Valores;
};

// A finished sweep as typed data: barrido.csv and the desktop window's table
// are two renderings of it.
struct TTablaBarrido {
  // The varied fields in the plan's order, then the record's figures in the
  // order of CifrasDeResultado; those of the costs only when some case has
  // costs.
  std::vector<TColumnaBarrido> Columnas;
  std::size_t Filas = 0;  // one per case
  // The smallest system that meets the criterion (SistemaMasChico).
  std::optional<std::size_t> Elegido;
  // Each case's verdict.
  std::vector<bool> Cumple;
  // Each case's failure reason, empty for a case that ran; a failed case's
  // figures are all empty and its verdict is "error".
  std::vector<std::string> Errores;

  bool HayFallidos() const;

  // The column of that key; a range error when there is none.
  const TColumnaBarrido& Columna(std::string_view clave) const;
  // "NPaneles" or "DiasDeficitEsperados [días/año]".
  std::string Cabecera(std::size_t columna) const;
  // The cell as barrido.csv writes it.
  std::string TextoCsv(std::size_t columna, std::size_t fila) const;
};

// The table of the plan's cases and their results, in case order.
// `errores`, when given, holds one reason per case (empty for a case that
// ran); a failed case's record is not read.
TTablaBarrido TablaDeBarrido(const TPlanBarrido& plan,
                             const std::vector<TResultadoEstudio>& resultados,
                             const std::vector<std::string>& errores = {});

// The same table over cases given by their values: `campos` names the varied
// fields, `valores[i]` holds row i's values in that order (the rows of
// dimensionado.csv, in the order the search evaluated them).
TTablaBarrido TablaDeCasos(const std::vector<std::string>& campos,
                           const std::vector<std::vector<double>>& valores,
                           const std::vector<TResultadoEstudio>& resultados,
                           const std::vector<std::string>& errores = {});

// The verdict barrido.csv and the window show for a failed case.
inline constexpr const char* VeredictoDeError = "error";
// The last column of barrido.csv, present only when a case failed.
inline constexpr const char* ColumnaDeError = "Error";

// "Fallaron 2 casos: NPaneles=3: reason; NPaneles=4: reason" (or "Falló 1
// caso: ..."); empty when no case failed.
std::string TextoDeCasosFallidos(const TPlanBarrido& plan, const TTablaBarrido& tabla);

struct TResultadoBarrido {
  bool Cancelado = false;
  // In case order; empty when cancelled. A failed case holds an empty
  // record; its reason is in Tabla.Errores.
  std::vector<TResultadoEstudio> Resultados;
  TTablaBarrido Tabla;  // empty when cancelled
  unsigned Hilos = 0;   // the workers that ran
};

// Runs every case of the plan, one TTrabajadorBarrido per thread; the sweep
// leaves no file behind. A failed case becomes a row with its reason and the
// other cases go on.
TResultadoBarrido EjecutarBarrido(const TPlanBarrido& plan, const TOpcionesBarrido& opciones);

// The smallest system that meets the criterion among the cases: fewest
// panels, then smallest capacity, then the other varied values ascending in
// the variables' order. `campos` names the varied fields, `valores[i]` holds
// case i's values in that order, `cumple[i]` its verdict. Nothing when no
// case meets it; among equal keys the first case.
std::optional<std::size_t> SistemaMasChico(const std::vector<std::string>& campos,
                                           const std::vector<std::vector<double>>& valores,
                                           const std::vector<bool>& cumple);
// The same over a sweep's cases and their results, in case order.
std::optional<std::size_t> SistemaMasChicoDelBarrido(
    const TPlanBarrido& plan, const std::vector<TResultadoEstudio>& resultados);

// The sweep's table as barrido.csv holds it: UTF-8, "," between columns,
// "." decimals (the shortest text that reads back as the same double), LF
// line ends; a header with the units in the column names, then one line per
// case in case order. When a case failed, a last column Error holds the
// reasons (quoted), so a sweep without failures keeps its usual columns.
std::string TextoCsvBarrido(const TTablaBarrido& tabla);

// Writes the table to barrido.csv in `carpeta`, beside its name first and
// renamed onto it only once whole.
void EscribirCsvBarrido(const std::filesystem::path& carpeta, const std::string& texto);
// The same to any file `definitivo` (a table exported elsewhere): a failure leaves
// an earlier file of that name whole and raises the system's message naming
// `definitivo`, never the partial file beside it.
void EscribirTablaBarrido(const std::filesystem::path& definitivo, const std::string& texto);

}  // namespace albor
