#include "numeric/archivoregular.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace albor {

std::string ClaseDeArchivoNoRegular(mode_t modo) {
  if (S_ISREG(modo)) return {};
  if (S_ISDIR(modo)) return "es una carpeta";
  if (S_ISFIFO(modo)) return "es una tubería (FIFO)";
  if (S_ISCHR(modo) || S_ISBLK(modo)) return "es un dispositivo";
  if (S_ISSOCK(modo)) return "es un socket";
  return "no es un archivo común";
}

std::string ClaseDeArchivoNoRegular(const std::filesystem::path& ruta) {
  struct stat datos {};
  if (::stat(ruta.c_str(), &datos) != 0) return {};
  return ClaseDeArchivoNoRegular(datos.st_mode);
}

TArchivoRegular::TArchivoRegular(const std::filesystem::path& ruta) : ruta_(ruta) {
  // Looked at first, so that a FIFO or a device is not even opened (opening
  // some devices has effects of its own).
  struct stat datos {};
  if (::stat(ruta_.c_str(), &datos) != 0) {
    Fallar(errno);
    return;
  }
  causa_ = ClaseDeArchivoNoRegular(datos.st_mode);
  if (!causa_.empty()) return;
  // Without O_NONBLOCK the open of a FIFO swapped in since the look would
  // wait for a writer for ever; with it, the open returns and fstat tells.
  descriptor_ = ::open(ruta_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor_ < 0) {
    Fallar(errno);
    return;
  }
  if (::fstat(descriptor_, &datos) != 0) {
    Fallar(errno);
    return;
  }
  causa_ = ClaseDeArchivoNoRegular(datos.st_mode);
  if (!causa_.empty()) {
    ::close(descriptor_);
    descriptor_ = -1;
    return;
  }
  tamanio_ = static_cast<std::size_t>(datos.st_size);
  // Plain blocking reads from here on: a regular file never waits.
  const int banderas = ::fcntl(descriptor_, F_GETFL);
  if (banderas < 0 || ::fcntl(descriptor_, F_SETFL, banderas & ~O_NONBLOCK) != 0) Fallar(errno);
}

TArchivoRegular::~TArchivoRegular() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

void TArchivoRegular::Fallar(int numeroDeError) {
  numeroDeError_ = numeroDeError != 0 ? numeroDeError : EIO;
  causa_ = TextoDeErrorDelSistema(numeroDeError_);
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
}

ErrorAlbor TArchivoRegular::Error() const {
  return ErrorAlbor("No se puede leer el archivo «" + ruta_.string() + "»: " + causa_,
                    ClaseDeError::EntradaSalida);
}

bool TArchivoRegular::Leer(std::string& destino, std::size_t maximo) {
  if (descriptor_ < 0) return false;
  char bloque[65536];
  std::size_t leidos = 0;
  while (leidos < maximo) {
    const std::size_t pedido = std::min(sizeof bloque, maximo - leidos);
    const ssize_t n = ::read(descriptor_, bloque, pedido);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fallar(errno);
      return false;
    }
    // A read that brings nothing is the end: nothing more will come.
    if (n == 0) break;
    destino.append(bloque, static_cast<std::size_t>(n));
    leidos += static_cast<std::size_t>(n);
  }
  return true;
}

bool TArchivoRegular::LeerEn(void* destino, std::size_t n, std::size_t desplazamiento) {
  if (descriptor_ < 0) return false;
  auto* p = static_cast<char*>(destino);
  std::size_t leidos = 0;
  while (leidos < n) {
    const ssize_t r =
        ::pread(descriptor_, p + leidos, n - leidos, static_cast<off_t>(desplazamiento + leidos));
    if (r < 0) {
      if (errno == EINTR) continue;
      Fallar(errno);
      return false;
    }
    if (r == 0) {
      numeroDeError_ = 0;
      causa_ = "termina antes de lo esperado";
      return false;
    }
    leidos += static_cast<std::size_t>(r);
  }
  return true;
}

int TArchivoRegular::Soltar() noexcept {
  const int d = descriptor_;
  descriptor_ = -1;
  return d;
}

}  // namespace albor
