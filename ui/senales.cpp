#include "ui/senales.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <system_error>

#include <QSocketNotifier>

#include "numeric/errores.h"

namespace albor {
namespace {

constexpr int kSenales[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe the handler writes the signal's number to: writing to a pipe is
// one of the few things a handler may do, and the notifier reads it on the
// user-interface thread.
int tuberia[2] = {-1, -1};

extern "C" void AlRecibir(int senal) {
  const int guardado = errno;
  const unsigned char numero = static_cast<unsigned char>(senal);
  // A full pipe already holds a pending signal: this one may be dropped.
  [[maybe_unused]] const ssize_t escritos = ::write(tuberia[1], &numero, 1);
  errno = guardado;
}

}  // namespace

TSenalesDeFin::TSenalesDeFin(QObject* padre) : QObject(padre) {
  if (::pipe2(tuberia, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw ErrorAlbor(
        "No se pudieron preparar las señales de fin: " + std::system_category().message(errno),
        ClaseDeError::EntradaSalida);
  }
  aviso_ = new QSocketNotifier(tuberia[0], QSocketNotifier::Read, this);
  connect(aviso_, &QSocketNotifier::activated, this, &TSenalesDeFin::Leer);
  struct sigaction accion {};
  accion.sa_handler = AlRecibir;
  sigemptyset(&accion.sa_mask);
  accion.sa_flags = SA_RESTART;
  for (const int senal : kSenales) sigaction(senal, &accion, nullptr);
}

TSenalesDeFin::~TSenalesDeFin() {
  for (const int senal : kSenales) std::signal(senal, SIG_DFL);
  ::close(tuberia[0]);
  ::close(tuberia[1]);
  tuberia[0] = tuberia[1] = -1;
}

void TSenalesDeFin::Leer() {
  unsigned char numero = 0;
  while (::read(tuberia[0], &numero, 1) == 1) emit Recibida(numero);
}

}  // namespace albor
