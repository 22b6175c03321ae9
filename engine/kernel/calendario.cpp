#include "kernel/calendario.h"

#include <limits>
#include <string>

#include "kernel/nucleo.h"
#include "kernel/seres.h"

namespace albor {

void TDespachador::run() { throw ErrorAlbor("TDespachador.run Alcanzado...!!!"); }

void TDespachador::Limpiar() {
  seres.Limpiar();
  // The tasks pass back to this call and are freed with it.
  (void)tareas.Limpiar();
}

void TDespachador::Desuscribir(TSerVivo& ser) {
  auto* p = seres.Buscar(&ser);
  if (p != nullptr) seres.Extraer(p);
}

void TProcTarea::Ejecutar() const { proc(); }

void TDespachador::AgregarTarea(TProcedimiento proc) {
  tareas.Agregar(std::make_unique<TProcTarea>(std::move(proc)));
}

void TDespachador::EjecutarTareas() {
  auto* p = tareas.primero();
  while (p != nullptr) {
    const TProcTarea* const tarea = p->cosa;
    p = p->enlace;
    tarea->Ejecutar();
  }
}

bool EsBisiesto(int64_t anio) {
  // Any year the clock can hold: the longest study ends past 100 000 AD.
  if (anio < 0 || anio > std::numeric_limits<decltype(TReloj::Anio)>::max()) {
    throw ErrorAlbor("EsBisiesto: año " + std::to_string(anio) + " fuera de rango 0..2147483647",
                     ClaseDeError::Rango);
  }
  return anio % 4 == 0 && (anio % 100 != 0 || anio % 400 == 0);
}

void NombreDelMes(int m, std::string& texto) {
  static const char* const nombres[12] = {"Enero",     "Febrero", "Marzo",     "Abril",
                                          "Mayo",      "Junio",   "Julio",     "Agosto",
                                          "Setiembre", "Octubre", "Noviembre", "Diciembre"};
  if (m >= 0 && m < 12) texto = nombres[m];
}

double MinimoDe12(const std::array<double, 12>& a) {
  double resultado = a[0];
  for (std::size_t i = 1; i < 12; ++i) {
    if (a[i] < resultado) resultado = a[i];
  }
  return resultado;
}

double MaximoDe12(const std::array<double, 12>& a) {
  double resultado = a[0];
  for (std::size_t i = 1; i < 12; ++i) {
    if (a[i] > resultado) resultado = a[i];
  }
  return resultado;
}

void ErrorFatal(const std::string& texto) { throw ErrorAlbor("ERROR: " + texto); }

void Nucleo::CrearDespachadores() {
  despachadores_[static_cast<std::size_t>(Periodo::CadaSegundo)] =
      std::make_unique<TDespachador_CadaSegundo>();
  despachadores_[static_cast<std::size_t>(Periodo::CadaMinuto)] =
      std::make_unique<TDespachador_CadaMinuto>();
  despachadores_[static_cast<std::size_t>(Periodo::CadaHora)] =
      std::make_unique<TDespachador_CadaHora>();
  despachadores_[static_cast<std::size_t>(Periodo::CadaDia)] =
      std::make_unique<TDespachador_CadaDia>();
  despachadores_[static_cast<std::size_t>(Periodo::CadaSemana)] =
      std::make_unique<TDespachador_CadaSemana>();
  despachadores_[static_cast<std::size_t>(Periodo::CadaMes)] =
      std::make_unique<TDespachador_CadaMes>();
  despachadores_[static_cast<std::size_t>(Periodo::CambioEstacion)] =
      std::make_unique<TDespachador_CambioEstacion>();
  despachadores_[static_cast<std::size_t>(Periodo::CadaAnio)] =
      std::make_unique<TDespachador_CadaAnio>();
  despachadores_[static_cast<std::size_t>(Periodo::CambioHorario)] =
      std::make_unique<TDespachador_CambioHorario>();
}

void Nucleo::ReiniciarReloj() {
  // One hour before the first simulated hour: the first step crosses into
  // 1992-01-01 00:00 and fires the day, month and year dispatchers.
  reloj.Anio = 1991;
  reloj.Estacion = 3;
  reloj.Mes = 11;
  reloj.DiaDelAnio = 365;
  reloj.DiaDelMes = 31;
  reloj.DiaDeLaSemana = 2;
  reloj.Semana = 4;
  reloj.Hora = 23;
  reloj.Minuto = 0;
  reloj.DiasDelMes[1] = EsBisiesto(reloj.Anio) ? 29 : 28;
  reloj.DiasMesActual = reloj.DiasDelMes[11];
  for (auto& despachador : despachadores_) {
    if (despachador) despachador->Limpiar();
  }
}

void Nucleo::LiberarDespachadores() {
  for (auto& despachador : despachadores_) despachador.reset();
}

void Nucleo::AvanzarHora() {
  // The day/night test looks at the hour being left.
  if (reloj.Hora == 6) {
    reloj.EsDeDia = true;
    Disparar(Periodo::CambioHorario);
  } else if (reloj.Hora == 18) {
    reloj.EsDeDia = false;
    Disparar(Periodo::CambioHorario);
  }
  if (reloj.Hora == 23) {
    reloj.Hora = 0;
    AvanzarDia();
  } else {
    ++reloj.Hora;
  }
  Disparar(Periodo::CadaHora);
}

void Nucleo::AvanzarDia() {
  ++reloj.DiaDelAnio;
  if (reloj.DiaDeLaSemana == 6) {
    reloj.DiaDeLaSemana = 0;
    AvanzarSemana();
  } else {
    ++reloj.DiaDeLaSemana;
  }
  if (reloj.DiaDelMes == reloj.DiasMesActual) {
    reloj.DiaDelMes = 1;
    AvanzarMes();
  } else {
    ++reloj.DiaDelMes;
  }
  Disparar(Periodo::CadaDia);
}

void Nucleo::AvanzarSemana() {
  reloj.Semana = reloj.Semana == 4 ? 1 : reloj.Semana + 1;
  Disparar(Periodo::CadaSemana);
}

void Nucleo::AvanzarMes() {
  if (reloj.Mes == 11) {
    reloj.Mes = 0;
    AvanzarAnio();
  } else {
    ++reloj.Mes;
  }
  reloj.DiasMesActual = reloj.DiasDelMes[reloj.Mes];
  if (TReloj::MesesCambioEstacion[(reloj.Estacion + 1) % 4] == reloj.Mes) AvanzarEstacion();
  Disparar(Periodo::CadaMes);
}

void Nucleo::AvanzarEstacion() {
  reloj.Estacion = (reloj.Estacion + 1) % 4;
  Disparar(Periodo::CambioEstacion);
}

void Nucleo::AvanzarAnio() {
  if (reloj.Anio == std::numeric_limits<decltype(reloj.Anio)>::max()) {
    throw ErrorAlbor(
        "AvanzarAnio: el año " + std::to_string(reloj.Anio) + " es el último del reloj",
        ClaseDeError::Desborde);
  }
  ++reloj.Anio;
  reloj.DiaDelAnio = 1;
  reloj.DiasDelMes[1] = EsBisiesto(reloj.Anio) ? 29 : 28;
  Disparar(Periodo::CadaAnio);
}

}  // namespace albor
