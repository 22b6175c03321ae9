#include "presentacion/informecliente.h"

#include <cstdio>

#include "numeric/formatos.h"
#include "presentacion/textosresultado.h"

namespace albor {

const char* const AvisoVidaSoloPorCiclos =
    "Vida de la batería sólo por ciclos: no se indicó su vida de calendario (en flotación), que "
    "también la acorta; la vida real puede ser menor que la calculada.";

namespace {

std::string F(double x, int decimales) { return FormatoFijo(x, 6, decimales); }

// Bytes of the UTF-8 character that starts with `c`; 1 for a stray byte.
std::size_t LargoDelCaracter(unsigned char c) {
  if (c >= 0xF0) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC0) return 2;
  return 1;
}

}  // namespace

std::string NombreDelInformeParaCliente(std::string_view cliente, int anio, int mes, int dia) {
  constexpr std::size_t kLargoMaximo = 80;  // [bytes] of the name's client part
  std::string limpio;
  bool blanco = false;
  for (std::size_t i = 0; i < cliente.size();) {
    const auto c = static_cast<unsigned char>(cliente[i]);
    const std::size_t largo = std::min(LargoDelCaracter(c), cliente.size() - i);
    // Separators and the characters some systems refuse all read as a
    // blank, so "Pérez/Gómez" stays two words.
    const bool prohibido =
        largo == 1 && (c < 0x20 || c == 0x7F || std::string_view("/\\:*?\"<>|").find(
                                                    static_cast<char>(c)) != std::string_view::npos);
    if (prohibido || c == ' ') {
      blanco = !limpio.empty();
      i += largo;
      continue;
    }
    if (limpio.size() + (blanco ? 1 : 0) + largo > kLargoMaximo) break;
    if (blanco) limpio += ' ';
    blanco = false;
    limpio.append(cliente.substr(i, largo));
    i += largo;
  }
  // A trailing dot is dropped by some systems, a leading one hides the file.
  while (!limpio.empty() && (limpio.back() == '.' || limpio.back() == ' ')) limpio.pop_back();
  while (!limpio.empty() && (limpio.front() == '.' || limpio.front() == ' ')) limpio.erase(0, 1);
  char fecha[16];
  std::snprintf(fecha, sizeof fecha, "%04d-%02d-%02d", anio, mes, dia);
  return "Informe " + (limpio.empty() ? std::string() : limpio + " ") + fecha + ".pdf";
}

std::string VeredictoParaElCliente(const TResultadoEstudio& r) {
  const std::string permitidos =
      std::to_string(r.DiasDeDeficitPermitidos) +
      (r.DiasDeDeficitPermitidos == 1 ? " día de consumo" : " días de consumo");
  std::string t = r.Cumple ? "El sistema cumple lo pedido: en 9 de cada 10 años la energía que "
                             "falta no pasa de " + permitidos + " por año."
                           : "El sistema no cumple lo pedido: en más de 1 de cada 10 años la "
                             "energía que falta pasa de " + permitidos + " por año.";
  t += " Días con algún corte: " + F(r.DiasConCorteEsperados, 1) +
       " por año en promedio, y no más de " + F(r.DiasConCorteNoExcedidos90, 1) +
       " en 9 de cada 10 años.";
  return t;
}

std::vector<std::string> SupuestosParaElCliente(const Escenario& e, const TEquiposDelSistema& q,
                                                const TResultadoEstudio& r,
                                                const TOrigenDelSol* sol) {
  std::vector<std::string> s;
  if (sol != nullptr) {
    s.push_back("Radiación solar: modelo " + sol->Modelo + ", con " + sol->Datos + ".");
  }
  if (const std::string aviso = TextoAvisoUbicacion(r); !aviso.empty()) s.push_back(aviso);
  if (e.VidaCalendario > 0) {
    s.push_back("Vida de la batería: desgaste por ciclos más una vida de calendario de " +
                F(e.VidaCalendario, 1) + " años en flotación, sumados por la regla de Miner.");
  } else {
    s.push_back(AvisoVidaSoloPorCiclos);
  }
  s.push_back("Corriente de cortocircuito de los paneles estimada en " +
              F(q.CorrienteCortocircuito, 1) + " A: 1.08 veces la potencia pico dividida por " +
              (q.TensionEstimada ? "la tensión de máxima potencia típica de paneles para un banco "
                                   "de " + F(e.Tension, 1) + " V (" +
                                       F(q.TensionMaximaPotencia, 1) + " V)"
                                 : "la tensión de máxima potencia de los paneles (" +
                                       F(q.TensionMaximaPotencia, 1) + " V)") +
              "; confírmela con la hoja de datos del panel elegido.");
  if (q.PicoCA > 0) {
    if (!q.PicoDeAparatos) {
      s.push_back("El pico de la carga en alterna se tomó de la curva horaria (la potencia media "
                  "de la hora más cargada): arranques de motores y aparatos encendidos a la vez "
                  "pueden pedir más.");
    }
    if (e.PotenciaInversor <= 0) {
      s.push_back("Hay carga en alterna y no se indicó inversor: hace falta uno de al menos " +
                  F(q.PotenciaMinimaInversor, 0) + " W.");
    } else if (!q.InversorAlcanza) {
      s.push_back("El inversor de " + F(e.PotenciaInversor, 0) +
                  " W no alcanza: la carga en alterna pide al menos " +
                  F(q.PotenciaMinimaInversor, 0) + " W.");
    }
  }
  if (e.Regulador == 0) {
    s.push_back("No se indicó el tipo de regulador de carga: el estudio supone que toda la energía "
                "de los paneles llega a la batería sin pérdidas de conversión.");
  }
  if (e.PerdidasSistema <= 0) {
    s.push_back("No se indicaron pérdidas del sistema (cableado, suciedad, desajuste entre "
                "paneles): las cifras pueden ser algo optimistas.");
  }
  s.push_back("Los resultados salen de simular " + std::to_string(r.AniosCompletos) +
              " años hora a hora; son estimaciones, no garantías.");
  return s;
}

}  // namespace albor
