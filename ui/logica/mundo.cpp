#include "ui/logica/mundo.h"

#include <charconv>
#include <cmath>

#include "numeric/errores.h"
#include "numeric/formatos.h"

namespace albor {
namespace {

// A number at the front of `t`, blanks before it skipped; `t` moves past it.
bool TomarNumero(std::string_view& t, double& valor) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  const auto [fin, ec] = std::from_chars(t.data(), t.data() + t.size(), valor);
  if (ec != std::errc()) return false;
  t.remove_prefix(static_cast<std::size_t>(fin - t.data()));
  return true;
}

std::string Grados(double valor, int decimales) {
  // A value that rounds to zero is written without its sign.
  const double v = std::abs(valor);
  return FormatoF(v, 3, decimales) + "º";
}

}  // namespace

ContornoMundo LeerContornoMundo(std::string_view texto) {
  ContornoMundo contorno;
  int linea = 0;
  while (!texto.empty()) {
    const std::size_t salto = texto.find('\n');
    std::string_view fila = texto.substr(0, salto);
    texto.remove_prefix(salto == std::string_view::npos ? texto.size() : salto + 1);
    ++linea;
    if (!fila.empty() && fila.back() == '\r') fila.remove_suffix(1);
    if (fila.empty() || fila.front() == '#') continue;
    if (fila.front() == '>') {
      contorno.Anillos.emplace_back();
      continue;
    }
    PuntoMundo p;
    std::string_view resto = fila;
    if (!TomarNumero(resto, p.Longitud) || !TomarNumero(resto, p.Latitud) ||
        resto.find_first_not_of(" \t") != std::string_view::npos) {
      throw ErrorAlbor("Contorno del mundo: la línea " + std::to_string(linea) +
                           " no es una longitud y una latitud",
                       ClaseDeError::EntradaSalida);
    }
    if (contorno.Anillos.empty()) contorno.Anillos.emplace_back();
    contorno.Anillos.back().push_back(p);
  }
  return contorno;
}

PixelReal MundoAPixel(double latitud, double longitud, double ancho, double alto) {
  return {(longitud + 180) / 360 * ancho, (90 - latitud) / 180 * alto};
}

PuntoMundo PixelAMundo(double x, double y, double ancho, double alto) {
  return {x / ancho * 360 - 180, 90 - y / alto * 180};
}

bool EnElMapaDeUruguay(double latitudSur, double longitudOeste, int ancho, int alto) {
  const PixelReal p = GeoAPixelReal(latitudSur, longitudOeste);
  return p.x >= 0 && p.y >= 0 && p.x < ancho && p.y < alto;
}

std::string TextoCoordenadas(double latitud, double longitud, int decimales) {
  return Grados(latitud, decimales) + (latitud < 0 ? " S, " : " N, ") +
         Grados(longitud, decimales) + (longitud < 0 ? " O" : " E");
}

std::string TextoCoordenadasEnPalabras(double latitud, double longitud, int decimales) {
  return Grados(latitud, decimales) + (latitud < 0 ? " sur, " : " norte, ") +
         Grados(longitud, decimales) + (longitud < 0 ? " oeste" : " este");
}

}  // namespace albor
