#include "cli/dimensionar.h"

#include <chrono>
#include <cstdio>
#include <iostream>

#include "cli/barrido.h"
#include "cli/progreso.h"
#include "cli/salida.h"
#include "numeric/errores.h"
#include "numeric/formatos.h"
#include "presentacion/textosresultado.h"
#include "study/costosestudio.h"

namespace albor::cli {

namespace fs = std::filesystem;

namespace {

std::string DescribirCaso(const TCasoDimensionado& c) {
  return "NPaneles=" + FormatoCorto(c.NPaneles) + ", Capacidad=" + FormatoCorto(c.Capacidad);
}

}  // namespace

std::string TextoResumenDimensionado(const TDimensionadoEstudio& d, TObjetivoDimensionado objetivo,
                                     std::size_t casosDeLaGrilla, const fs::path& archivo,
                                     double segundos) {
  const bool porCosto = objetivo == TObjetivoDimensionado::Costo;
  std::string s = "Dimensionado (objetivo " + std::string(porCosto ? "costo" : "tamano") +
                  "): " + std::to_string(d.Busqueda.Evaluaciones()) + " estudios de los " +
                  std::to_string(casosDeLaGrilla) + " de la grilla en " + std::to_string(d.Hilos) +
                  (d.Hilos == 1 ? " hilo" : " hilos") + ": " + FormatoFijo(segundos, 6, 1) + " s\n";
  if (d.Busqueda.GrillaCompleta) {
    s += "El escenario no se comporta como se espera (más paneles o más capacidad dieron más "
         "déficit): se corrió la grilla completa.\n";
  }
  s += "Tabla de casos: " + archivo.string() + "\n";
  if (!d.Busqueda.Elegido) {
    return s +
           "Ningún caso cumple: en todos, los días de déficit con probabilidad 90% de no ser "
           "excedidos superan los días de déficit permitidos.\n";
  }
  const std::size_t k = *d.Busqueda.Elegido;
  const TResultadoEstudio& r = d.Resultados.at(k);
  s +=
      std::string(porCosto ? "Sistema más barato que cumple: " : "Sistema más chico que cumple: ") +
      DescribirCaso(d.Busqueda.Evaluados.at(k).Caso) + "\n";
  s += "  " + TextoVeredicto(r) + "\n";
  for (const TFilaDeResultado& fila : FilasDeCostos(r)) {
    s += "  " + fila.Titulo + " " + fila.Valor + (fila.Unidad.empty() ? "" : " " + fila.Unidad) +
         "\n";
  }
  return s;
}

int Dimensionar(const TOrden& orden, std::atomic<bool>& interrumpido) {
  int estado = 0;
  const std::optional<TPreparacionBarrido> barrido = PrepararBarrido(orden, estado);
  if (!barrido) return estado;
  const TPlanBarrido& plan = *barrido->plan;
  const Escenario& base = plan.Base();
  const bool conPrecios = TienePrecios(base);
  if (orden.objetivo == std::string("costo") && !conPrecios) {
    std::cerr << "albor-cli: --objetivo costo necesita precios en el escenario (PrecioPanel, "
                 "PrecioBateriaKWh, CostoFijo, CostoAnual o CostoEnergiaNoServida distinto de "
                 "0); déselos con --fijar o use --objetivo tamano\n";
    return 2;
  }
  TOpcionesDimensionadoEstudio opciones;
  opciones.CarpetaDatos = barrido->datos;
  opciones.Hilos = orden.hilos.value_or(0);
  opciones.Parada = &interrumpido;
  opciones.Objetivo =
      orden.objetivo ? (*orden.objetivo == "costo" ? TObjetivoDimensionado::Costo
                                                   : TObjetivoDimensionado::Tamano)
                     : (conPrecios ? TObjetivoDimensionado::Costo : TObjetivoDimensionado::Tamano);
  // The grid's size bounds the cases the search runs.
  TBarraDeProgreso barra(stderr, static_cast<int>(plan.Casos()), "casos");
  opciones.Progreso = [&barra](std::size_t hechos) { barra.Avanzar(static_cast<int>(hechos)); };
  const TVariableBarrido& paneles =
      plan.Variables()[0].Campo == "NPaneles" ? plan.Variables()[0] : plan.Variables()[1];
  const TVariableBarrido& capacidades =
      plan.Variables()[0].Campo == "NPaneles" ? plan.Variables()[1] : plan.Variables()[0];

  const auto inicio = std::chrono::steady_clock::now();
  TDimensionadoEstudio d;
  try {
    barra.Avanzar(0);
    d = EjecutarDimensionado(base, paneles, capacidades, opciones);
  } catch (const std::exception& e) {
    barra.Terminar();
    std::cerr << "albor-cli: " << TextoDeFallo(e) << '\n';
    return 1;
  }
  barra.Terminar();
  const double segundos =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  const fs::path archivo = barrido->carpeta / NombreArchivoDimensionado;
  if (d.Busqueda.Cancelado) {
    std::cerr << "albor-cli: dimensionado interrumpido; " << NombreArchivoDimensionado << " de "
              << barrido->carpeta.string() << " queda como estaba.\n";
    return 130;
  }
  const TTablaBarrido tabla = d.Tabla();
  try {
    EscribirTablaBarrido(archivo, TextoCsvBarrido(tabla));
  } catch (const ErrorAlbor& e) {
    std::cerr << "albor-cli: " << e.what() << '\n';
    return 1;
  }
  if (orden.json || tabla.HayFallidos()) AvisarSiNoEsUtf8(archivo);
  std::cout << (orden.json
                    ? TextoJsonDimensionado(d, opciones.Objetivo == TObjetivoDimensionado::Costo,
                                            plan.Casos(), archivo)
                    : TextoResumenDimensionado(d, opciones.Objetivo, plan.Casos(), archivo,
                                               segundos));
  if (tabla.HayFallidos()) {
    std::string lista;
    std::size_t n = 0;
    for (std::size_t i = 0; i < d.Errores.size(); ++i) {
      if (d.Errores[i].empty()) continue;
      lista +=
          (n++ > 0 ? "; " : "") + DescribirCaso(d.Busqueda.Evaluados[i].Caso) + ": " + d.Errores[i];
    }
    std::cout.flush();
    std::cerr << "albor-cli: "
              << (n == 1 ? "Falló 1 caso: " : "Fallaron " + std::to_string(n) + " casos: ") << lista
              << '\n';
    return 1;
  }
  return 0;
}

}  // namespace albor::cli
