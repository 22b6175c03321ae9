/*
 * Turns the command-line words into a TOrden for one verb, or into an error text, and applies the
 * --fijar and --quimica values to a scenario. LeerOrden looks for a help word anywhere first, then
 * --version, then the verb. sitio and aparatos parse their own options and return early, while
 * ejecutar, nuevo, barrido and dimensionar share one option loop whose accepted options depend on
 * the verb; per-verb checks of what must be present follow that loop. LeerVariable and LeerFijado
 * parse the CAMPO=… values, and only LeerFijado checks the field against the scenario's fields.
 * AplicarFijados runs later, on the scenario read from disk, and checks all fields together.
 */
#include "cli/argumentos.h"

#include <algorithm>
#include <charconv>

#include "scenario/campos.h"
#include "study/sistema.h"
#include "study/validacion.h"

namespace albor::cli {

namespace {

// An error result: no order, only the message.
TLecturaDeOrden Error(std::string texto) { return {std::nullopt, std::move(texto)}; }

// The whole text as a number, or nothing.
template <class T>
std::optional<T> Numero(const std::string& texto) {
  T valor{};
  const auto [fin, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  // The number must fill the whole text. from_chars accepts no leading blanks or '+', so " 5" and
  // "+5" are refused, and for unsigned a leading '-' is refused too.
  if (ec != std::errc() || fin != texto.data() + texto.size()) return std::nullopt;
  return valor;
}

// CAMPO=DESDE:HASTA[:PASO]; whether the range is valid is the sweep's to say.
std::optional<TVariableBarrido> LeerVariable(const std::string& texto, std::string& error) {
  const std::size_t igual = texto.find('=');
  std::vector<std::string> partes;
  if (igual != std::string::npos) {
    // Everything after the first '=' is split at each ':', keeping empty pieces. "NPaneles=2:10:2"
    // gives 2, 10 and 2; "X=1::3" gives 1, an empty piece and 3, and the empty piece then fails as
    // a number.
    for (std::size_t inicio = igual + 1;;) {
      const std::size_t dosPuntos = texto.find(':', inicio);
      // When no ':' is left, dosPuntos is npos and substr takes the rest of the text.
      partes.push_back(texto.substr(inicio, dosPuntos - inicio));
      if (dosPuntos == std::string::npos) break;
      inicio = dosPuntos + 1;
    }
  }
  // An empty field name, no '=', a single value or more than three pieces is refused. With two
  // pieces, Paso keeps whatever TVariableBarrido gives it.
  if (igual == 0 || igual == std::string::npos || partes.size() < 2 || partes.size() > 3) {
    error = "--variar necesita CAMPO=DESDE:HASTA[:PASO], no '" + texto + "'";
    return std::nullopt;
  }
  TVariableBarrido variable;
  // The field name is not looked up here: whether it exists and can be varied is left to the
  // sweep.
  variable.Campo = texto.substr(0, igual);
  // The pieces map in order onto Desde, Hasta and Paso, so one loop fills whichever are present.
  double* const destinos[] = {&variable.Desde, &variable.Hasta, &variable.Paso};
  for (std::size_t i = 0; i < partes.size(); ++i) {
    const std::optional<double> x = Numero<double>(partes[i]);
    if (!x) {
      error = "--variar " + variable.Campo + ": '" + partes[i] + "' no es un número";
      return std::nullopt;
    }
    *destinos[i] = *x;
  }
  return variable;
}

// CAMPO=VALOR: a field of the scenario and a value it can hold on its own
// (the checks that tie fields together are the study's).
std::optional<std::pair<std::string, double>> LeerFijado(const std::string& texto,
                                                         std::string& error) {
  const std::size_t igual = texto.find('=');
  if (igual == 0 || igual == std::string::npos) {
    error = "--fijar necesita CAMPO=VALOR, no '" + texto + "'";
    return std::nullopt;
  }
  const std::string nombre = texto.substr(0, igual);
  const std::string valor = texto.substr(igual + 1);
  // Unlike --variar, the field is looked up now, so an unknown name fails while the order is still
  // being read.
  const TCampoEscenario* const campo = BuscarCampo(nombre);
  if (campo == nullptr) {
    error = "--fijar: el escenario no tiene ningún campo llamado «" + nombre + "»";
    return std::nullopt;
  }
  const std::optional<double> x = Numero<double>(valor);
  if (!x) {
    error = "--fijar " + nombre + ": '" + valor + "' no es un número";
    return std::nullopt;
  }
  // The range is checked only if the type check passes, so a value gets at most one message, and
  // the type's message comes first.
  std::optional<std::string> problema = ProblemaDeTipo(*campo, *x);
  if (!problema) problema = ProblemaDeRango(*campo, *x);
  if (problema) {
    error = "--fijar " + nombre + ": " + *problema;
    return std::nullopt;
  }
  // The text before '=' is kept as typed; AplicarFijados later matches it against the field named
  // in a scenario problem.
  return std::make_pair(nombre, *x);
}

}  // namespace

TLecturaDeOrden LeerOrden(const std::vector<std::string>& argumentos) {
  TOrden orden;
  // No words at all is an error, not a request for help.
  if (argumentos.empty()) return Error("falta la orden: ejecutar, barrido, dimensionar o nuevo");
  for (const auto& a : argumentos) {
    // A help word anywhere returns the order with its tipo untouched, before the verb or any
    // option is checked, so "barrido --help" and even "xyz ayuda" return no error.
    if (a == "--help" || a == "-h" || a == "ayuda") return {orden, {}};
  }
  // --version counts only as the first word; after a verb, it falls through to the option loop as
  // an unknown option.
  if (argumentos[0] == "--version") {
    orden.tipo = TOrden::Tipo::Version;
    return {orden, {}};
  }
  const std::string& verbo = argumentos[0];
  if (verbo == "ejecutar") {
    orden.tipo = TOrden::Tipo::Ejecutar;
  } else if (verbo == "nuevo") {
    orden.tipo = TOrden::Tipo::Nuevo;
  } else if (verbo == "barrido") {
    orden.tipo = TOrden::Tipo::Barrido;
  } else if (verbo == "sitio") {
    orden.tipo = TOrden::Tipo::Sitio;
    // sitio hands each remaining word to LeerOpcionDeSitio. A false return means an unknown
    // option, and an ErrorAlbor it throws becomes the order's error text.
    for (std::size_t i = 1; i < argumentos.size(); ++i) {
      try {
        if (!LeerOpcionDeSitio(argumentos, i, orden.sitio)) {
          return Error("opción desconocida: " + argumentos[i]);
        }
      } catch (const ErrorAlbor& e) {
        return Error(e.what());
      }
    }
    // Once every option is read, FaltaEnOrdenSitio reports whatever the options left out.
    if (const auto falta = FaltaEnOrdenSitio(orden.sitio)) return Error(*falta);
    return {orden, {}};
  } else if (verbo == "aparatos") {
    orden.tipo = TOrden::Tipo::Aparatos;
    TOrdenAparatos& a = orden.aparatos;
    bool hayEscenario = false;
    for (std::size_t i = 1; i < argumentos.size(); ++i) {
      const std::string& x = argumentos[i];
      if (x == "--importar" || x == "--exportar") {
        // The value is the next word, whatever it is, even one starting with '-'. Repeating
        // --importar or --exportar replaces the earlier path.
        if (++i == argumentos.size()) return Error(x + " necesita un archivo CSV");
        (x == "--importar" ? a.importar : a.exportar) = argumentos[i];
      } else if (x == "--aplicar") {
        a.aplicar = true;
      } else if (!x.empty() && x[0] == '-') {
        // Any other word starting with '-' is unknown; the first plain word is the scenario, and a
        // second plain word is an error.
        return Error("opción desconocida: " + x);
      } else if (!hayEscenario) {
        a.escenario = x;
        hayEscenario = true;
      } else {
        return Error("sobra el argumento: " + x);
      }
    }
    // Only the scenario path is required, so a bare "aparatos ESCENARIO" just lists the table.
    if (!hayEscenario) return Error("aparatos necesita el archivo de escenario");
    return {orden, {}};
  } else if (verbo == "dimensionar") {
    orden.tipo = TOrden::Tipo::Dimensionar;
  } else {
    return Error("orden desconocida: " + verbo);
  }
  // This loop serves ejecutar, nuevo, barrido and dimensionar alike; word 0 is the verb, so it
  // starts at 1.
  for (std::size_t i = 1; i < argumentos.size(); ++i) {
    const std::string& a = argumentos[i];
    const bool esDimensionar = orden.tipo == TOrden::Tipo::Dimensionar;
    // The search runs its cases as a sweep does: it takes the sweep's options.
    const bool esBarrido = orden.tipo == TOrden::Tipo::Barrido || esDimensionar;
    const bool esEjecutar = orden.tipo == TOrden::Tipo::Ejecutar;
    // Both run studies: they share the options that say how.
    const bool correEstudios = esEjecutar || esBarrido;
    // These ejecutar-only options get a specific message under barrido and dimensionar. The test
    // must come before the generic '-' case below, which would otherwise call them unknown.
    if (esBarrido && (a == "--csv" || a == "--series" || a == "--sin-registro-horario")) {
      return Error(a + (esDimensionar
                            ? " no se usa con dimensionar: sus casos no escriben los archivos de "
                              "resultados ni las series"
                            : " no se usa con barrido: un barrido no escribe los archivos de "
                              "resultados ni las series de sus casos"));
    } else if (esDimensionar && a == "--objetivo") {
      // --objetivo takes exactly costo or tamano; a missing word or any other word fails, and a
      // repeated --objetivo keeps the last one.
      if (++i == argumentos.size() || (argumentos[i] != "costo" && argumentos[i] != "tamano")) {
        return Error("--objetivo necesita costo o tamano");
      }
      orden.objetivo = argumentos[i];
    } else if (correEstudios && a == "--json") {
      orden.json = true;
    } else if (esEjecutar && a == "--csv") {
      orden.csv = true;
    } else if (orden.tipo == TOrden::Tipo::Nuevo && a == "--forzar") {
      orden.forzar = true;
    } else if (esEjecutar && a == "--sin-registro-horario") {
      // This only turns the hourly log off; nothing here turns it back on.
      orden.registroHorario = false;
    } else if (correEstudios && a == "--datos") {
      if (++i == argumentos.size()) return Error("--datos necesita una carpeta");
      orden.datos = argumentos[i];
    } else if (correEstudios && a == "--sol") {
      // The site folder's sun: its generator or its measured years.
      if (++i == argumentos.size()) return Error("--sol necesita medido o sintetico");
      if (argumentos[i] != "medido" && argumentos[i] != "sintetico") {
        return Error("--sol necesita medido o sintetico, no '" + argumentos[i] + "'");
      }
      // --sol becomes a fijado of SolMedido (1 for medido, 0 for sintetico). AplicarFijados sets
      // fijados in order, so whichever of --sol and a --fijar SolMedido comes later wins.
      orden.fijados.emplace_back("SolMedido", argumentos[i] == "medido" ? 1.0 : 0.0);
    } else if (esBarrido && a == "--variar") {
      if (++i == argumentos.size()) return Error("--variar necesita CAMPO=DESDE:HASTA[:PASO]");
      std::string error;
      const std::optional<TVariableBarrido> variable = LeerVariable(argumentos[i], error);
      if (!variable) return Error(error);
      orden.variables.push_back(*variable);
    } else if (correEstudios && a == "--fijar") {
      if (++i == argumentos.size()) return Error("--fijar necesita CAMPO=VALOR");
      std::string error;
      const auto fijado = LeerFijado(argumentos[i], error);
      if (!fijado) return Error(error);
      orden.fijados.push_back(*fijado);
    } else if (correEstudios && a == "--quimica") {
      if (++i == argumentos.size()) return Error("--quimica necesita el nombre de una química");
      // The chemistry name is checked now, which AplicarFijados relies on when it dereferences the
      // lookup without testing it.
      if (BuscarQuimica(argumentos[i]) == nullptr) {
        return Error("--quimica: no hay ninguna química llamada «" + argumentos[i] +
                     "» (OPzS, AGM, GEL o LiFePO4)");
      }
      orden.quimica = argumentos[i];
    } else if (esBarrido && a == "--hilos") {
      if (++i == argumentos.size()) return Error("--hilos necesita un número de hilos");
      const std::optional<unsigned> hilos = Numero<unsigned>(argumentos[i]);
      // Only 1 to 1024 threads are accepted. Text, 0, anything larger, and negatives (refused by
      // Numero<unsigned>) all fail.
      if (!hilos || *hilos == 0 || *hilos > 1024) {
        return Error("--hilos necesita un número entero de 1 a 1024, no '" + argumentos[i] + "'");
      }
      orden.hilos = *hilos;
    } else if (esEjecutar && a == "--series") {
      if (++i == argumentos.size()) return Error("--series necesita una carpeta");
      orden.series = argumentos[i];
    } else if (correEstudios && a == "--anios") {
      // The value is the next word even if it starts with '-', so "--anios -5" is read as −5 and
      // left to the scenario checks.
      if (++i == argumentos.size()) return Error("--anios necesita un número de años");
      const std::string& texto = argumentos[i];
      const std::optional<int> anios = Numero<int>(texto);
      // Whether the number of years is allowed is the scenario's checks' to say.
      if (!anios) return Error("--anios necesita un número entero de años, no '" + texto + "'");
      orden.anios = *anios;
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
  // barrido needs a scenario and at least one --variar; their count and ranges beyond that are the
  // sweep's to check.
  if (orden.tipo == TOrden::Tipo::Barrido) {
    if (!orden.escenario) return Error("barrido necesita el archivo de escenario");
    if (orden.variables.empty()) {
      return Error("barrido necesita al menos un --variar CAMPO=DESDE:HASTA[:PASO]");
    }
  }
  if (orden.tipo == TOrden::Tipo::Dimensionar) {
    if (!orden.escenario) return Error("dimensionar necesita el archivo de escenario");
    // varia is true when exactly one --variar names the field. Together with the size test of 2,
    // this accepts only one NPaneles and one Capacidad, so two NPaneles entries fail.
    const auto varia = [&orden](const char* campo) {
      return std::count_if(orden.variables.begin(), orden.variables.end(),
                           [campo](const TVariableBarrido& v) { return v.Campo == campo; }) == 1;
    };
    if (orden.variables.size() != 2 || !varia("NPaneles") || !varia("Capacidad")) {
      return Error(
          "dimensionar necesita --variar NPaneles=DESDE:HASTA[:PASO] y --variar "
          "Capacidad=DESDE:HASTA[:PASO], y ningún otro campo");
    }
  }
  return {orden, {}};
}

std::optional<std::string> AplicarFijados(const TOrden& orden, Escenario& escenario) {
  // With nothing to apply, the scenario is returned as it is, without running RevisarEscenario.
  if (orden.fijados.empty() && !orden.quimica) return std::nullopt;
  // The chemistry goes first, so a --fijar of a battery field overrides the chemistry's value for
  // that field.
  if (orden.quimica) AplicarQuimica(escenario, *BuscarQuimica(*orden.quimica));
  // Fijados are set in the order given, so a later value for the same field replaces an earlier
  // one.
  for (const auto& [campo, valor] : orden.fijados) FijarCampo(escenario, campo, valor);
  // A value may be wrong only beside the others (a battery's life curve).
  const std::vector<TProblemaEscenario> problemas = RevisarEscenario(escenario);
  if (problemas.empty()) return std::nullopt;
  // Only the first problem is reported. It is charged to "--fijar CAMPO" when CAMPO is one of the
  // fixed fields, and to "--fijar" in general otherwise, even when the fault lies in a value the
  // scenario already had.
  const TProblemaEscenario& p = problemas.front();
  for (const auto& fijado : orden.fijados) {
    if (fijado.first == p.Campo) return "--fijar " + p.Campo + ": " + p.Mensaje;
  }
  return "--fijar: " + p.Mensaje;
}

std::string TextoDeAyuda() {
  // Returns the help for --help, -h and ayuda. It lists each verb's options and accepted words, so
  // it must change together with LeerOrden whenever an option is added or its values change.
  return R"(Uso:
  albor-cli ejecutar [ESCENARIO.esc] [--datos CARPETA] [--anios N] [--json] [--csv]
                     [--series CARPETA] [--sin-registro-horario]
                     [--sol medido|sintetico] [--quimica CLAVE] [--fijar CAMPO=VALOR ...]
  albor-cli barrido ESCENARIO.esc --variar CAMPO=DESDE:HASTA[:PASO] ...
                    [--hilos N] [--datos CARPETA] [--anios N] [--json]
                    [--sol medido|sintetico] [--quimica CLAVE] [--fijar CAMPO=VALOR ...]
  albor-cli dimensionar ESCENARIO.esc --variar NPaneles=DESDE:HASTA[:PASO]
                        --variar Capacidad=DESDE:HASTA[:PASO]
                        [--objetivo costo|tamano] [--hilos N] [--datos CARPETA]
                        [--anios N] [--json] [--fijar CAMPO=VALOR ...]
  albor-cli nuevo ARCHIVO.esc [--forzar]
  albor-cli aparatos ESCENARIO.esc [--importar ARCHIVO.csv] [--aplicar]
                     [--exportar ARCHIVO.csv]
  albor-cli sitio ARCHIVO... --salida CARPETA [--formato FORMATO] [--nombre TEXTO]
                  [--latitud G] [--longitud G] [--zona-horaria H]
                  [--marca inicio|centro|fin]
  albor-cli sitio --mensual G1,...,G12 --latitud G --longitud G --salida CARPETA
                  [--temperatura T1,...,T12] [--nombre TEXTO]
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
  barrido    Corre un estudio por cada combinación de los valores de uno a
             tres campos numéricos del escenario (--variar, una vez por
             campo), en todos los núcleos. No escribe los archivos de
             resultados de cada estudio: escribe barrido.csv junto a
             ESCENARIO, una línea por caso con los valores variados, las
             cifras de los resultados y el veredicto ("cumple" o "no
             cumple"), e imprime el sistema más chico que cumple (menos
             paneles, luego menor capacidad, luego los demás campos de
             menor a mayor) o dice que ninguno cumple.
  dimensionar
             Busca, entre los paneles y las capacidades de los dos --variar,
             el sistema más barato (--objetivo costo: menor costo del ciclo
             de vida a los precios del escenario) o el más chico (--objetivo
             tamano, el de barrido) que cumple, sin correr toda la grilla:
             sigue el borde de los casos que cumplen y la corre entera solo
             si el escenario no se comporta como se espera (más paneles o
             más capacidad nunca dan más déficit). Escribe los casos que
             corrió en dimensionado.csv junto a ESCENARIO (las columnas de
             barrido.csv) e imprime el caso elegido o que ninguno cumple.
             Sin precios en el escenario el objetivo es tamano; con precios,
             costo.
  nuevo      Escribe el escenario por defecto en ARCHIVO.esc; no reemplaza un
             archivo que ya existe salvo con --forzar.
  aparatos   Muestra la tabla de aparatos del escenario: cada aparato con su
             energía diaria, la energía diaria de todos, la potencia pico y
             la de alterna (para el inversor), y si la curva de carga es la
             de la tabla. --importar reemplaza la tabla por la del archivo
             CSV (nombre,potencia [W],cantidad,horas de uso [h/día],horas,
             tipo; las horas como "18-22" o "6 18-22", el tipo CA o CC),
             llena con ella la curva de carga y guarda el escenario;
             --aplicar llena la curva con la tabla que ya tiene y lo guarda;
             --exportar escribe la tabla en ese CSV (docs/aparatos.md).
  sitio      Importa una serie horaria medida de irradiancia (uno o varios
             archivos del mismo sitio: EPW, TMY3, PVGIS, NSRDB o CSV propio),
             ajusta a ella el modelo del sitio y escribe la carpeta de datos
             del sitio CARPETA (sitio.json, dias.csv y validacion.csv).
             Imprime el sitio, los años, los días dejados fuera y la serie
             frente a 100 años sintéticos del modelo ajustado.
             Con --mensual arma el sitio con doce medias mensuales de la
             irradiación global diaria en lugar de una serie (docs/sitio.md).

Opciones de ejecutar:
  --datos CARPETA  Toma los cuatro archivos de datos del sitio (adatos,
                   ModeloKT.txt, rn01.dat, mat12.dat) de CARPETA en lugar de
                   la carpeta del programa, o los datos del sitio importado
                   en CARPETA con albor-cli sitio.
  --sol medido|sintetico
                   Con los datos de un sitio importado de una serie medida:
                   medido repite los años medidos, en orden, año tras año
                   (el modelo "Años medidos", SolMedido=1); sintetico (por
                   omisión) sortea los años con el modelo ajustado al sitio.
  --anios N        Simula N años (de 2 a 100000) en lugar de los del escenario.
  --csv            Escribe además las tablas como CSV en UTF-8 con fechas ISO
                   (ddye.csv, albor-sal2.csv y panlog.csv), que una planilla
                   abre con doble clic.
  --json           Imprime un objeto JSON con los datos del escenario y los
                   resultados; las claves llevan sus unidades (docs/json.md).
  --series CARPETA Escribe en CARPETA (la crea si falta) las series del
                   estudio en CSV (UTF-8, punto decimal): anual.csv (días de
                   déficit y de exceso de cada año completo), mensual.csv (el
                   balance de energía de cada mes, en kWh/mes, promedio de
                   los años, y la irradiación del día medio del mes en el
                   plano horizontal y en el de los paneles, en kWh/m²/día),
                   semana.csv (la carga de la batería hora a hora en una
                   semana de invierno del segundo año completo, en Ah) y
                   diario.csv (la irradiación horizontal y en el plano, en
                   kWh/m², y el índice de claridad KT de cada día).
  --fijar CAMPO=VALOR
                   Da a CAMPO (su nombre en el escenario: NPaneles, Capacidad,
                   CurvaDeCarga[7], UsarModeloCEGH...) el valor VALOR en lugar
                   del que tiene el escenario, sin cambiar el archivo; los sí
                   o no valen 0 o 1. Se puede repetir. Un campo desconocido o
                   un valor que el campo no admite es un error de la orden.
  --quimica CLAVE   Da a la batería los valores típicos de una química (OPzS,
                   AGM, GEL o LiFePO4): rendimiento de carga, profundidad
                   permitida, los dos puntos de la curva de vida, vida de
                   calendario y tensión de carga (docs/baterias.md). Se aplica
                   antes de --fijar, que puede cambiar cualquiera de ellos.
  --sin-registro-horario
                   No escribe panlog.xlt, el registro de la energía de los
                   paneles hora por hora (unos 12 MB en cien años); el
                   estudio corre más rápido y sus resultados no cambian.

Opciones de sitio:
  --salida CARPETA La carpeta del sitio que se escribe (se crea si falta).
  --formato FORMATO
                   auto (por omisión: se reconoce por el contenido), epw,
                   tmy3, pvgis-csv, pvgis-json, nsrdb o csv.
  --nombre TEXTO   El nombre del sitio, en lugar del que da el archivo.
  --latitud G, --longitud G
                   Las coordenadas del sitio, en lugar de las del archivo:
                   grados con signo, norte y este positivos (-33.5), o con la
                   letra del hemisferio (33.5S, 70.6W).
  --zona-horaria H La hora estándar local, en horas respecto de UTC (-4,
                   5.5); la necesita un CSV propio cuyas fechas no la llevan.
  --marca inicio|centro|fin
                   Dónde cae la fecha de cada registro de un CSV propio en su
                   hora (por omisión, inicio).
  --mensual G1,...,G12
                   Doce medias mensuales de la irradiación global horizontal
                   diaria en kWh/m²/día, enero primero, en lugar de archivos;
                   necesita --latitud y --longitud.
  --temperatura T1,...,T12
                   Con --mensual, las temperaturas medias de cada mes en °C.

Opciones de barrido (además de --datos, --anios, --sol, --fijar, --quimica y --json):
  --variar CAMPO=DESDE:HASTA[:PASO]
                   Varía CAMPO (su nombre en el escenario: NPaneles,
                   Capacidad, Tension, Angulo, CurvaDeCarga[7]...) de DESDE a
                   HASTA con PASO (1 si falta). Los casos van en orden, con
                   el primer campo como el más externo; hasta 10000 casos.
                   No se varían los interruptores (UnAnguloPorMes,
                   UsarModeloCEGH) ni un campo que el estudio no usa: Angulo
                   con un ángulo por mes, AngulosMensuales[M] sin él.
  --hilos N        Usa N hilos en lugar de uno por núcleo.

Opciones de dimensionar: las de barrido, con --variar NPaneles y --variar
Capacidad (los dos, ningún otro campo), y
  --objetivo costo|tamano
                   Qué se busca: el caso más barato o el más chico que cumple.
Bajo MPI (mpirun -np N albor-cli barrido ...) el proceso 0 reparte los casos
de a uno entre los demás, que corren un caso a la vez (sin --hilos), y
escribe barrido.csv, igual al de una sola máquina.

Mientras corre en una terminal, muestra en la salida de errores una barra de
progreso con los años simulados (en barrido, los casos hechos), el tiempo
transcurrido y el que falta.
Ctrl-C detiene el estudio (o el barrido): los archivos de resultados
anteriores (o barrido.csv) quedan como estaban y el estado de salida es 130.

Estado de salida: 0 si todo salió bien, 1 si el estudio falló (el error se
escribe en la salida de errores), 2 si la orden está mal escrita.
)";
}

}  // namespace albor::cli
