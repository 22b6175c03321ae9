// Small fixtures shared by the component tests.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace albor::pruebas {

// A fresh folder under /tmp, removed with everything in it.
class CarpetaTemporal {
 public:
  CarpetaTemporal() {
    char plantilla[] = "/tmp/albor-componentes-XXXXXX";
    if (::mkdtemp(plantilla) == nullptr) throw std::runtime_error("mkdtemp");
    ruta_ = plantilla;
  }
  CarpetaTemporal(const CarpetaTemporal&) = delete;
  CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;
  ~CarpetaTemporal() {
    std::error_code e;
    std::filesystem::remove_all(ruta_, e);
  }
  const std::filesystem::path& ruta() const noexcept { return ruta_; }

 private:
  std::filesystem::path ruta_;
};

inline std::string Leer(const std::filesystem::path& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline int DescriptoresAbiertos() {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// One value of the panels' log as the C library writes it: a tab and
// "%12.1f".
inline std::string Valor(double x) {
  char texto[400];
  std::snprintf(texto, sizeof texto, "\t%12.1f", x);
  return texto;
}

// The log's two header lines, the second without its line end: "día" and
// "Día" with the Windows-1252 byte 0xED.
inline std::string Encabezado() {
  std::string s =
      "Energia en Joules generada para cada hora de cada d\xED"
      "a.\r\nD\xED"
      "a\tkDia";
  for (int h = 0; h < 24; ++h) {
    char t[16];  // room for any int, so the compiler sees no truncation
    std::snprintf(t, sizeof t, "\t%2d", h);
    s += t;
  }
  return s;
}

}  // namespace albor::pruebas
