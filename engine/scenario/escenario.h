// The scenario: everything the user describes about one stand-alone PV
// installation — site, load, panels, battery bank and how the study runs.
//
// A plain value: the desktop program holds one, each study reads the copy it
// is given, so several scenarios can live side by side. No field is checked
// here; the dialogs and the file reader deliver the values as they are.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "numeric/errores.h"

namespace albor {

// N doubles indexed Primero .. Primero + N - 1, as the scenario's tables are
// numbered (hours 0..23, months 0..11, monthly tilts 1..12). An index outside
// that range is a range error, never a read out of bounds.
template <int Primero, std::size_t N>
class TTablaR {
 public:
  static constexpr int primero = Primero;
  static constexpr int ultimo = Primero + static_cast<int>(N) - 1;

  double& operator[](int i) { return valores_[Posicion(i)]; }
  const double& operator[](int i) const { return valores_[Posicion(i)]; }
  static constexpr std::size_t size() noexcept { return N; }
  auto begin() noexcept { return valores_.begin(); }
  auto end() noexcept { return valores_.end(); }
  auto begin() const noexcept { return valores_.begin(); }
  auto end() const noexcept { return valores_.end(); }
  void fill(double x) noexcept { valores_.fill(x); }

  bool operator==(const TTablaR&) const = default;

 private:
  static std::size_t Posicion(int i) {
    if (i < primero || i > ultimo) {
      throw ErrorAlbor("Escenario: índice " + std::to_string(i) + " fuera de rango " +
                           std::to_string(primero) + ".." + std::to_string(ultimo),
                       ClaseDeError::Rango);
    }
    return static_cast<std::size_t>(i - primero);
  }

  std::array<double, N> valores_{};
};

class Escenario {
 public:
  // A new scenario holds the defaults.
  Escenario() { Nuevo(); }

  // Sets every field to its default, as the table of fields gives it
  // (scenario/campos.h); every monthly tilt takes the default `Angulo`.
  void Nuevo();

  // Number of synthetic years of the study [years]. Stored with the scenario;
  // a study copies it into the run variable of the kernel.
  int32_t AniosASimular() const noexcept { return aniosASimular_; }
  void FijarAniosASimular(int32_t n) noexcept { aniosASimular_ = n; }

  // Derived values, recomputed on every call.
  // Sum of the 24 hours of the load curve, hour 0 first [Wh].
  double EnergiaDiaria() const;
  // The same sum as the load dialog forms it: hour h and hour h + 12 for
  // h = 0..11 added in turn to an accumulator starting at 0 [Wh].
  double EnergiaDiariaPorPares() const;
  // FactoresEstacionales[mes] times the daily energy, mes 0..11 [Wh].
  double EnergiaMediaDiariaDelMes(int mes) const;
  // Daily energy times the mean of the 12 seasonal factors [Wh/día].
  double ConsumoMedioDiario() const;
  // Smallest and largest monthly tilt, January first [º].
  double AnguloMensualMinimo() const;
  double AnguloMensualMaximo() const;

  bool operator==(const Escenario&) const = default;

  double Latitud;                       // [º], positive towards the south
  double Longitud;                      // [º], positive towards the west
  TTablaR<0, 24> CurvaDeCarga;          // [W] during each clock hour
  TTablaR<0, 12> FactoresEstacionales;  // [p.u.], January = 0
  double Capacidad;                     // [Ah] at the 20-hour rate
  double CoeficienteTermico;            // [1/ºC], a factor on the capacity
  double TemperaturaNominal;            // [ºC]
  double ImaxDescarga;                  // [A]
  double ImaxRecarga;                   // [A]
  double Tension;                       // [V]
  double ProfundidadPermitida;          // [p.u.] of the capacity
  double RendimientoCarga;              // [p.u.]
  double VidaUtil_Profundidad1;         // [p.u.]
  double VidaUtil_Ciclos1;              // [cycles]
  double VidaUtil_Profundidad2;         // [p.u.]
  double VidaUtil_Ciclos2;              // [cycles]
  int32_t NPaneles;
  double PotenciaPicoPorPanel;      // [W]
  double Angulo;                    // [º] from the horizontal
  int32_t UnAnguloPorMes;           // nonzero: the tilts of AngulosMensuales
  TTablaR<1, 12> AngulosMensuales;  // [º], January = 1
  int32_t DiasDeDeficitPermitidos;  // [days per year]
  bool UsarModeloCEGH;              // false: the noisy seasonal sun source
  bool SolMedido;                   // a site folder's measured years replayed

  // What the system costs; with every price 0 the study tells no costs.
  double PrecioPanel;            // [$/panel]
  double PrecioBateriaKWh;       // [$/kWh] of the bank's nominal energy
  double CostoFijo;              // [$] controller, wiring, installation
  double CostoAnual;             // [$/año] operation and maintenance
  int32_t VidaDelProyecto;       // [años]
  double TasaDeDescuento;        // [%/año]
  double CostoEnergiaNoServida;  // [$/kWh]

  // The system as installers describe it; every default leaves the study
  // as it was before these fields existed.
  double VidaCalendario;          // [años] float life at 25 ºC; 0: none
  double PerdidasSistema;         // [%] of the array's capped hourly energy
  int32_t Regulador;              // 0: none, 1: MPPT, 2: PWM
  double RendimientoMPPT;         // [p.u.]
  double TensionMaximaPotencia;   // [V] the array's maximum-power voltage
  double TensionDeCargaRelativa;  // [p.u.] of the bank's nominal voltage
  double FraccionCA;              // [p.u.] of each hour's load drawn in AC
  double PotenciaInversor;        // [W] rated AC output; 0: no inverter
  double ConsumoVacioInversor;    // [W] drawn at no load while on
  double RendimientoInversor50;   // [p.u.] at half the rated power
  double RendimientoInversor100;  // [p.u.] at the rated power
  bool InversorSiempreEncendido;  // false: on only in hours with AC load
  int32_t QuimicaBateria;         // the preset the bank's values came from; 0: none
  std::string Cliente;
  std::string Lugar;

 private:
  int32_t aniosASimular_;
};

}  // namespace albor
