// The calendar clock, its nine dispatchers and the small helpers the whole
// system shares (month names, minimum and maximum of twelve, fatal errors).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "kernel/listas.h"

namespace albor {

class Nucleo;
class TSerVivo;

// The kernel's two hourly procedures as values a hook can hold: the clock
// step (Nucleo::AvanzarHora) and the clearing (Nucleo::DespachoHorario).
struct TPasoHorario {
  Nucleo* nucleo;
};
struct TDespachoHorario {
  Nucleo* nucleo;
};

// A procedure without arguments: any callable, or one of the kernel's two
// hourly procedures, which it calls directly. Both run every simulated hour,
// so they skip the indirect hop of a std::function. Empty is unset; calling
// an empty one raises std::bad_function_call.
class TProcedimiento {
 public:
  TProcedimiento() = default;
  TProcedimiento(std::nullptr_t) noexcept {}
  TProcedimiento(TPasoHorario paso) : nucleo_(paso.nucleo), propio_(Propio::Paso) {}
  TProcedimiento(TDespachoHorario despacho) : nucleo_(despacho.nucleo), propio_(Propio::Despacho) {}
  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, TProcedimiento> && std::is_invocable_v<F&>)
      TProcedimiento(F&& proc)
      : proc_(std::forward<F>(proc)) {}

  explicit operator bool() const noexcept {
    return propio_ != Propio::Ninguno || static_cast<bool>(proc_);
  }
  // Defined in nucleo.h, where Nucleo is complete.
  inline void operator()() const;

 private:
  enum class Propio : uint8_t { Ninguno, Paso, Despacho };
  std::function<void()> proc_;
  Nucleo* nucleo_ = nullptr;
  Propio propio_ = Propio::Ninguno;
};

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
  explicit TProcTarea(TProcedimiento proc) : proc(std::move(proc)) {}
  void Ejecutar() const;

  TProcedimiento proc;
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
  void AgregarTarea(TProcedimiento proc);
  // Tasks run newest first.
  void EjecutarTareas();

  TListaRef<TSerVivo> seres;
  TLista<TProcTarea> tareas;
};

// The Gregorian rule, for the years 0..2147483647 the clock can hold.
bool EsBisiesto(int64_t anio);

// Sets texto to the Spanish name of month m (0..11); any other m leaves it.
void NombreDelMes(int m, std::string& texto);
double MinimoDe12(const std::array<double, 12>& a);
double MaximoDe12(const std::array<double, 12>& a);
// Raises "ERROR: " + texto.
[[noreturn]] void ErrorFatal(const std::string& texto);

}  // namespace albor
