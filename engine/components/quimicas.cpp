#include "components/quimicas.h"

namespace albor {

const TQuimicaBateria* BuscarQuimica(std::string_view clave) {
  for (const TQuimicaBateria& q : QuimicasDeBateria) {
    if (q.Clave == clave) return &q;
  }
  return nullptr;
}

const TQuimicaBateria* BuscarQuimica(int32_t numero) {
  for (const TQuimicaBateria& q : QuimicasDeBateria) {
    if (q.Numero == numero) return &q;
  }
  return nullptr;
}

}  // namespace albor
