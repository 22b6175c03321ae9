#include "cli/barrido.h"

#include <dlfcn.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <system_error>

#include "cli/progreso.h"
#include "cli/salida.h"
#include "numeric/carpetas.h"
#include "numeric/errores.h"
#include "numeric/formatos.h"
#include "presentacion/textosresultado.h"
#include "solar/IT4.h"
#include "study/validacion.h"

// The MPI sweep's module and where the install puts it relative to the
// installed programs, as the build computed them.
#ifndef ALBOR_MODULO_MPI
#define ALBOR_MODULO_MPI "albor-barrido-mpi.so"
#endif
#ifndef ALBOR_MODULOS_INSTALADOS
#define ALBOR_MODULOS_INSTALADOS "../lib/albor"
#endif

namespace albor::cli {

namespace fs = std::filesystem;

std::optional<TPreparacionBarrido> PrepararBarrido(const TOrden& orden, int& estado) {
  TPreparacionBarrido barrido;
  Escenario escenario;
  try {
    barrido.datos = orden.datos ? fs::absolute(*orden.datos) : fs::path(CarpetaDeDatos());
    barrido.carpeta = fs::absolute(*orden.escenario).parent_path();
    escenario = LeerEscenario(*orden.escenario);
  } catch (const ErrorAlbor& e) {
    std::cerr << "albor-cli: " << e.what() << '\n';
    estado = 1;
    return std::nullopt;
  }
  if (const auto error = AplicarFijados(orden, escenario)) {
    std::cerr << "albor-cli: " << *error << "\nPruebe 'albor-cli --help'.\n";
    estado = 2;
    return std::nullopt;
  }
  if (orden.anios) escenario.FijarAniosASimular(*orden.anios);
  try {
    barrido.plan = std::make_unique<TPlanBarrido>(escenario, orden.variables);
  } catch (const ErrorAlbor& e) {
    // A range the order gave, or the value it gives a member.
    std::cerr << "albor-cli: " << e.what() << '\n';
    estado = 2;
    return std::nullopt;
  }
  return barrido;
}

std::string TextoResumenBarrido(const TPlanBarrido& plan,
                                const std::vector<TResultadoEstudio>& resultados,
                                std::optional<std::size_t> elegido, const fs::path& archivo,
                                const std::string& como, double segundos) {
  std::string s = "Barrido de " + std::to_string(plan.Casos()) + " casos " + como + ": " +
                  FormatoFijo(segundos, 6, 1) + " s\n";
  s += "Tabla de casos: " + archivo.string() + "\n";
  if (elegido) {
    s += "Sistema más chico que cumple: " + plan.DescribirCaso(*elegido) + "\n";
    s += "  " + TextoVeredicto(resultados.at(*elegido)) + "\n";
  } else {
    s += "Ningún caso cumple: en todos, los días de déficit con probabilidad 90% de no ser "
         "excedidos superan los días de déficit permitidos.\n";
  }
  return s;
}

int TerminarBarrido(const TOrden& orden, const TPreparacionBarrido& barrido,
                    const std::vector<TResultadoEstudio>& resultados, const TTablaBarrido& tabla,
                    const std::string& como, double segundos) {
  const TPlanBarrido& plan = *barrido.plan;
  const fs::path archivo = barrido.carpeta / NombreArchivoBarrido;
  try {
    EscribirCsvBarrido(barrido.carpeta, TextoCsvBarrido(tabla));
  } catch (const ErrorAlbor& e) {
    std::cerr << "albor-cli: " << e.what() << '\n';
    return 1;
  }
  const std::optional<std::size_t> elegido = tabla.Elegido;
  // The JSON holds the table's path, and a failed case's reason in the
  // table may hold a path under it.
  if (orden.json || tabla.HayFallidos()) AvisarSiNoEsUtf8(archivo);
  std::cout << (orden.json
                    ? TextoJsonBarrido(plan, resultados, elegido, archivo, tabla.Errores)
                    : TextoResumenBarrido(plan, resultados, elegido, archivo, como, segundos));
  // The finished cases are kept above; the failed ones are named here.
  if (tabla.HayFallidos()) {
    std::cout.flush();
    std::cerr << "albor-cli: " << TextoDeCasosFallidos(plan, tabla) << '\n';
    return 1;
  }
  return 0;
}

namespace {

// A whole non-negative number, or nothing.
std::optional<int> Numero(const char* texto) {
  if (texto == nullptr) return std::nullopt;
  const std::string_view t(texto);
  int n = 0;
  const auto [fin, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  if (ec != std::errc() || fin != t.data() + t.size() || n < 0) return std::nullopt;
  return n;
}

}  // namespace

std::optional<TTrabajoMpi> TrabajoMpi(const std::function<const char*(const char*)>& variable) {
  // Each launcher names them its own way; the first found counts.
  static const char* const tamanios[] = {"OMPI_COMM_WORLD_SIZE", "PMI_SIZE", "PMIX_SIZE"};
  static const char* const rangos[] = {"OMPI_COMM_WORLD_RANK", "PMI_RANK", "PMIX_RANK"};
  bool lanzado = false;
  TTrabajoMpi trabajo;
  for (const char* nombre : tamanios) {
    const char* valor = variable(nombre);
    lanzado = lanzado || valor != nullptr;
    if (!trabajo.Procesos) trabajo.Procesos = Numero(valor);
  }
  for (const char* nombre : rangos) {
    const char* valor = variable(nombre);
    lanzado = lanzado || valor != nullptr;
    if (!trabajo.Rango) trabajo.Rango = Numero(valor);
  }
  // Hydra's count of the processes on this node says only that a launcher
  // ran: the job's size is then MPI's to tell.
  lanzado = lanzado || variable("MPI_LOCALNRANKS") != nullptr;
  if (!lanzado) return std::nullopt;
  return trabajo;
}

fs::path RutaDelModuloMpi(const fs::path& carpetaDelPrograma) {
  const fs::path junto = carpetaDelPrograma / ALBOR_MODULO_MPI;
  std::error_code ec;
  if (fs::is_regular_file(junto, ec)) return junto;
  return (carpetaDelPrograma / ALBOR_MODULOS_INSTALADOS / ALBOR_MODULO_MPI).lexically_normal();
}

#ifdef ALBOR_CON_MPI
int BarrerConMpi(const TOrden& orden, std::atomic<bool>& interrumpido) {
  // Only process 0 speaks, as in the sweep itself; a process whose rank
  // the launcher does not tell speaks too, rather than nobody.
  const std::optional<TTrabajoMpi> trabajo = TrabajoMpi();
  const bool hablar = !trabajo || trabajo->Rango.value_or(0) == 0;
  fs::path modulo;
  try {
    modulo = RutaDelModuloMpi(fs::path(DirectorioDelPrograma()));
  } catch (const ErrorAlbor& e) {
    if (hablar) std::cerr << "albor-cli: " << e.what() << '\n';
    return 1;
  }
  // Never closed: the process ends right after the sweep, and MPI may leave
  // threads or handlers behind that run its code.
  void* const biblioteca = ::dlopen(modulo.c_str(), RTLD_NOW | RTLD_LOCAL);
  void* const entrada = biblioteca == nullptr ? nullptr : ::dlsym(biblioteca, EntradaDelModuloMpi);
  if (entrada == nullptr) {
    const char* const causa = ::dlerror();
    if (hablar) {
      std::cerr << "albor-cli: no se pudo cargar el módulo de barrido MPI " << modulo.string()
                << ": " << (causa != nullptr ? causa : "causa desconocida") << '\n';
    }
    return 1;
  }
  return reinterpret_cast<decltype(&albor_barrido_mpi)>(entrada)(&orden, &interrumpido);
}
#else
int BarrerConMpi(const TOrden&, std::atomic<bool>&) {
  std::cerr << "albor-cli: este albor-cli se construyó sin MPI: no puede repartir un barrido "
               "entre procesos; córralo sin mpirun.\n";
  return 1;
}
#endif

int Barrer(const TOrden& orden, std::atomic<bool>& interrumpido) {
  // A job of one process has no one to hand cases to: its threads run them.
  // A job whose size the launcher does not tell learns it from MPI.
  if (const std::optional<TTrabajoMpi> trabajo = TrabajoMpi();
      trabajo && trabajo->Procesos.value_or(2) > 1) {
    return BarrerConMpi(orden, interrumpido);
  }

  int estado = 0;
  const std::optional<TPreparacionBarrido> barrido = PrepararBarrido(orden, estado);
  if (!barrido) return estado;
  const TPlanBarrido& plan = *barrido->plan;

  TBarraDeProgreso barra(stderr, static_cast<int>(plan.Casos()), "casos");
  TOpcionesBarrido opciones;
  opciones.CarpetaDatos = barrido->datos;
  opciones.Hilos = orden.hilos.value_or(0);
  opciones.Parada = &interrumpido;
  opciones.Progreso = [&barra](std::size_t hechos, std::size_t) {
    barra.Avanzar(static_cast<int>(hechos));
  };
  const auto inicio = std::chrono::steady_clock::now();
  TResultadoBarrido resultado;
  try {
    barra.Avanzar(0);
    resultado = EjecutarBarrido(plan, opciones);
  } catch (const ErrorAlbor& e) {
    barra.Terminar();
    std::cerr << "albor-cli: " << e.what() << '\n';
    return 1;
  } catch (const std::exception& e) {
    barra.Terminar();
    std::cerr << "albor-cli: " << TextoDeFallo(e) << '\n';
    return 1;
  }
  barra.Terminar();
  const double segundos =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  if (resultado.Cancelado) {
    std::cerr << "albor-cli: barrido interrumpido; " << NombreArchivoBarrido << " de "
              << barrido->carpeta.string() << " queda como estaba.\n";
    return 130;
  }
  const std::string como =
      "en " + std::to_string(resultado.Hilos) + (resultado.Hilos == 1 ? " hilo" : " hilos");
  return TerminarBarrido(orden, *barrido, resultado.Resultados, resultado.Tabla, como, segundos);
}

}  // namespace albor::cli
