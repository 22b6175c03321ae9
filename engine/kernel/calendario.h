// The calendar clock, its nine dispatchers and the small helpers the whole
// system shares (month names, minimum and maximum of twelve, fatal errors).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "kernel/listas.h"

namespace albor {

class TSerVivo;

// Simulated time. Beings read these fields directly in their handlers.
struct TReloj {
  int32_t Anio = 0;
  uint8_t Estacion = 0;  // 0 March-May, 1 June-August, 2 September-November, 3 December-February
  uint8_t Mes = 0;       // 0 = January
  uint16_t DiaDelAnio = 1;
  uint8_t DiaDelMes = 1;
  uint8_t DiaDeLaSemana = 0;  // 0 falls on Sundays
  uint8_t Semana = 1;         // cycles 1..4 regardless of months
  uint8_t Hora = 0;
  uint8_t Minuto = 0;  // the hourly step never changes it
  // Set at the step that leaves hour 6, cleared at the step that leaves hour
  // 18; the clock's reset leaves it alone.
  bool EsDeDia = false;
  std::array<uint8_t, 12> DiasDelMes{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  uint8_t DiasMesActual = 31;
  // Month (0-based) in which season 0, 1, 2, 3 begins.
  static constexpr std::array<uint8_t, 4> MesesCambioEstacion{2, 5, 8, 11};
};

// The nine calendar boundaries, in the order beings subscribe to them and
// the dispatchers are created, emptied and freed.
enum class Periodo : uint8_t {
  CadaSegundo,
  CadaMinuto,
  CadaHora,
  CadaDia,
  CadaSemana,
  CadaMes,
  CambioEstacion,
  CadaAnio,
  CambioHorario,
};
inline constexpr int NPeriodos = 9;

// A task: a procedure a dispatcher runs after calling its beings.
class TProcTarea : public TCosa {
 public:
  explicit TProcTarea(std::function<void()> proc) : proc(std::move(proc)) {}
  void Ejecutar() const { proc(); }

  std::function<void()> proc;
};

// Holds the beings that want to hear of one calendar boundary (not owned)
// and the tasks to run when it is crossed (owned).
class TDespachador {
 public:
  TDespachador() = default;
  TDespachador(const TDespachador&) = delete;
  TDespachador& operator=(const TDespachador&) = delete;
  virtual ~TDespachador() = default;

  // Fires the dispatcher. The plain dispatcher has no handler to call.
  virtual void run();
  void Limpiar();

  void Suscribir(TSerVivo& ser) { seres.Agregar(ser); }
  void Desuscribir(TSerVivo& ser);
  void AgregarTarea(std::function<void()> proc);
  // Tasks run newest first.
  void EjecutarTareas();

  TListaRef<TSerVivo> seres;
  TLista<TProcTarea> tareas;
};

bool EsBisiesto(int64_t anio);

// Sets texto to the Spanish name of month m (0..11); any other m leaves it.
void NombreDelMes(int m, std::string& texto);
double MinimoDe12(const std::array<double, 12>& a);
double MaximoDe12(const std::array<double, 12>& a);
// Raises "ERROR: " + texto.
[[noreturn]] void ErrorFatal(const std::string& texto);

}  // namespace albor
