#include "study/estudio.h"

#include <cmath>
#include <exception>
#include <optional>
#include <span>
#include <string>

#include "components/bateria.h"
#include "components/demht.h"
#include "components/panelsolar.h"
#include "kernel/nucleo.h"
#include "numeric/errores.h"
#include "numeric/formatos.h"
#include "solar/fdsol_ktcegh.h"
#include "stochastic/histogramas.h"
#include "study/archivosresultado.h"

namespace albor {

namespace {

// The load's priority level; the panels offer at 1 and the battery bids at
// 3 and 7 on their own.
constexpr int32_t NivelDeLaDemanda = 8;

template <std::size_t N, int Primero>
std::span<const double, N> Valores(const TTablaR<Primero, N>& tabla) {
  return std::span<const double, N>(&*tabla.begin(), N);
}

// One run: the objects a study creates and its three hooks.
class TEstudio {
 public:
  TEstudio(TEntornoAlbor& entorno, const Escenario& escenario, std::filesystem::path carpeta,
           TObservadorEstudio& observador, const TOpcionesEstudio& opciones)
      : entorno_(entorno),
        escenario_(escenario),
        carpeta_(std::move(carpeta)),
        observador_(observador),
        opciones_(opciones) {}

  void EjecutarSimulacion() {
    ArchivoAnual = std::make_unique<TArchivoAnual>(carpeta_);
    nucleo_.ProcInicioSimulacion = [this] { PrepararEstudio(); };
    nucleo_.ProcFinDeAnio = [this] { RegistrarAnio(); };
    nucleo_.ProcFinSimulacion = [this] { TerminarEstudio(); };
    nucleo_.ProcesarMensajes = [this] { observador_.ProcesarMensajes(); };
    nucleo_.AniosASimular = escenario_.AniosASimular();
    nucleo_.Simular();
    ArchivoAnual->Cerrar();
  }

 private:
  void PrepararEstudio() {
    const Escenario& e = escenario_;
    // Histograms without classes, or an average day without energy, would
    // divide by zero at the first year change.
    if (e.DiasDeDeficitPermitidos <= 0) {
      throw ErrorAlbor("Los días de déficit permitidos deben ser al menos 1 (valor: " +
                           std::to_string(e.DiasDeDeficitPermitidos) + ")",
                       ClaseDeError::DivisionPorCero);
    }
    NClasesDeficit = 2 * e.DiasDeDeficitPermitidos;
    NClasesExceso = NClasesDeficit;
    NPaneles48W = e.NPaneles * e.PotenciaPicoPorPanel / 48;

    nucleo_.ProcPaso = TPasoHorario{&nucleo_};
    nucleo_.SegundosPorPaso = 3600.0;
    entorno_.azar.SemillaEntera = 31;

    ContextoSolar& solar = entorno_.solar;
    if (e.UsarModeloCEGH) {
      FuenteSol = std::make_unique<TFDSol_ktcegh>(
          nucleo_, "Sol", e.Latitud, e.Longitud, solar,
          (entorno_.CarpetaDatos() / "ModeloKT.txt").string());
    } else {
      FuenteSol = std::make_unique<FuenteAnilloRuidoso>(nucleo_, "Sol", e.Latitud, e.Longitud, solar);
    }

    const std::optional<std::filesystem::path> registro =
        opciones_.RegistroDePaneles ? std::optional(carpeta_ / TPanelSolar::RegistroPorOmision)
                                    : std::nullopt;
    if (e.UnAnguloPorMes == 0) {
      ActorPaneles = std::make_unique<TPanelSolar>(nucleo_, "Paneles", 0.36 * NPaneles48W, *FuenteSol,
                                                   e.Angulo, 48 * NPaneles48W, registro);
    } else {
      ActorPaneles = std::make_unique<TPanelSolar>(nucleo_, "Paneles", 0.36 * NPaneles48W, *FuenteSol,
                                                   Valores(e.AngulosMensuales), 48 * NPaneles48W,
                                                   registro);
    }

    EnergiaDelDiaMedio = 0;
    ActorDemanda = std::make_unique<TDemHT>(nucleo_, "Demanda", Valores(e.CurvaDeCarga),
                                            Valores(e.FactoresEstacionales), 0.001, NivelDeLaDemanda);
    ActorDemanda->EnergiaDiaMedio(EnergiaDelDiaMedio);
    if (!(EnergiaDelDiaMedio > 0) || !std::isfinite(EnergiaDelDiaMedio)) {
      throw ErrorAlbor(
          "La energía del día medio debe ser mayor que 0 (la curva de carga y sus factores "
          "estacionales no dan consumo): los días de déficit y de exceso se miden en días de esa "
          "energía",
          ClaseDeError::DivisionPorCero);
    }

    ActorBateria = std::make_unique<TBateriaHD>(
        nucleo_, "Batería", e.Capacidad, e.TemperaturaNominal, e.CoeficienteTermico, e.ImaxRecarga,
        e.ImaxDescarga, e.Tension, e.ProfundidadPermitida, e.RendimientoCarga,
        e.VidaUtil_Profundidad1, e.VidaUtil_Profundidad2, e.VidaUtil_Ciclos1, e.VidaUtil_Ciclos2,
        entorno_.TemperaturaAmbiente);

    EvalDeficit = std::make_unique<TEvaluador>(nucleo_, 8, 8, true, NClasesDeficit * EnergiaDelDiaMedio,
                                               NClasesDeficit);
    EvalExceso = std::make_unique<TEvaluador>(nucleo_, 1, 4, false,
                                              20 * EnergiaDelDiaMedio * NClasesExceso, NClasesExceso);
    HistVidaBateria = std::make_unique<THistograma>(100, 0.0, 20.0);

    nucleo_.Despachador(Periodo::CadaHora)->AgregarTarea(TDespachoHorario{&nucleo_});
    nucleo_.Despachador(Periodo::CadaAnio)->AgregarTarea([this] { nucleo_.TareaAnual(); });
  }

  void RegistrarAnio() {
    DeficitAnio = EvalDeficit->Evaluar() / EnergiaDelDiaMedio;
    ExcesoAnio = EvalExceso->Evaluar() / EnergiaDelDiaMedio;
    ArchivoAnual->EscribirAnio(DeficitAnio, ExcesoAnio);
    observador_.Progreso(nucleo_.AnioSimulado + 1);
    EvalDeficit->Registrar();
    EvalExceso->Registrar();
    TBateriaHD& bateria = *ActorBateria;
    if (bateria.desgaste >= bateria.A) {
      HistVidaBateria->Registrar(bateria.horas / bateria.desgaste * bateria.A / 365 / 24);
      bateria.ReiniciarDesgaste();
    }
    bateria.ocurrencias().Limpiar();
  }

  void TerminarEstudio() {
    const Escenario& e = escenario_;
    const THistograma& deficit = EvalDeficit->histograma();
    const THistograma& exceso = EvalExceso->histograma();
    const double E = EnergiaDelDiaMedio;

    TLineaResumen linea;
    linea.Fecha = TextoFechaHoraActual();
    linea.CapBat = e.Capacidad;
    linea.PPCB = e.ProfundidadPermitida;
    linea.nP48W = NPaneles48W;
    linea.betaMin = e.AnguloMensualMinimo();
    linea.betaMax = e.AnguloMensualMaximo();
    linea.dddPne90 = deficit.Cuantil(0.9) / E;
    linea.dddVm = deficit.ValorEsperado() / E;
    linea.dddPne10 = deficit.Cuantil(0.1) / E;
    linea.DemProm = E / 3600;
    linea.ddePe90 = exceso.Cuantil(0.1) / E;
    linea.ddeVm = exceso.ValorEsperado() / E;
    linea.ddePe10 = exceso.Cuantil(0.9) / E;
    linea.AniosVidaBateria = HistVidaBateria->ValorEsperado();
    const double sumaDeLaCurva = SumaDeLaCurva(Valores(e.CurvaDeCarga));
    for (int mes = 0; mes < 12; ++mes) {
      linea.EnergiaMes[static_cast<std::size_t>(mes)] = e.FactoresEstacionales[mes] * sumaDeLaCurva;
      linea.AnguloMes[static_cast<std::size_t>(mes)] = e.AngulosMensuales[mes + 1];
    }
    AgregarLineaResumen(carpeta_, linea);

    // One decimal, at most six significant digits.
    const auto F = [](double x) { return FormatoFijo(x, 6, 1); };
    TResultadosEstudio r;
    r.DiasDeficitEsperados = linea.dddVm;
    r.DiasDeficitNoExcedidos90 = linea.dddPne90;
    r.DiasExcesoEsperados = linea.ddeVm;
    r.DiasExcesoExcedidos90 = linea.ddePe90;
    r.AniosVidaBateria = linea.AniosVidaBateria;
    r.EnergiaDelDiaMedio = linea.DemProm;
    r.eDDDEsperados = F(r.DiasDeficitEsperados);
    r.eDDDpne90 = F(r.DiasDeficitNoExcedidos90);
    r.eDDEEsperados = F(r.DiasExcesoEsperados);
    r.eDDEpe90 = F(r.DiasExcesoExcedidos90);
    r.eBatDeg_med = F(r.AniosVidaBateria);
    r.lblEnergiaDelDiaMedio = "Energía del día medio [Wh]:" + F(r.EnergiaDelDiaMedio);
    observador_.Resultados(r);

    HistVidaBateria.reset();
    EvalExceso.reset();
    EvalDeficit.reset();
    ActorBateria.reset();
    ActorDemanda.reset();
    // Closing the log may fail (a full disk); that ends the run.
    ActorPaneles->CerrarRegistro();
    ActorPaneles.reset();
    FuenteSol.reset();
  }

  TEntornoAlbor& entorno_;
  const Escenario& escenario_;
  const std::filesystem::path carpeta_;
  TObservadorEstudio& observador_;
  const TOpcionesEstudio opciones_;

  // Declared first, destroyed last: every being of the run refers to it.
  Nucleo nucleo_;

  std::unique_ptr<TArchivoAnual> ArchivoAnual;
  std::unique_ptr<TFuenteDeSol> FuenteSol;
  std::unique_ptr<TPanelSolar> ActorPaneles;
  std::unique_ptr<TDemHT> ActorDemanda;
  std::unique_ptr<TBateriaHD> ActorBateria;
  std::unique_ptr<TEvaluador> EvalDeficit;
  std::unique_ptr<TEvaluador> EvalExceso;
  std::unique_ptr<THistograma> HistVidaBateria;
  double EnergiaDelDiaMedio = 0;  // [J]
  double NPaneles48W = 0;
  int32_t NClasesDeficit = 0;
  int32_t NClasesExceso = 0;
  double DeficitAnio = 0;  // [days]
  double ExcesoAnio = 0;   // [days]
};

}  // namespace

TEntornoAlbor::TEntornoAlbor(const std::filesystem::path& carpetaDatos,
                             const std::filesystem::path& carpetaTrabajo)
    : carpetaDatos_(carpetaDatos) {
  solar.it4.IT_Init(carpetaDatos.string(), carpetaTrabajo.string());
}

bool EjecutarEstudio(TEntornoAlbor& entorno, const Escenario& escenario,
                     const std::filesystem::path& carpetaResultados, TObservadorEstudio& observador,
                     const TOpcionesEstudio& opciones) {
  entorno.azar.SemillaEntera = 31;
  entorno.azar.MadreUniforme.FijarSemilla(31);
  try {
    TEstudio estudio(entorno, escenario, carpetaResultados, observador, opciones);
    estudio.EjecutarSimulacion();
    return true;
  } catch (const ErrorAlbor& e) {
    observador.Error(e.Informe());
  } catch (const std::bad_alloc&) {
    observador.Error("EOutOfMemory: Out of memory");
  } catch (const std::exception& e) {
    observador.Error(std::string("Exception: ") + e.what());
  }
  return false;
}

}  // namespace albor
