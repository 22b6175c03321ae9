// Checks the committed site data files through the real solar code path:
// each sun source runs 30 synthetic years at the default site (31.7 S,
// 56.0 W) on a horizontal plane, and the monthly mean daily global
// horizontal irradiation it produces is compared with the means measured at
// the Tacuarembó station (2018-2021). Prints the table; exits with 1 when a
// figure is out of tolerance: the year within 5 % for both sources, each
// month within 15 % (CEGH source) or 20 % (ring source, whose noise series
// cannot carry the seasons).
//
// Usage: validar-datos [DATA FOLDER]   (the program's folder by default)
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "kernel/nucleo.h"
#include "kernel/seres.h"
#include "numeric/carpetas.h"
#include "solar/fdsol_ktcegh.h"
#include "solar/fuentesol.h"
#include "stochastic/fddp.h"

namespace {

using namespace albor;

// Measured monthly means at Tacuarembó [kWh/m²/day].
constexpr double kTacuarembo[12] = {6.77, 6.62, 5.42, 3.99, 2.85, 2.21,
                                    2.62, 3.40, 4.12, 5.72, 6.67, 7.54};
constexpr double kTacuaremboAnual = 4.83;

// Reads the day's irradiation at noon, after the source's own day change.
class Colector : public TSerVivo {
 public:
  Colector(Nucleo& n, const TFuenteDeSol& fuente) : TSerVivo(n, "colector"), fuente_(fuente) {}
  void CadaHora() override {
    if (reloj().Hora != 12) return;
    const int mes = reloj().Mes;
    suma[mes] += fuente_.IrradiacionDiaria() / 3.6e6;  // [J/m²] -> [kWh/m²]
    dias[mes] += 1;
  }
  double suma[12] = {};
  int dias[12] = {};

 private:
  const TFuenteDeSol& fuente_;
};

struct Medias {
  double mes[12];
  double anual;
};

Medias Simular(const std::string& datos, bool cegh) {
  ContextoAleatorio azar;  // MadreUniforme with seed 31
  ContextoSolar solar(azar);
  solar.it4.IT_Init(datos, ".");
  solar.it4.IT_FijarPlano(0.0);  // horizontal plane
  azar.SemillaEntera = 31;
  Nucleo n;
  std::unique_ptr<TFuenteDeSol> fuente;
  std::unique_ptr<Colector> colector;
  n.AniosASimular = 31;  // 30 full years, 1992 to 2021
  n.ProcInicioSimulacion = [&] {
    n.SegundosPorPaso = 3600.0;
    n.ProcPaso = [&] { n.AvanzarHora(); };
    if (cegh) {
      fuente =
          std::make_unique<TFDSol_ktcegh>(n, "Sol", 31.7, 56.0, solar, datos + "/ModeloKT.txt");
    } else {
      fuente = std::make_unique<FuenteAnilloRuidoso>(n, "Sol", 31.7, 56.0, solar);
    }
    colector = std::make_unique<Colector>(n, *fuente);
    n.Despachador(Periodo::CadaAnio)->AgregarTarea([&] { n.TareaAnual(); });
  };
  n.ProcFinDeAnio = [] {};
  n.ProcFinSimulacion = [] {};
  n.Simular();
  Medias m{};
  double total = 0;
  int dias = 0;
  for (int k = 0; k < 12; ++k) {
    m.mes[k] = colector->suma[k] / colector->dias[k];
    total += colector->suma[k];
    dias += colector->dias[k];
  }
  m.anual = total / dias;
  colector.reset();
  fuente.reset();
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string datos = argc > 1 ? argv[1] : CarpetaDeDatos();
  bool bien = true;
  try {
    for (const bool cegh : {true, false}) {
      const Medias m = Simular(datos, cegh);
      const double tolerancia = cegh ? 0.15 : 0.20;
      std::printf("%s, 30 años en 31.7 S 56.0 O, plano horizontal [kWh/m²/día]\n",
                  cegh ? "Fuente CEGH" : "Fuente anillo ruidoso");
      std::printf("mes  sintético  Tacuarembó  desvío\n");
      for (int k = 0; k < 12; ++k) {
        const double desvio = m.mes[k] / kTacuarembo[k] - 1;
        const bool ok = std::fabs(desvio) <= tolerancia;
        bien = bien && ok;
        std::printf("%3d  %9.2f  %10.2f  %+6.1f %%%s\n", k + 1, m.mes[k], kTacuarembo[k],
                    100 * desvio, ok ? "" : "  fuera de tolerancia");
      }
      const double desvio = m.anual / kTacuaremboAnual - 1;
      const bool ok = std::fabs(desvio) <= 0.05;
      bien = bien && ok;
      std::printf("año  %9.2f  %10.2f  %+6.1f %%%s\n\n", m.anual, kTacuaremboAnual, 100 * desvio,
                  ok ? "" : "  fuera de tolerancia");
    }
  } catch (const ErrorAlbor& e) {
    std::fprintf(stderr, "validar-datos: %s\n", e.Informe().c_str());
    return 1;
  }
  return bien ? 0 : 1;
}
