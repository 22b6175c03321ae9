#include "study/dimensionado.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "numeric/errores.h"

namespace albor {

namespace {

void ExigirCrecientes(const std::vector<double>& valores, const char* eje) {
  for (std::size_t k = 0; k < valores.size(); ++k) {
    if (!std::isfinite(valores[k]) || (k > 0 && !(valores[k] > valores[k - 1]))) {
      throw ErrorAlbor(
          std::string("BuscarDimensionado: valores de ") + eje + " no finitos o no crecientes",
          ClaseDeError::Rango);
    }
  }
}

class TBusqueda {
 public:
  TBusqueda(const std::vector<double>& paneles, const std::vector<double>& capacidades,
            const TEvaluadorDeCasos& evaluar, const TOpcionesDimensionado& opciones)
      : paneles_(paneles),
        capacidades_(capacidades),
        evaluar_(evaluar),
        opciones_(opciones),
        lote_(std::max<std::size_t>(opciones.Lote, 1)),
        indice_(paneles.size() * capacidades.size()) {}

  TResultadoDimensionado Buscar() {
    if (!paneles_.empty() && !capacidades_.empty()) {
      Escalera();
      if (!violacion_ && !cancelado_) VerificarVecinos();
      if (!violacion_ && !cancelado_ && conCosto_ && opciones_.CotaInferior) Acotar();
      if (violacion_ && !cancelado_) GrillaCompleta();
    }
    r_.Cancelado = cancelado_;
    r_.GrillaCompleta = violacion_ && !cancelado_;
    if (!cancelado_) r_.Elegido = Mejor();
    return std::move(r_);
  }

 private:
  std::size_t Filas() const { return paneles_.size(); }
  std::size_t Columnas() const { return capacidades_.size(); }
  const TEvaluacionCaso* Evaluado(std::size_t i, std::size_t j) const {
    const auto& k = indice_[i * Columnas() + j];
    return k ? &r_.Evaluados[*k].Evaluacion : nullptr;
  }

  // Evaluates the cells not evaluated yet, in batches of at most lote_;
  // false once cancelled.
  bool Evaluar(const std::vector<std::pair<std::size_t, std::size_t>>& celdas) {
    std::vector<TCasoDimensionado> casos;
    std::vector<bool> pedida(indice_.size());  // a cell named twice goes once
    for (const auto& [i, j] : celdas) {
      if (Evaluado(i, j) || pedida[i * Columnas() + j]) continue;
      pedida[i * Columnas() + j] = true;
      casos.push_back({i, j, paneles_[i], capacidades_[j]});
    }
    const auto cancelado = [&] { return opciones_.Cancelar && opciones_.Cancelar->load(); };
    for (std::size_t desde = 0; desde < casos.size(); desde += lote_) {
      if (cancelado()) return !(cancelado_ = true);
      const std::vector<TCasoDimensionado> lote(
          casos.begin() + static_cast<std::ptrdiff_t>(desde),
          casos.begin() + static_cast<std::ptrdiff_t>(std::min(casos.size(), desde + lote_)));
      const std::vector<TEvaluacionCaso> evaluaciones = evaluar_(lote);
      if (evaluaciones.size() != lote.size()) {
        if (cancelado()) return !(cancelado_ = true);
        throw ErrorAlbor("BuscarDimensionado: " + std::to_string(evaluaciones.size()) +
                             " evaluaciones para " + std::to_string(lote.size()) + " casos",
                         ClaseDeError::Rango);
      }
      for (std::size_t k = 0; k < lote.size(); ++k) Registrar(lote[k], evaluaciones[k]);
    }
    if (cancelado()) return !(cancelado_ = true);
    return true;
  }

  void Registrar(const TCasoDimensionado& caso, const TEvaluacionCaso& e) {
    const bool conCosto = e.Costo.has_value();
    if (!r_.Evaluados.empty() && conCosto != conCosto_) {
      throw ErrorAlbor("BuscarDimensionado: costo presente en unos casos y ausente en otros",
                       ClaseDeError::Rango);
    }
    if (conCosto && !std::isfinite(*e.Costo)) {
      throw ErrorAlbor("BuscarDimensionado: costo no finito", ClaseDeError::Rango);
    }
    conCosto_ = conCosto;
    // The new case against every one evaluated before it: a smaller case
    // (no more panels, no more capacity) that meets the criterion when the
    // larger does not, or that costs more, breaks the staircase.
    for (const TCasoEvaluado& otro : r_.Evaluados) {
      const TCasoDimensionado& o = otro.Caso;
      const bool menor =
          o.IndicePaneles <= caso.IndicePaneles && o.IndiceCapacidad <= caso.IndiceCapacidad;
      const bool mayor =
          o.IndicePaneles >= caso.IndicePaneles && o.IndiceCapacidad >= caso.IndiceCapacidad;
      if (menor && !Monotono(otro.Evaluacion, e)) violacion_ = true;
      if (mayor && !Monotono(e, otro.Evaluacion)) violacion_ = true;
    }
    indice_[caso.IndicePaneles * Columnas() + caso.IndiceCapacidad] = r_.Evaluados.size();
    r_.Evaluados.push_back({caso, e});
  }

  // `chico` lies at or below `grande` on both axes. With a lower bound the
  // cost is not assumed to grow with the system, so only verdicts count.
  bool Monotono(const TEvaluacionCaso& chico, const TEvaluacionCaso& grande) const {
    if (chico.Cumple && !grande.Cumple) return false;
    if (opciones_.CotaInferior) return true;
    return !(chico.Costo && grande.Costo && *chico.Costo > *grande.Costo);
  }

  // The staircase's edge row by row. `borde` is the previous row's edge: the
  // first capacity that met the criterion there (Columnas() when none did);
  // by monotonicity this row's edge lies at or left of it.
  void Escalera() {
    std::size_t borde = Columnas();
    bordes_.assign(Filas(), 0);
    for (std::size_t i = 0; i < Filas() && !violacion_ && !cancelado_; ++i) {
      // With the size as objective the first row that meets it holds the
      // answer; with costs, once the edge reaches the first capacity every
      // later row's cases meet the criterion and cost at least that corner
      // (or, with a lower bound, are left to Acotar).
      if (borde == 0 || (!conCosto_ && borde < Columnas())) return;
      borde = bordes_[i] = Fila(i, borde);
    }
  }

  // With a lower bound on each case's cost (and no assumption on how the
  // cost grows), the cases the staircase left unevaluated that meet the
  // criterion by monotonicity (right of their row's edge) are evaluated,
  // lowest bound first, while their bound could still beat the best cost
  // found; the rest cost at least their bound, so no more than the best.
  void Acotar() {
    std::vector<std::pair<double, std::pair<std::size_t, std::size_t>>> pendientes;
    for (std::size_t i = 0; i < Filas(); ++i) {
      for (std::size_t j = bordes_[i]; j < Columnas(); ++j) {
        if (!Evaluado(i, j)) {
          const double cota = opciones_.CotaInferior({i, j, paneles_[i], capacidades_[j]});  // [$]
          pendientes.push_back({cota, {i, j}});
        }
      }
    }
    std::sort(pendientes.begin(), pendientes.end());
    std::size_t k = 0;
    while (k < pendientes.size() && !violacion_) {
      const std::optional<std::size_t> mejor = Mejor();
      std::vector<std::pair<std::size_t, std::size_t>> lote;
      for (; k < pendientes.size() && lote.size() < lote_; ++k) {
        const auto& [cota, celda] = pendientes[k];
        if (mejor && !PodriaGanar(cota, celda, r_.Evaluados[*mejor])) break;
        lote.push_back(celda);
      }
      if (lote.empty() || !Evaluar(lote)) return;
    }
  }

  // A case whose cost is at least `cota` could still be chosen over `mejor`:
  // a lower cost, or the same cost and a smaller case.
  static bool PodriaGanar(double cota, std::pair<std::size_t, std::size_t> celda,
                          const TCasoEvaluado& mejor) {
    if (cota != *mejor.Evaluacion.Costo) return cota < *mejor.Evaluacion.Costo;
    return celda < std::pair(mejor.Caso.IndicePaneles, mejor.Caso.IndiceCapacidad);
  }

  // Row i's edge, known to lie in [0, techo]; techo itself is feasible by
  // inference unless it is Columnas().
  std::size_t Fila(std::size_t i, std::size_t techo) {
    std::size_t piso = 0;  // the first capacity not known to fail
    bool acotado = false;  // a failing case seen in this row
    std::size_t salto = 0;
    const std::size_t inicio = techo;
    while (piso < techo) {
      std::vector<std::pair<std::size_t, std::size_t>> celdas;
      if (!acotado) {
        // Gallop left from the previous edge: 1, 2, 4... capacities back,
        // since the edge usually moves little from one row to the next.
        for (std::size_t k = 0; k < lote_; ++k, ++salto) {
          const std::size_t atras = salto < 63 ? std::size_t{1} << salto : inicio;
          const std::size_t j = atras >= inicio - piso ? piso : inicio - atras;
          if (j < techo) celdas.push_back({i, j});
          if (j == piso) break;
        }
      } else {
        // Cut [piso, techo) into lote + 1 parts.
        for (std::size_t k = 1; k <= lote_; ++k) {
          celdas.push_back({i, piso + (techo - piso) * k / (lote_ + 1)});
        }
      }
      if (!Evaluar(celdas)) return techo;
      for (const auto& [fi, j] : celdas) {
        if (Evaluado(fi, j)->Cumple) {
          techo = std::min(techo, j);
        } else {
          piso = std::max(piso, j + 1);
          acotado = true;
        }
      }
      // A row whose verdicts go back and forth has no edge to narrow.
      if (violacion_ || piso > techo) return techo;
    }
    return techo;
  }

  // The answer's neighbours: under monotonicity the ones before it fail and
  // the ones after it cost no less; evaluating them puts the assumption to
  // the test where it decides the answer.
  void VerificarVecinos() {
    const std::optional<std::size_t> mejor = Mejor();
    if (!mejor) return;
    const std::size_t i = r_.Evaluados[*mejor].Caso.IndicePaneles;
    const std::size_t j = r_.Evaluados[*mejor].Caso.IndiceCapacidad;
    std::vector<std::pair<std::size_t, std::size_t>> vecinos;
    if (i > 0) vecinos.push_back({i - 1, j});
    if (j > 0) vecinos.push_back({i, j - 1});
    if (i + 1 < Filas()) vecinos.push_back({i + 1, j});
    if (j + 1 < Columnas()) vecinos.push_back({i, j + 1});
    Evaluar(vecinos);
  }

  void GrillaCompleta() {
    std::vector<std::pair<std::size_t, std::size_t>> celdas;
    for (std::size_t i = 0; i < Filas(); ++i) {
      for (std::size_t j = 0; j < Columnas(); ++j) celdas.push_back({i, j});
    }
    Evaluar(celdas);
  }

  // The cheapest evaluated case that meets the criterion, the smaller on a
  // tie; with no costs, the smallest.
  std::optional<std::size_t> Mejor() const {
    std::optional<std::size_t> mejor;
    const auto antes = [&](const TCasoEvaluado& a, const TCasoEvaluado& b) {
      if (conCosto_ && *a.Evaluacion.Costo != *b.Evaluacion.Costo)
        return *a.Evaluacion.Costo < *b.Evaluacion.Costo;
      if (a.Caso.IndicePaneles != b.Caso.IndicePaneles)
        return a.Caso.IndicePaneles < b.Caso.IndicePaneles;
      return a.Caso.IndiceCapacidad < b.Caso.IndiceCapacidad;
    };
    for (std::size_t k = 0; k < r_.Evaluados.size(); ++k) {
      if (r_.Evaluados[k].Evaluacion.Cumple &&
          (!mejor || antes(r_.Evaluados[k], r_.Evaluados[*mejor])))
        mejor = k;
    }
    return mejor;
  }

  const std::vector<double>& paneles_;
  const std::vector<double>& capacidades_;
  const TEvaluadorDeCasos& evaluar_;
  const TOpcionesDimensionado& opciones_;
  const std::size_t lote_;
  std::vector<std::optional<std::size_t>> indice_;  // cell → Evaluados
  TResultadoDimensionado r_;
  std::vector<std::size_t> bordes_;  // each row's edge: the first capacity that meets it
  bool conCosto_ = false;
  bool violacion_ = false;
  bool cancelado_ = false;
};

}  // namespace

TResultadoDimensionado BuscarDimensionado(const std::vector<double>& paneles,
                                          const std::vector<double>& capacidades,
                                          const TEvaluadorDeCasos& evaluar,
                                          const TOpcionesDimensionado& opciones) {
  ExigirCrecientes(paneles, "NPaneles");
  ExigirCrecientes(capacidades, "Capacidad");
  if (!evaluar) throw ErrorAlbor("BuscarDimensionado: sin evaluador", ClaseDeError::Rango);
  return TBusqueda(paneles, capacidades, evaluar, opciones).Buscar();
}

}  // namespace albor
