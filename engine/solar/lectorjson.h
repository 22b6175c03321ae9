// A small JSON reader for the files Albor reads: PVGIS downloads and the
// site folder's description. Objects, arrays, strings, numbers, true, false
// and null, each value with its offset in the text so that a message can
// name the line and column of a value that is wrong.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace albor {

struct NodoJson {
  enum class Tipo { Nulo, Logico, Numero, Texto, Lista, Objeto } Clase = Tipo::Nulo;
  double Valor = 0.0;
  std::string Texto;
  // An array's elements, or an object's member values (their names in
  // Claves, in the same order: a vector of pairs would need the node
  // complete here).
  std::vector<NodoJson> Elementos;
  std::vector<std::string> Claves;
  std::size_t Posicion = 0;  // offset of the value's first character

  const NodoJson* Miembro(std::string_view nombre) const;
};

// 1-based line and character column of an offset.
struct PosicionEnTexto {
  int Linea = 0;
  int Columna = 0;
};

class LectorJson {
 public:
  // `archivo` names the file in messages; both must outlive the reader.
  LectorJson(std::string_view texto, const std::string& archivo);

  // The whole text as one value; a text that is not JSON is an error
  // "<archivo>, línea L, columna C: JSON no válido: <what>".
  NodoJson Documento();

  PosicionEnTexto PosicionDe(std::size_t posicion) const;
  // "<archivo>, línea L, columna C: ", to begin a message.
  std::string LugarDe(std::size_t posicion) const;

 private:
  // Deeper nesting than any file read here has is refused rather than
  // recursed.
  static constexpr int ProfundidadMaxima = 32;

  [[noreturn]] void Falla(const std::string& que) const;
  void Blancos();
  bool Sigue(std::string_view palabra);
  std::string Cadena();
  NodoJson Valor(int profundidad);

  std::string_view t_;
  const std::string& archivo_;
  std::vector<std::size_t> iniciosDeLinea_{0};
  std::size_t i_ = 0;
};

}  // namespace albor
