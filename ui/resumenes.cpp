#include "ui/resumenes.h"

#include "numeric/formatos.h"

namespace albor {
namespace {

// Six significant digits at most, as every real of the windows.
std::string F(double x, int decimales) { return FormatoFijo(x, 6, decimales); }

}  // namespace

std::string TextoUbicacion(const Escenario& e) {
  return "Latitud [º]: " + F(e.Latitud, 1) + ", Longitud [º]: " + F(e.Longitud, 1);
}

std::string TextoCarga(const Escenario& e) {
  return "Consumo medio diario [Wh/día]: " + F(e.ConsumoMedioDiario(), 2);
}

std::string TextoPaneles(const Escenario& e) {
  // No blank between the peak power and "Wpico".
  std::string texto = "Paneles: " + std::to_string(e.NPaneles) + " x " +
                      F(e.PotenciaPicoPorPanel, 1) + "Wpico, angulo [º]";
  if (e.UnAnguloPorMes == 0) return texto + ": " + F(e.Angulo, 1);
  return texto + " Mín: " + F(e.AnguloMensualMinimo(), 1) +
         " Máximo: " + F(e.AnguloMensualMaximo(), 1);
}

std::string TextoBaterias(const Escenario& e) {
  return "Cap.[Ah]: " + F(e.Capacidad, 1) + " [V]: " + F(e.Tension, 1) +
         " PPCB[p.u.]: " + F(e.ProfundidadPermitida, 3);
}

std::string TextoSistema(const Escenario& e) {
  std::string texto = "Regulador: ";
  switch (e.Regulador) {
    case 1: texto += "MPPT, " + F(e.RendimientoMPPT, 3); break;
    case 2: texto += "PWM, paneles de " + F(e.TensionMaximaPotencia, 2) + " V"; break;
    default: texto += "ninguno"; break;
  }
  texto += "; inversor: ";
  if (e.PotenciaInversor == 0) {
    texto += "ninguno";
  } else {
    texto += F(e.PotenciaInversor, 1) + " W, CA " + F(e.FraccionCA, 3) +
             (e.InversorSiempreEncendido ? ", todo el día" : ", con carga");
  }
  return texto + "; pérdidas [%]: " + F(e.PerdidasSistema, 2);
}

std::string TextoSimulacion(const Escenario& e) {
  return "Años a simular: " + std::to_string(e.AniosASimular()) +
         ", Días Permitidos de Déficit: " + std::to_string(e.DiasDeDeficitPermitidos) + ",\r" +
         "Usar Modelo CEGH Solar: " + (e.UsarModeloCEGH ? "Sí" : "No");
}

}  // namespace albor
