#include "study/equipos.h"

#include <algorithm>

namespace albor {

TEquiposDelSistema EquiposDelSistema(const Escenario& e, const std::vector<TAparato>& aparatos) {
  TEquiposDelSistema q;
  q.PotenciaPico = e.NPaneles * e.PotenciaPicoPorPanel;
  q.TensionEstimada = !(e.TensionMaximaPotencia > 0);
  q.TensionMaximaPotencia =
      q.TensionEstimada ? kTensionMaximaPotenciaPorNominal * e.Tension : e.TensionMaximaPotencia;
  // A bank of 0 V leaves no voltage to estimate from: no current either.
  q.CorrienteCortocircuito =
      q.TensionMaximaPotencia > 0
          ? kCortocircuitoSobreMaximaPotencia * q.PotenciaPico / q.TensionMaximaPotencia
          : 0.0;
  q.CorrienteMinimaRegulador = kMargenDeEquipos * q.CorrienteCortocircuito;

  if (!aparatos.empty()) {
    q.PicoDeAparatos = true;
    q.PicoCA = CurvaDeAparatos(aparatos).PotenciaPicoCA;
  } else {
    const double hora = *std::max_element(e.CurvaDeCarga.begin(), e.CurvaDeCarga.end());
    const double factor =
        *std::max_element(e.FactoresEstacionales.begin(), e.FactoresEstacionales.end());
    q.PicoCA = std::max(0.0, hora * factor * e.FraccionCA);
  }
  q.PotenciaMinimaInversor = kMargenDeEquipos * q.PicoCA;
  q.InversorAlcanza = q.PicoCA > 0 ? e.PotenciaInversor >= q.PotenciaMinimaInversor : true;
  return q;
}

}  // namespace albor
