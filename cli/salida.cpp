#include "cli/salida.h"

#include <charconv>
#include <cmath>

namespace albor::cli {

namespace {

std::string Numero(double x) {
  if (!std::isfinite(x)) return "null";
  char texto[32];
  const auto fin = std::to_chars(texto, texto + sizeof texto, x).ptr;  // shortest round trip
  return std::string(texto, fin);
}

std::string Cadena(const std::string& s) {
  std::string salida = "\"";
  for (const char c : s) {
    switch (c) {
      case '"': salida += "\\\""; break;
      case '\\': salida += "\\\\"; break;
      case '\n': salida += "\\n"; break;
      case '\r': salida += "\\r"; break;
      case '\t': salida += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", c);
          salida += escape;
        } else {
          salida += c;
        }
    }
  }
  return salida + "\"";
}

}  // namespace

std::string TextoResultados(const TResultadosEstudio& r) {
  return "Días de Déficit esperados: " + r.eDDDEsperados + "\n" +
         "Días de déficit con probabilidad 90% de no ser excedidos: " + r.eDDDpne90 + "\n" +
         "Días de exceso esperados: " + r.eDDEEsperados + "\n" +
         "Días de exceso con probabilidad 90% de ser excedidos: " + r.eDDEpe90 + "\n" +
         "Años de vida esperados de la batería: " + r.eBatDeg_med + "\n" +
         r.lblEnergiaDelDiaMedio + "\n";
}

std::string TextoJson(const TResultadosEstudio& r) {
  std::string s = "{\n";
  const auto campo = [&s](const char* nombre, const std::string& valor, bool ultimo = false) {
    s += "  ";
    s += Cadena(nombre);
    s += ": ";
    s += valor;
    s += ultimo ? "\n" : ",\n";
  };
  campo("DiasDeficitEsperados", Numero(r.DiasDeficitEsperados));
  campo("DiasDeficitNoExcedidos90", Numero(r.DiasDeficitNoExcedidos90));
  campo("DiasExcesoEsperados", Numero(r.DiasExcesoEsperados));
  campo("DiasExcesoExcedidos90", Numero(r.DiasExcesoExcedidos90));
  campo("AniosVidaBateria", Numero(r.AniosVidaBateria));
  campo("EnergiaDelDiaMedio", Numero(r.EnergiaDelDiaMedio));
  std::string textos = "{\n";
  const auto texto = [&textos](const char* nombre, const std::string& valor, bool ultimo = false) {
    textos += "    " + Cadena(nombre) + ": " + Cadena(valor) + (ultimo ? "\n" : ",\n");
  };
  texto("eDDDEsperados", r.eDDDEsperados);
  texto("eDDDpne90", r.eDDDpne90);
  texto("eDDEEsperados", r.eDDEEsperados);
  texto("eDDEpe90", r.eDDEpe90);
  texto("eBatDeg_med", r.eBatDeg_med);
  texto("lblEnergiaDelDiaMedio", r.lblEnergiaDelDiaMedio, true);
  textos += "  }";
  campo("textos", textos, true);
  return s + "}\n";
}

}  // namespace albor::cli
