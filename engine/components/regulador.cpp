#include "components/regulador.h"

#include <algorithm>

#include "numeric/errores.h"

namespace albor {

double FactorDelRegulador(TTipoRegulador tipo, double rendimientoMPPT, double tensionCarga,
                          double tensionMaximaPotencia) {
  switch (tipo) {
    case TTipoRegulador::Ninguno: return 1.0;
    case TTipoRegulador::MPPT: return rendimientoMPPT;
    case TTipoRegulador::PWM:
      if (!(tensionMaximaPotencia > 0) || !(tensionCarga > 0)) {
        throw ErrorAlbor(
            "Con regulador PWM hacen falta la tensión de carga y la tensión de máxima potencia "
            "de los paneles, mayores que 0",
            ClaseDeError::Rango);
      }
      return std::min(1.0, tensionCarga / tensionMaximaPotencia);
  }
  throw ErrorAlbor("Regulador de carga desconocido: " + std::to_string(static_cast<int32_t>(tipo)),
                   ClaseDeError::Rango);
}

}  // namespace albor
