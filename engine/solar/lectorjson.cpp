#include "solar/lectorjson.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "numeric/errores.h"

namespace albor {

const NodoJson* NodoJson::Miembro(std::string_view nombre) const {
  if (Clase != Tipo::Objeto) return nullptr;
  for (std::size_t i = 0; i < Claves.size(); ++i) {
    if (Claves[i] == nombre) return &Elementos[i];
  }
  return nullptr;
}

LectorJson::LectorJson(std::string_view texto, const std::string& archivo)
    : t_(texto), archivo_(archivo) {
  for (std::size_t k = 0; k < t_.size(); ++k) {
    if (t_[k] == '\n') iniciosDeLinea_.push_back(k + 1);
  }
}

NodoJson LectorJson::Documento() {
  NodoJson raiz = Valor(0);
  Blancos();
  if (i_ != t_.size()) Falla("sobra texto después del documento");
  return raiz;
}

PosicionEnTexto LectorJson::PosicionDe(std::size_t posicion) const {
  // The lines that start at or before the position.
  const auto siguiente = std::upper_bound(iniciosDeLinea_.begin(), iniciosDeLinea_.end(), posicion);
  const std::size_t inicioDeLinea = *(siguiente - 1);
  return {static_cast<int>(siguiente - iniciosDeLinea_.begin()),
          static_cast<int>(posicion - inicioDeLinea) + 1};
}

std::string LectorJson::LugarDe(std::size_t posicion) const {
  const PosicionEnTexto p = PosicionDe(posicion);
  return archivo_ + ", línea " + std::to_string(p.Linea) + ", columna " +
         std::to_string(p.Columna) + ": ";
}

void LectorJson::Falla(const std::string& que) const {
  throw ErrorAlbor(LugarDe(i_) + "JSON no válido: " + que);
}

void LectorJson::Blancos() {
  while (i_ < t_.size() && (t_[i_] == ' ' || t_[i_] == '\n' || t_[i_] == '\r' || t_[i_] == '\t'))
    ++i_;
}

bool LectorJson::Sigue(std::string_view palabra) {
  if (t_.substr(i_, palabra.size()) != palabra) return false;
  i_ += palabra.size();
  return true;
}

std::string LectorJson::Cadena() {
  ++i_;  // the opening quote
  std::string s;
  while (i_ < t_.size() && t_[i_] != '"') {
    if (t_[i_] == '\\') {
      ++i_;
      if (i_ >= t_.size()) break;
      const char e = t_[i_];
      if (e == 'u') {
        // PVGIS writes ASCII and the site folder writes its text as UTF-8
        // unescaped; an escaped code point is kept as its escape.
        s += "\\u";
      } else {
        s += e == 'n'   ? '\n'
             : e == 't' ? '\t'
             : e == 'r' ? '\r'
             : e == 'b' ? '\b'
             : e == 'f' ? '\f'
                        : e;
      }
    } else {
      s += t_[i_];
    }
    ++i_;
  }
  if (i_ >= t_.size()) Falla("texto sin cerrar");
  ++i_;
  return s;
}
NodoJson LectorJson::Valor(int profundidad) {
  if (profundidad > ProfundidadMaxima) Falla("demasiados niveles anidados");
  Blancos();
  NodoJson n;
  n.Posicion = i_;
  if (i_ >= t_.size()) Falla("se esperaba un valor");
  const char c = t_[i_];
  if (c == '{') {
    n.Clase = NodoJson::Tipo::Objeto;
    ++i_;
    Blancos();
    if (i_ < t_.size() && t_[i_] == '}') {
      ++i_;
      return n;
    }
    while (true) {
      Blancos();
      if (i_ >= t_.size() || t_[i_] != '"') Falla("se esperaba el nombre de un miembro");
      std::string clave = Cadena();
      Blancos();
      if (i_ >= t_.size() || t_[i_] != ':') Falla("se esperaba «:»");
      ++i_;
      NodoJson valor = Valor(profundidad + 1);
      n.Claves.push_back(std::move(clave));
      n.Elementos.push_back(std::move(valor));
      Blancos();
      if (i_ < t_.size() && t_[i_] == ',') {
        ++i_;
        continue;
      }
      if (i_ < t_.size() && t_[i_] == '}') {
        ++i_;
        return n;
      }
      Falla("se esperaba «,» o «}»");
    }
  }
  if (c == '[') {
    n.Clase = NodoJson::Tipo::Lista;
    ++i_;
    Blancos();
    if (i_ < t_.size() && t_[i_] == ']') {
      ++i_;
      return n;
    }
    while (true) {
      n.Elementos.push_back(Valor(profundidad + 1));
      Blancos();
      if (i_ < t_.size() && t_[i_] == ',') {
        ++i_;
        continue;
      }
      if (i_ < t_.size() && t_[i_] == ']') {
        ++i_;
        return n;
      }
      Falla("se esperaba «,» o «]»");
    }
  }
  if (c == '"') {
    n.Clase = NodoJson::Tipo::Texto;
    n.Texto = Cadena();
    return n;
  }
  if (Sigue("true") || Sigue("false")) {
    n.Clase = NodoJson::Tipo::Logico;
    n.Valor = t_[n.Posicion] == 't' ? 1.0 : 0.0;
    return n;
  }
  if (Sigue("null")) return n;
  std::size_t fin = i_;
  while (fin < t_.size() &&
         std::string_view("+-0123456789.eE").find(t_[fin]) != std::string_view::npos)
    ++fin;
  n.Clase = NodoJson::Tipo::Numero;
  n.Texto = std::string(t_.substr(i_, fin - i_));
  const auto [resto, error] = std::from_chars(t_.data() + i_, t_.data() + fin, n.Valor);
  if (fin == i_ || error != std::errc() || resto != t_.data() + fin || !std::isfinite(n.Valor)) {
    Falla("se esperaba un valor");
  }
  i_ = fin;
  return n;
}

}  // namespace albor
