#include "study/diasdecorte.h"

#include <cstddef>

namespace albor {

void TDiasDeCorte::Hora(int mes, int hora, double servida, double noServida, double estadoDeCarga) {
  if (noServida > FraccionDespreciable * (servida + noServida)) corteHoy_ = true;
  if (estadoDeCarga >= 1 - FraccionDespreciable) llenaHoy_ = true;
  const auto m = static_cast<std::size_t>(mes);
  sumaAnio_[m] += estadoDeCarga;
  ++horasAnio_[m];
  if (hora == 23) {
    cortesAnio_ += corteHoy_ ? 1 : 0;
    llenasAnio_ += llenaHoy_ ? 1 : 0;
    corteHoy_ = llenaHoy_ = false;
  }
}

void TDiasDeCorte::CerrarAnio(bool completo) {
  if (completo) {
    diasConCorte_.push_back(cortesAnio_);
    diasLlena_.push_back(llenasAnio_);
    for (std::size_t m = 0; m < 12; ++m) {
      suma_[m] += sumaAnio_[m];
      horas_[m] += horasAnio_[m];
    }
  }
  cortesAnio_ = llenasAnio_ = 0;
  corteHoy_ = llenaHoy_ = false;
  sumaAnio_ = {};
  horasAnio_ = {};
}

double TDiasDeCorte::EstadoDeCargaMedio(int mes) const {
  const auto m = static_cast<std::size_t>(mes);
  return horas_[m] > 0 ? suma_[m] / static_cast<double>(horas_[m]) : 0.0;
}

}  // namespace albor
