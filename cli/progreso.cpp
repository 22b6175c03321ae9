#include "cli/progreso.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "numeric/duraciones.h"

namespace albor::cli {

std::string TextoDeProgreso(int hechos, int total, double segundosTranscurridos,
                            const std::string& unidad) {
  constexpr int ancho = 30;
  hechos = std::clamp(hechos, 0, std::max(total, 0));
  // In 64 bits: years done times the width overflow an int past 71 million.
  const int llenos = total > 0 ? static_cast<int>(std::int64_t{hechos} * ancho / total) : ancho;
  std::string barra(1, '[');
  barra.append(static_cast<std::size_t>(llenos), '#');
  barra.append(static_cast<std::size_t>(ancho - llenos), '-');
  barra.append("] ").append(std::to_string(hechos)).append("/").append(std::to_string(total));
  barra.append(" ").append(unidad).append("  ");
  barra.append(TextoDeDuracion(segundosTranscurridos)).append(" transcurrido");
  if (const auto restante = SegundosRestantes(segundosTranscurridos, hechos, total)) {
    barra.append("  ").append(TextoDeDuracion(*restante)).append(" restante");
  }
  return barra;
}

TBarraDeProgreso::TBarraDeProgreso(std::FILE* destino, int total, std::string unidad)
    : destino_(destino),
      total_(total),
      unidad_(std::move(unidad)),
      activa_(destino != nullptr && isatty(fileno(destino)) == 1),
      inicio_(std::chrono::steady_clock::now()) {}

void TBarraDeProgreso::Avanzar(int hechos) {
  if (!activa_) return;
  const double segundos =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio_).count();
  // Clear to the end of the line: the text may have grown shorter.
  std::fprintf(destino_, "\r%s\x1b[K", TextoDeProgreso(hechos, total_, segundos, unidad_).c_str());
  std::fflush(destino_);
  dibujada_ = true;
}

void TBarraDeProgreso::Terminar() {
  if (activa_ && dibujada_) {
    std::fputc('\n', destino_);
    std::fflush(destino_);
    dibujada_ = false;
  }
}

}  // namespace albor::cli
