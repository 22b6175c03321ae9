// One message of each way to raise an error; those the document lacks must
// be named, the documented ones and the literals that are no messages not.
#pragma once
#include <string>

namespace albor {

class ErrorAlbor {
 public:
  explicit ErrorAlbor(const std::string&) {}
};
class ErrorDeHoja : public ErrorAlbor {
 public:
  using ErrorAlbor::ErrorAlbor;
};
class ErrorDeCelda : public ErrorDeHoja {
 public:
  using ErrorDeHoja::ErrorDeHoja;
};

[[noreturn]] void Fallar(const std::string& texto) { throw ErrorAlbor(texto); }
ErrorAlbor ErrorDeArchivo(const std::string& ruta) {
  return ErrorAlbor("No se abre el archivo '" + ruta + "'");
}

template <class F>
void Recorrer(F f, const char*) {
  f(0);
}

struct TFalla {
  const char* campo;
  const char* texto;
};

inline void Todo(int n, const std::string& nombre) {
  if (n == 1) throw ErrorAlbor("Mensaje documentado");
  if (n == 2) throw ErrorAlbor("Mensaje sin documentar " + nombre + " y su cola fija");
  if (n == 3)
    throw ErrorDeCelda(
        "Celda de una clase derivada"
        " en dos literales");
  if (n == 4) Fallar("Fábrica que nunca vuelve\nen dos líneas");
  if (n == 5) throw ErrorDeArchivo(nombre);
  Recorrer(
      [&](int x) {
        if (nombre == "literal de una comparación") return;
        if (x == 0) throw ErrorAlbor("Dentro de una lambda");
      },
      "argumento que no es mensaje");
  const TFalla falla{"campo", "inicializador sin sumidero"};
  (void)falla;
  // throw ErrorAlbor("mensaje en un comentario");
  const std::string otro = "texto que no es un mensaje";
  (void)otro;
}

}  // namespace albor
