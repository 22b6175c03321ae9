/*
 * Out-of-line thrower that raises the list templates' errors.
 */
#include "kernel/listas.h"

namespace albor::detalle {

void ErrorDeLista(const char* mensaje, ClaseDeError clase) { throw ErrorAlbor(mensaje, clase); }

}  // namespace albor::detalle
