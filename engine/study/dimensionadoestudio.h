// The sizing search over real studies: BuscarDimensionado (dimensionado.h)
// with each case an ordinary study of the scenario with its panels and
// capacity set, run on the sweep's workers (barrido.h), so a case gives the
// same record, with the same random streams, as in a sweep or alone.
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "scenario/escenario.h"
#include "study/barrido.h"
#include "study/dimensionado.h"
#include "study/resultado.h"

namespace albor {

inline constexpr const char* NombreArchivoDimensionado = "dimensionado.csv";

enum class TObjetivoDimensionado {
  Tamano,  // the smallest case that meets the criterion, as the sweep picks it
  Costo    // the one of lowest life-cycle cost (CostoCicloDeVida)
};

struct TOpcionesDimensionadoEstudio {
  std::filesystem::path CarpetaDatos;  // the site data files
  unsigned Hilos = 0;                  // 0: one per core
  TObjetivoDimensionado Objetivo = TObjetivoDimensionado::Tamano;
  // The one stop flag, read by every running case once per simulated hour;
  // without one the search keeps a flag of its own.
  std::atomic<bool>* Parada = nullptr;
  // Cases evaluated so far, after each case, one call at a time.
  std::function<void(std::size_t hechos)> Progreso;
};

struct TDimensionadoEstudio {
  TResultadoDimensionado Busqueda;
  // One per evaluated case, in Busqueda.Evaluados' order: its record (empty
  // for a failed case) and its failure reason (empty for a case that ran).
  std::vector<TResultadoEstudio> Resultados;
  std::vector<std::string> Errores;
  unsigned Hilos = 0;
  // The table of the evaluated cases, as dimensionado.csv holds it.
  TTablaBarrido Tabla() const;
};

// The search over NPaneles × Capacidad of `base` (its other fields as they
// are). Range errors: the plan's (barrido.h, the grid as a two-variable
// sweep), or the cost objective for a scenario without prices. A failed case
// counts as not meeting the criterion and is kept with its reason.
TDimensionadoEstudio EjecutarDimensionado(const Escenario& base, const TVariableBarrido& paneles,
                                          const TVariableBarrido& capacidades,
                                          const TOpcionesDimensionadoEstudio& opciones);

}  // namespace albor
