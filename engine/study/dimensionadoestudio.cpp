#include "study/dimensionadoestudio.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

#include "numeric/errores.h"
#include "study/costosestudio.h"

namespace albor {

namespace {
constexpr double kSinCosto = std::numeric_limits<double>::max();
}  // namespace

TTablaBarrido TDimensionadoEstudio::Tabla() const {
  std::vector<std::vector<double>> valores;
  for (const TCasoEvaluado& c : Busqueda.Evaluados) {
    valores.push_back({c.Caso.NPaneles, c.Caso.Capacidad});
  }
  return TablaDeCasos({"NPaneles", "Capacidad"}, valores, Resultados, Errores);
}

TDimensionadoEstudio EjecutarDimensionado(const Escenario& base, const TVariableBarrido& paneles,
                                          const TVariableBarrido& capacidades,
                                          const TOpcionesDimensionadoEstudio& opciones) {
  const bool porCosto = opciones.Objetivo == TObjetivoDimensionado::Costo;
  if (porCosto && !TienePrecios(base)) {
    throw ErrorAlbor(
        "El objetivo costo necesita precios: dé PrecioPanel, PrecioBateriaKWh u otro precio "
        "distinto de 0 (o use el objetivo tamano)",
        ClaseDeError::Rango);
  }
  // The grid as a two-variable sweep: its checks, and the member scenario of
  // each case, panels outermost.
  const TPlanBarrido plan(base, {paneles, capacidades});
  const std::vector<double> ejePaneles = ValoresDeVariable(paneles);
  const std::vector<double> ejeCapacidades = ValoresDeVariable(capacidades);

  unsigned hilos =
      opciones.Hilos != 0 ? opciones.Hilos : std::max(1u, std::thread::hardware_concurrency());
  hilos = static_cast<unsigned>(std::min<std::size_t>(hilos, plan.Casos()));
  std::vector<std::unique_ptr<TTrabajadorBarrido>> trabajadores;
  for (unsigned h = 0; h < hilos; ++h) {
    trabajadores.push_back(std::make_unique<TTrabajadorBarrido>(plan, opciones.CarpetaDatos));
  }
  std::atomic<bool> propia{false};
  std::atomic<bool>& parada = opciones.Parada != nullptr ? *opciones.Parada : propia;

  TDimensionadoEstudio d;
  d.Hilos = hilos;
  const TPrecios precios = PreciosDelEscenario(base);
  std::size_t hechos = 0;

  // One batch: its cases shared out among the workers, each taking the
  // next from a counter. A case cut short by the stop flag leaves the
  // batch short, which tells the search it was cancelled.
  const TEvaluadorDeCasos evaluar = [&](const std::vector<TCasoDimensionado>& lote) {
    const std::size_t n = lote.size();
    std::vector<std::optional<TResultadoEstudio>> resultados(n);
    std::vector<std::string> errores(n);
    std::atomic<std::size_t> siguiente{0};
    std::mutex cerrojo;
    std::exception_ptr error;
    const auto trabajar = [&](TTrabajadorBarrido& trabajador) {
      try {
        while (!parada.load()) {
          const std::size_t k = siguiente.fetch_add(1);
          if (k >= n) return;
          const std::size_t caso =
              lote[k].IndicePaneles * ejeCapacidades.size() + lote[k].IndiceCapacidad;
          try {
            std::optional<TResultadoEstudio> r = trabajador.Ejecutar(caso, &parada);
            if (!r) return;
            resultados[k] = std::move(r);
          } catch (const std::exception& e) {
            errores[k] = TextoDeFallo(e);
            resultados[k] = TResultadoEstudio{};
          }
          const std::lock_guard<std::mutex> bloqueo(cerrojo);
          ++hechos;
          if (opciones.Progreso) opciones.Progreso(hechos);
        }
      } catch (...) {
        const std::lock_guard<std::mutex> bloqueo(cerrojo);
        if (!error) error = std::current_exception();
        parada.store(true);
      }
    };
    {
      std::vector<std::jthread> enMarcha;
      const std::size_t usados = std::min<std::size_t>(hilos, n);
      for (std::size_t h = 0; h < usados; ++h)
        enMarcha.emplace_back(trabajar, std::ref(*trabajadores[h]));
    }
    if (error) std::rethrow_exception(error);
    std::vector<TEvaluacionCaso> evaluaciones;
    if (std::any_of(resultados.begin(), resultados.end(), [](const auto& r) { return !r; })) {
      return evaluaciones;
    }
    for (std::size_t k = 0; k < n; ++k) {
      const TResultadoEstudio& r = *resultados[k];
      const bool fallido = !errores[k].empty();
      TEvaluacionCaso e;
      e.Cumple = !fallido && r.Cumple;
      e.DeficitP90 = fallido ? INFINITY : r.DiasDeficitNoExcedidos90;
      // A failed case has no cost; it never meets the criterion, so any
      // finite stand-in ranks it.
      if (porCosto) e.Costo = fallido ? kSinCosto : r.CostoCicloDeVida.value_or(kSinCosto);
      evaluaciones.push_back(e);
      d.Resultados.push_back(r);
      d.Errores.push_back(errores[k]);
    }
    return evaluaciones;
  };

  TOpcionesDimensionado busqueda;
  busqueda.Lote = hilos;
  busqueda.Cancelar = &parada;
  if (porCosto) {
    busqueda.CotaInferior = [&](const TCasoDimensionado& c) {
      TSistemaACostear s;
      s.NPaneles = static_cast<int32_t>(c.NPaneles);
      s.Capacidad = c.Capacidad;
      s.Tension = base.Tension;
      return CotaInferiorDelCosto(precios, s);
    };
  }
  d.Busqueda = BuscarDimensionado(ejePaneles, ejeCapacidades, evaluar, busqueda);
  return d;
}

}  // namespace albor
