#include "cli/argumentos.h"

#include <charconv>

namespace albor::cli {

namespace {

TLecturaDeOrden Error(std::string texto) { return {std::nullopt, std::move(texto)}; }

}  // namespace

TLecturaDeOrden LeerOrden(const std::vector<std::string>& argumentos) {
  TOrden orden;
  if (argumentos.empty()) return Error("falta la orden: ejecutar o nuevo");
  for (const auto& a : argumentos) {
    if (a == "--help" || a == "-h" || a == "ayuda") return {orden, {}};
  }
  if (argumentos[0] == "--version") {
    orden.tipo = TOrden::Tipo::Version;
    return {orden, {}};
  }
  const std::string& verbo = argumentos[0];
  if (verbo == "ejecutar") {
    orden.tipo = TOrden::Tipo::Ejecutar;
  } else if (verbo == "nuevo") {
    orden.tipo = TOrden::Tipo::Nuevo;
  } else {
    return Error("orden desconocida: " + verbo);
  }
  for (std::size_t i = 1; i < argumentos.size(); ++i) {
    const std::string& a = argumentos[i];
    const bool esEjecutar = orden.tipo == TOrden::Tipo::Ejecutar;
    if (esEjecutar && a == "--json") {
      orden.json = true;
    } else if (!esEjecutar && a == "--forzar") {
      orden.forzar = true;
    } else if (esEjecutar && a == "--datos") {
      if (++i == argumentos.size()) return Error("--datos necesita una carpeta");
      orden.datos = argumentos[i];
    } else if (esEjecutar && a == "--series") {
      if (++i == argumentos.size()) return Error("--series necesita una carpeta");
      orden.series = argumentos[i];
    } else if (esEjecutar && a == "--anios") {
      if (++i == argumentos.size()) return Error("--anios necesita un número de años");
      const std::string& texto = argumentos[i];
      int anios = 0;
      const auto [fin, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), anios);
      // Whether the number of years is allowed is the scenario's checks' to say.
      if (ec != std::errc() || fin != texto.data() + texto.size()) {
        return Error("--anios necesita un número entero de años, no '" + texto + "'");
      }
      orden.anios = anios;
    } else if (!a.empty() && a[0] == '-') {
      return Error("opción desconocida: " + a);
    } else if (!orden.escenario) {
      orden.escenario = a;
    } else {
      return Error("sobra el argumento: " + a);
    }
  }
  if (orden.tipo == TOrden::Tipo::Nuevo && !orden.escenario) {
    return Error("nuevo necesita el nombre del archivo de escenario");
  }
  return {orden, {}};
}

std::string TextoDeAyuda() {
  return R"(Uso:
  albor-cli ejecutar [ESCENARIO.esc] [--datos CARPETA] [--anios N] [--json]
                    [--series CARPETA]
  albor-cli nuevo ARCHIVO.esc [--forzar]
  albor-cli --version
  albor-cli --help

Albor simula hora a hora, a lo largo de muchos años sintéticos, un sistema
fotovoltaico aislado (paneles, banco de baterías y carga) y estima cuántos
días al año la carga queda sin atender, cuánta energía solar se desperdicia y
cuántos años dura la batería.

Órdenes:
  ejecutar   Corre un estudio, igual que el botón "Ejecutar" del programa.
             Sin ESCENARIO usa el escenario por defecto y deja los archivos de
             resultados (ddye.xlt y albor-sal2.xlt) en la carpeta actual; con
             ESCENARIO los deja en la carpeta de ese archivo. Imprime los
             resultados del cuadro "Resultados" con sus unidades, los años
             completos simulados, la energía no servida y el veredicto: si los
             días de déficit con probabilidad 90% de no ser excedidos quedan
             dentro de los días de déficit permitidos.
  nuevo      Escribe el escenario por defecto en ARCHIVO.esc; no reemplaza un
             archivo que ya existe salvo con --forzar.

Opciones de ejecutar:
  --datos CARPETA  Toma los cuatro archivos de datos del sitio (adatos,
                   ModeloKT.txt, rn01.dat, mat12.dat) de CARPETA en lugar de
                   la carpeta del programa.
  --anios N        Simula N años (de 2 a 100000) en lugar de los del escenario.
  --json           Imprime un objeto JSON con los datos del escenario y los
                   resultados; las claves llevan sus unidades (docs/json.md).
  --series CARPETA Escribe en CARPETA (la crea si falta) las series del
                   estudio en CSV (UTF-8, punto decimal): anual.csv (días de
                   déficit y de exceso de cada año completo), mensual.csv (el
                   balance de energía de cada mes, promedio por año, en kWh)
                   y semana.csv (la carga de la batería hora a hora en una
                   semana de invierno del segundo año completo, en Ah).

Mientras corre en una terminal, muestra en la salida de errores una barra de
progreso con los años simulados, el tiempo transcurrido y el que falta.
Ctrl-C detiene el estudio: los archivos de resultados anteriores quedan como
estaban y el estado de salida es 130.

Estado de salida: 0 si todo salió bien, 1 si el estudio falló (el error se
escribe en la salida de errores), 2 si la orden está mal escrita.
)";
}

}  // namespace albor::cli
