#include "study/costosestudio.h"

namespace albor {

TPrecios PreciosDelEscenario(const Escenario& e) {
  TPrecios p;
  p.PrecioPanel = e.PrecioPanel;
  p.PrecioBateriaKWh = e.PrecioBateriaKWh;
  p.CostoFijo = e.CostoFijo;
  p.CostoAnual = e.CostoAnual;
  p.VidaDelProyecto = e.VidaDelProyecto;
  p.TasaDeDescuento = e.TasaDeDescuento;
  p.CostoEnergiaNoServida = e.CostoEnergiaNoServida;
  return p;
}

bool TienePrecios(const Escenario& e) {
  // The project's life and the rate only weigh prices: alone they cost 0.
  return e.PrecioPanel != 0 || e.PrecioBateriaKWh != 0 || e.CostoFijo != 0 || e.CostoAnual != 0 ||
         e.CostoEnergiaNoServida != 0;
}

bool EsCampoDePrecio(std::string_view nombre) {
  for (const char* precio : {"PrecioPanel", "PrecioBateriaKWh", "CostoFijo", "CostoAnual",
                             "VidaDelProyecto", "TasaDeDescuento", "CostoEnergiaNoServida"}) {
    if (nombre == precio) return true;
  }
  return false;
}

TSistemaACostear SistemaACostear(const Escenario& e, const TResultadoEstudio& r) {
  TSistemaACostear s;
  s.NPaneles = e.NPaneles;
  s.Capacidad = e.Capacidad;
  s.Tension = e.Tension;
  s.AniosVidaBateria = r.AniosVidaBateria;
  s.EnergiaNoServidaMedia = r.EnergiaNoServidaMedia;
  s.EnergiaServidaMedia = r.EnergiaServidaMedia;
  return s;
}

std::optional<TCostos> CostosDelEstudio(const Escenario& e, const TResultadoEstudio& r) {
  if (!TienePrecios(e)) return std::nullopt;
  return CalcularCostos(PreciosDelEscenario(e), SistemaACostear(e, r));
}

void AsentarCostos(const Escenario& e, TResultadoEstudio& r) {
  const std::optional<TCostos> c = CostosDelEstudio(e, r);
  r.CostoInicial = c ? std::optional(c->CostoInicial) : std::nullopt;
  r.CostoCicloDeVida = c ? std::optional(c->CostoCicloDeVida) : std::nullopt;
  r.CostoDeLaEnergia = c ? std::optional(c->CostoDeLaEnergia) : std::nullopt;
}

}  // namespace albor
