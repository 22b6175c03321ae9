#include "study/estudio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "components/bateria.h"
#include "components/demht.h"
#include "components/panelsolar.h"
#include "kernel/nucleo.h"
#include "numeric/errores.h"
#include "numeric/formatos.h"
#include "solar/fdsol_ktcegh.h"
#include "solar/fuentesitio.h"
#include "stochastic/histogramas.h"
#include "stochastic/muestras.h"
#include "study/acumuladorseries.h"
#include "study/archivoscsv.h"
#include "study/archivosresultado.h"
#include "study/costosestudio.h"
#include "study/despachoestudio.h"
#include "study/diasdecorte.h"
#include "study/sistema.h"
#include "study/validacion.h"

namespace albor {

namespace {

// The load's priority level; the panels offer at 1 and the battery bids at
// 3 and 7 on their own.
constexpr int32_t NivelDeLaDemanda = 8;

template <std::size_t N, int Primero>
std::span<const double, N> Valores(const TTablaR<Primero, N>& tabla) {
  return std::span<const double, N>(&*tabla.begin(), N);
}

// Raised by the per-hour hook when the run is asked to stop.
struct TCancelacion {};

constexpr double JoulesPorKWh = 3.6e6;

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
    if (opciones_.ArchivosDeResultados) {
      // Held until the run's files are in place, so two runs in one folder
      // never leave a set made of both.
      Bloqueo = std::make_unique<TBloqueoDeCarpeta>(carpeta_, [this] { AtenderMensajes(); });
      ArchivoAnual = std::make_unique<TArchivoAnual>(carpeta_);
    }
    nucleo_.ProcInicioSimulacion = [this] { PrepararEstudio(); };
    nucleo_.ProcFinDeAnio = [this] { RegistrarAnio(); };
    nucleo_.ProcFinSimulacion = [this] { TerminarEstudio(); };
    nucleo_.ProcesarMensajes = [this] { AtenderMensajes(); };
    nucleo_.AniosASimular = escenario_.AniosASimular();
    nucleo_.Simular();
  }

 private:
  void AtenderMensajes() {
    observador_.ProcesarMensajes();
    if (opciones_.Cancelar != nullptr && opciones_.Cancelar->load(std::memory_order_relaxed)) {
      throw TCancelacion{};
    }
  }

  void PrepararEstudio() {
    const Escenario& e = escenario_;
    NPaneles48W = e.NPaneles * e.PotenciaPicoPorPanel / 48;

    nucleo_.ProcPaso = TPasoHorario{&nucleo_};
    nucleo_.SegundosPorPaso = 3600.0;
    entorno_.azar.SemillaEntera = 31;

    ContextoSolar& solar = entorno_.solar;
    if (solar.Sitio) {
      FuenteSol = std::make_unique<TFuenteSitio>(
          nucleo_, "Sol", solar,
          e.SolMedido ? TFuenteSitio::TModo::Medido : TFuenteSitio::TModo::Sintetico);
    } else if (e.SolMedido) {
      throw ErrorAlbor(MensajeSinAniosMedidos, ClaseDeError::Rango);
    } else if (e.UsarModeloCEGH) {
      FuenteSol =
          std::make_unique<TFDSol_ktcegh>(nucleo_, "Sol", e.Latitud, e.Longitud, solar,
                                          (entorno_.CarpetaDatos() / "ModeloKT.txt").string());
    } else {
      FuenteSol =
          std::make_unique<FuenteAnilloRuidoso>(nucleo_, "Sol", e.Latitud, e.Longitud, solar);
    }

    if (opciones_.RegistroDePaneles && opciones_.ArchivosDeResultados) {
      RegistroDePaneles =
          std::make_unique<TArchivoProvisional>(carpeta_ / TPanelSolar::RegistroPorOmision);
    }
    const std::optional<std::filesystem::path> registro =
        RegistroDePaneles ? std::optional(RegistroDePaneles->Provisional()) : std::nullopt;
    if (e.UnAnguloPorMes == 0) {
      ActorPaneles = std::make_unique<TPanelSolar>(
          nucleo_, "Paneles", 0.36 * NPaneles48W, *FuenteSol, e.Angulo, 48 * NPaneles48W, registro);
    } else {
      ActorPaneles =
          std::make_unique<TPanelSolar>(nucleo_, "Paneles", 0.36 * NPaneles48W, *FuenteSol,
                                        Valores(e.AngulosMensuales), 48 * NPaneles48W, registro);
    }
    ActorPaneles->FijarSalida(e.PerdidasSistema, FactorDelReguladorDe(e));

    EnergiaDelDiaMedio = 0;
    ActorDemanda =
        std::make_unique<TDemHT>(nucleo_, "Demanda", Valores(e.CurvaDeCarga),
                                 Valores(e.FactoresEstacionales), 0.001, NivelDeLaDemanda);
    if (const auto inversor = InversorDe(e)) {
      ActorDemanda->ConInversor(TInversor(*inversor), FraccionesCA(e));
    }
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
    ActorBateria->FijarVidaCalendario(e.VidaCalendario);

    // The evaluators only measure each year; the samples are kept here, so
    // their histograms need no range of their own.
    EvalDeficit = std::make_unique<TEvaluador>(nucleo_, 8, 8, true, EnergiaDelDiaMedio, 1);
    EvalExceso = std::make_unique<TEvaluador>(nucleo_, 1, 4, false, EnergiaDelDiaMedio, 1);
    const auto anios = static_cast<std::size_t>(std::max(e.AniosASimular(), 1));
    deficits_.reserve(anios);
    excesos_.reserve(anios);

    if (opciones_.DespachoDelNucleo) {
      nucleo_.Despachador(Periodo::CadaHora)->AgregarTarea(TDespachoHorario{&nucleo_});
    } else {
      Despacho = std::make_unique<TDespachoDelEstudio>(nucleo_, *ActorBateria, *ActorDemanda,
                                                       *ActorPaneles);
      nucleo_.Despachador(Periodo::CadaHora)->AgregarTarea([this] { (*Despacho)(); });
    }
    // After the clearing: the hour's served and unserved load and the charge
    // it left.
    nucleo_.Despachador(Periodo::CadaHora)->AgregarTarea([this] {
      const TReloj& r = nucleo_.reloj;
      DiasDeCorte.Hora(r.Mes, r.Hora, ActorDemanda->ultDemandaAtendida,
                       ActorDemanda->ultDemandaNoAtendida,
                       ActorBateria->carga / ActorBateria->capacidad);
    });
    nucleo_.Despachador(Periodo::CadaAnio)->AgregarTarea([this] { nucleo_.TareaAnual(); });

    AcumuladorSeries =
        std::make_unique<TAcumuladorSeries>(nucleo_, *ActorPaneles, *ActorDemanda, *ActorBateria,
                                            *EvalDeficit, *EvalExceso, *FuenteSol);
  }

  void RegistrarAnio() {
    const double deficit = EvalDeficit->Evaluar();  // [J]
    const double exceso = EvalExceso->Evaluar();    // [J]
    DeficitAnio = deficit / EnergiaDelDiaMedio;
    ExcesoAnio = exceso / EnergiaDelDiaMedio;
    if (ArchivoAnual) ArchivoAnual->EscribirAnio(DeficitAnio, ExcesoAnio);
    // The first year change comes at the very first step, with an empty
    // year: it is written but is no sample.
    if (nucleo_.AnioSimulado > 1) {
      deficits_.push_back(DeficitAnio);
      excesos_.push_back(ExcesoAnio);
      deficitJ_ += deficit;
      excesoJ_ += exceso;
      cargaJ_ += ActorDemanda->TotalDemandaAtendida(NivelDeLaDemanda) +
                 ActorDemanda->TotalDemandaNoAtendida(NivelDeLaDemanda);
    }
    DiasDeCorte.CerrarAnio(nucleo_.AnioSimulado > 1);
    TBateriaHD& bateria = *ActorBateria;
    if (bateria.Agotada()) {
      vidas_.push_back(bateria.VidaEstimada());
      bateria.ReiniciarDesgaste();
    }
    bateria.ocurrencias().Limpiar();
    observador_.Progreso(nucleo_.AnioSimulado, nucleo_.AniosASimular);
  }

  TResultadoEstudio Resultado() const {
    const Escenario& e = escenario_;
    TResultadoEstudio r;
    r.AniosCompletos = static_cast<int32_t>(deficits_.size());
    r.DiasDeficitEsperados = MediaDeMuestras(deficits_);
    r.DiasDeficitNoExcedidos90 = CuantilDeMuestras(deficits_, 0.9);
    r.DiasDeficitNoExcedidos10 = CuantilDeMuestras(deficits_, 0.1);
    r.DiasExcesoEsperados = MediaDeMuestras(excesos_);
    r.DiasExcesoExcedidos90 = CuantilDeMuestras(excesos_, 0.1);
    r.DiasExcesoExcedidos10 = CuantilDeMuestras(excesos_, 0.9);
    r.EstimacionesDeVida = static_cast<int32_t>(vidas_.size());
    if (!vidas_.empty()) {
      r.AniosVidaBateria = MediaDeMuestras(vidas_);
    } else if (ActorBateria->HayDesgaste()) {
      // No estimate was recorded: the wear seen since the last restart,
      // extrapolated to the whole budget.
      r.AniosVidaBateria = ActorBateria->VidaEstimada();
      r.VidaExtrapolada = true;
    }
    r.EnergiaDelDiaMedio = EnergiaDelDiaMedio / 3600;
    r.DiasDeDeficitPermitidos = e.DiasDeDeficitPermitidos;
    r.Cumple = r.DiasDeficitNoExcedidos90 <= e.DiasDeDeficitPermitidos;
    const double n = static_cast<double>(deficits_.size());
    r.EnergiaNoServidaMedia = deficitJ_ / n / JoulesPorKWh;
    r.PorcentajeNoServido = cargaJ_ > 0 ? deficitJ_ / cargaJ_ * 100 : 0.0;
    r.EnergiaExcesoMedia = excesoJ_ / n / JoulesPorKWh;
    // A site folder has no grid: its data are the site's own.
    r.UbicacionFueraDeGrilla = !entorno_.solar.Sitio && FueraDeLaGrilla(e.Latitud, e.Longitud);
    r.EnergiaServidaMedia = (cargaJ_ - deficitJ_) / n / JoulesPorKWh;
    AsentarCostos(e, r);
    // The 0.9 quantile as the deficit days' own.
    r.DiasConCorteEsperados = MediaDeMuestras(DiasDeCorte.DiasConCorte());
    r.DiasConCorteNoExcedidos90 = CuantilDeMuestras(DiasDeCorte.DiasConCorte(), 0.9);
    r.DiasConBateriaLlenaEsperados = MediaDeMuestras(DiasDeCorte.DiasConBateriaLlena());
    double TResultadoEstudio::*const estados[12] = {
        &TResultadoEstudio::EstadoDeCargaMedio01, &TResultadoEstudio::EstadoDeCargaMedio02,
        &TResultadoEstudio::EstadoDeCargaMedio03, &TResultadoEstudio::EstadoDeCargaMedio04,
        &TResultadoEstudio::EstadoDeCargaMedio05, &TResultadoEstudio::EstadoDeCargaMedio06,
        &TResultadoEstudio::EstadoDeCargaMedio07, &TResultadoEstudio::EstadoDeCargaMedio08,
        &TResultadoEstudio::EstadoDeCargaMedio09, &TResultadoEstudio::EstadoDeCargaMedio10,
        &TResultadoEstudio::EstadoDeCargaMedio11, &TResultadoEstudio::EstadoDeCargaMedio12};
    for (int mes = 0; mes < 12; ++mes) {
      r.*estados[mes] = DiasDeCorte.EstadoDeCargaMedio(mes);
    }
    return r;
  }

  TSeriesEstudio SeriesDelEstudio(const TResultadoEstudio& r) const {
    TSeriesEstudio s;
    s.DeficitsAnuales = deficits_;
    s.ExcesosAnuales = excesos_;
    s.VidasDeBateria = vidas_;
    AcumuladorSeries->Completar(s, r.AniosCompletos);
    return s;
  }

  void TerminarEstudio() {
    const TResultadoEstudio r = Resultado();
    if (opciones_.ArchivosDeResultados) EscribirArchivosFinales(r);
    observador_.Resultados(r);
    observador_.Series(SeriesDelEstudio(r));

    AcumuladorSeries.reset();
    EvalExceso.reset();
    EvalDeficit.reset();
    ActorBateria.reset();
    ActorDemanda.reset();
    ActorPaneles.reset();
    FuenteSol.reset();
  }

  void EscribirArchivosFinales(const TResultadoEstudio& r) {
    const Escenario& e = escenario_;
    // Every file of the run is first written whole beside its name; a
    // failure up to the renames below leaves the previous set as it was.
    ArchivoAnual->Cerrar();
    if (RegistroDePaneles) {
      // Closing the log may fail (a full disk); that ends the run.
      ActorPaneles->CerrarRegistro();
    }
    std::vector<std::unique_ptr<TArchivoProvisional>> copiasCsv;
    if (opciones_.ArchivosCsv) {
      copiasCsv.push_back(EscribirAnualCsv(ArchivoAnual->Destino().Provisional(), carpeta_));
      if (RegistroDePaneles) {
        copiasCsv.push_back(EscribirRegistroCsv(RegistroDePaneles->Provisional(), carpeta_));
      }
    }

    const std::time_t ahora = std::time(nullptr);
    std::tm momento{};
    localtime_r(&ahora, &momento);
    TLineaResumen linea;
    linea.Fecha = TextoFechaHora(momento, FormatosRegionales());
    linea.CapBat = e.Capacidad;
    linea.PPCB = e.ProfundidadPermitida;
    linea.nP48W = NPaneles48W;
    linea.dddPne90 = r.DiasDeficitNoExcedidos90;
    linea.dddVm = r.DiasDeficitEsperados;
    linea.dddPne10 = r.DiasDeficitNoExcedidos10;
    linea.DemProm = r.EnergiaDelDiaMedio;
    linea.ddePe90 = r.DiasExcesoExcedidos90;
    linea.ddeVm = r.DiasExcesoEsperados;
    linea.ddePe10 = r.DiasExcesoExcedidos10;
    linea.AniosVidaBateria = r.AniosVidaBateria;
    const double sumaDeLaCurva = SumaDeLaCurva(Valores(e.CurvaDeCarga));
    for (int mes = 0; mes < 12; ++mes) {
      linea.EnergiaMes[static_cast<std::size_t>(mes)] = e.FactoresEstacionales[mes] * sumaDeLaCurva;
      // The tilt the run used that month: with one tilt all year the monthly
      // table is unused, and a column showing it would hide the tilt studied.
      linea.AnguloMes[static_cast<std::size_t>(mes)] =
          e.UnAnguloPorMes != 0 ? e.AngulosMensuales[mes + 1] : e.Angulo;
    }
    linea.betaMin = *std::min_element(linea.AnguloMes.begin(), linea.AnguloMes.end());
    linea.betaMax = *std::max_element(linea.AnguloMes.begin(), linea.AnguloMes.end());
    // The summary lines go first and the renames after: an append is what
    // a full disk or a read-only summary makes fail, and it is taken back
    // whole, while a rename in one folder is a single step that hardly ever
    // fails. Renaming first would leave the new files in place with no line
    // telling of them when the append then failed. Taking a line back by
    // truncating is safe because the folder's lock keeps every other run
    // from appending meanwhile. Should a rename still fail, the lines go
    // and the files renamed before it are put back: the previous set stays.
    std::vector<TLineaAgregada> lineas;
    try {
      lineas.push_back(AgregarLineaResumen(carpeta_, linea));
      if (opciones_.ArchivosCsv) {
        lineas.push_back(AgregarLineaResumenCsv(carpeta_, linea, FechaHoraIso(momento)));
      }
      std::vector<TArchivoProvisional*> archivos{&ArchivoAnual->Destino()};
      if (RegistroDePaneles) archivos.push_back(RegistroDePaneles.get());
      for (const auto& copia : copiasCsv) archivos.push_back(copia.get());
      ConfirmarJuntos(archivos);
    } catch (...) {
      for (const TLineaAgregada& agregada : lineas) agregada.Deshacer();
      throw;
    }
    Bloqueo.reset();
  }

  TEntornoAlbor& entorno_;
  const Escenario& escenario_;
  const std::filesystem::path carpeta_;
  TObservadorEstudio& observador_;
  const TOpcionesEstudio opciones_;

  // Declared first, destroyed last: every being of the run refers to it.
  Nucleo nucleo_;

  std::unique_ptr<TBloqueoDeCarpeta> Bloqueo;  // before the files it guards
  std::unique_ptr<TArchivoAnual> ArchivoAnual;
  std::unique_ptr<TArchivoProvisional> RegistroDePaneles;
  std::unique_ptr<TFuenteDeSol> FuenteSol;
  std::unique_ptr<TPanelSolar> ActorPaneles;
  std::unique_ptr<TDemHT> ActorDemanda;
  std::unique_ptr<TBateriaHD> ActorBateria;
  // Holds the three actors above by reference: declared after them, it goes
  // first.
  std::unique_ptr<TDespachoDelEstudio> Despacho;
  std::unique_ptr<TEvaluador> EvalDeficit;
  std::unique_ptr<TEvaluador> EvalExceso;
  std::unique_ptr<TAcumuladorSeries> AcumuladorSeries;  // reads the four above
  TDiasDeCorte DiasDeCorte;
  double EnergiaDelDiaMedio = 0;  // [J]
  double NPaneles48W = 0;
  double DeficitAnio = 0;  // [days]
  double ExcesoAnio = 0;   // [days]

  // The full years' samples, in year order [days], and their sums [J].
  std::vector<double> deficits_;
  std::vector<double> excesos_;
  std::vector<double> vidas_;  // battery-life estimates [years]
  double deficitJ_ = 0;
  double excesoJ_ = 0;
  double cargaJ_ = 0;
};

}  // namespace

TEntornoAlbor::TEntornoAlbor(const std::filesystem::path& carpetaDatos,
                             const std::filesystem::path& carpetaTrabajo)
    : carpetaDatos_(carpetaDatos) {
  // A site folder is read whole here, once: its studies draw every day
  // from memory.
  if (EsCarpetaDeSitio(carpetaDatos)) {
    solar.Sitio = std::make_shared<const DatosSitio>(LeerDatosSitio(carpetaDatos));
    return;
  }
  solar.it4.IT_Init(carpetaDatos.string(), carpetaTrabajo.string());
}

TEntornoAlbor::TEntornoAlbor(DatosSitio sitio, const std::filesystem::path& carpetaDatos)
    : carpetaDatos_(carpetaDatos) {
  solar.Sitio = std::make_shared<const DatosSitio>(std::move(sitio));
}

TOrigenDelSol OrigenDelSol(const TEntornoAlbor& entorno, const Escenario& escenario) {
  const DatosSitio* const sitio = entorno.solar.Sitio.get();
  if (sitio == nullptr) {
    return {escenario.UsarModeloCEGH ? "CEGH" : "anillo ruidoso",
            "datos de Uruguay que trae Albor"};
  }
  char coordenadas[96];
  std::snprintf(coordenadas, sizeof coordenadas, " (%.2f° %s, %.2f° %s)", std::abs(sitio->Latitud),
                sitio->Latitud >= 0 ? "norte" : "sur", std::abs(sitio->Longitud),
                sitio->Longitud >= 0 ? "este" : "oeste");
  return {escenario.SolMedido ? "años medidos" : "sintético del sitio",
          sitio->Nombre + coordenadas};
}

TFinDeEstudio EjecutarEstudio(TEntornoAlbor& entorno, const Escenario& escenario,
                              const std::filesystem::path& carpetaResultados,
                              TObservadorEstudio& observador, const TOpcionesEstudio& opciones) {
  entorno.azar.SemillaEntera = 31;
  entorno.azar.MadreUniforme.FijarSemilla(31);
  try {
    VerificarEscenario(escenario);
    TEstudio estudio(entorno, escenario, carpetaResultados, observador, opciones);
    estudio.EjecutarSimulacion();
    return TFinDeEstudio::Completo;
  } catch (const TCancelacion&) {
    return TFinDeEstudio::Cancelado;
  } catch (const ErrorAlbor& e) {
    observador.Error(e);
  } catch (const std::bad_alloc&) {
    observador.Error(ErrorAlbor("No hay memoria suficiente para el estudio"));
  } catch (const std::exception& e) {
    // A file-system error's own text is the library's, in English.
    observador.Error(ErrorAlbor(TextoDeFallo(e)));
  }
  return TFinDeEstudio::Fallido;
}

}  // namespace albor
