// What the fuzz targets share: a private folder for the files they hand to
// readers that take a path, removed when the process exits normally
// (libFuzzer may end it otherwise; scripts/fuzz-corto cleans up after it).
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace albor::fuzz {

inline const std::filesystem::path& Carpeta() {
  static const std::filesystem::path carpeta = [] {
    std::string plantilla = (std::filesystem::temp_directory_path() / "albor-fuzz-XXXXXX").string();
    if (mkdtemp(plantilla.data()) == nullptr) std::abort();
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Carpeta(), ec);
    });
    return std::filesystem::path(plantilla);
  }();
  return carpeta;
}

// Writes the bytes as the file `nombre` of the private folder; its path.
inline std::filesystem::path Escribir(const std::string& nombre, const std::uint8_t* datos,
                                      std::size_t n) {
  const auto ruta = Carpeta() / nombre;
  std::ofstream archivo(ruta, std::ios::binary | std::ios::trunc);
  archivo.write(reinterpret_cast<const char*>(datos), static_cast<std::streamsize>(n));
  if (!archivo) std::abort();
  return ruta;
}

}  // namespace albor::fuzz
