// A small tmpfs for tests of a full disk.
#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "comun/carpeta_temporal.h"

namespace albor::pruebas {

// A tmpfs of `kib` KiB mounted on a fresh folder, for the superuser only;
// `Llenar` takes what room is left.
class DiscoPequeno {
 public:
  explicit DiscoPequeno(int kib) {
    if (::geteuid() != 0) return;
    if (::mount("tmpfs", carpeta_.ruta().c_str(), "tmpfs", 0,
                ("size=" + std::to_string(kib) + "k").c_str()) == 0) {
      montado_ = true;
    }
  }
  ~DiscoPequeno() {
    if (montado_) ::umount2(carpeta_.ruta().c_str(), MNT_DETACH);
  }
  bool Montado() const { return montado_; }
  std::filesystem::path Ruta() const { return carpeta_.ruta(); }

  // Fills the disk with the file "relleno" until not one more byte fits.
  void Llenar() const {
    std::FILE* f = std::fopen((Ruta() / "relleno").c_str(), "ab");
    if (f == nullptr) return;
    std::setvbuf(f, nullptr, _IONBF, 0);
    const std::string bloque(4096, 'r');
    while (std::fwrite(bloque.data(), 1, bloque.size(), f) == bloque.size()) {
    }
    while (std::fwrite("r", 1, 1, f) == 1) {
    }
    std::fclose(f);
  }
  void Vaciar() const { std::filesystem::remove(Ruta() / "relleno"); }

 private:
  CarpetaTemporal carpeta_;
  bool montado_ = false;
};

#define REQUIERE_DISCO(disco)                                                            \
  if (!(disco).Montado())                                                                \
  GTEST_SKIP() << "a full disk needs a small tmpfs, which only the superuser may mount " \
                  "(run the tests as root)"

}  // namespace albor::pruebas
