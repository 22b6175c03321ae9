#include "ui/estudio_albor.h"

#include <filesystem>

#include "study/estudio.h"

namespace albor {
namespace {

// Hands the study's reports on to the window.
class TPuente : public TObservadorEstudio {
 public:
  explicit TPuente(ObservadorDeEstudio& ventana) : ventana_(ventana) {}

  void ProcesarMensajes() override { ventana_.ProcesarPendientes(); }
  void Progreso(int32_t posicion) override { ventana_.Progreso(posicion); }
  void Resultados(const TResultadosEstudio& r) override {
    ventana_.Resultados({r.eDDDEsperados, r.eDDDpne90, r.eDDEEsperados, r.eDDEpe90,
                         r.eBatDeg_med, r.lblEnergiaDelDiaMedio});
  }
  void Error(const std::string& informe) override { ventana_.ErrorDeEstudio(informe); }

 private:
  ObservadorDeEstudio& ventana_;
};

}  // namespace

void TEjecutorAlbor::Ejecutar(const Escenario& escenario, ObservadorDeEstudio& observador) {
  TPuente puente(observador);
  // EjecutarEstudio reseeds both generators with 31 first, so every run of a
  // scenario gives the same results.
  EjecutarEstudio(entorno_, escenario, std::filesystem::current_path(), puente);
}

}  // namespace albor
