// The files the desktop program's settings are read from, looked at before
// the settings are first read: reading a FIFO put in place of one would
// block the start-up for ever, before any window shows.
#pragma once

#include <string>
#include <vector>

namespace albor {

struct TArchivoDeAjustes {
  std::string Ruta;
  bool DelSistema = false;  // one of the system's folders, else the user's
};

// Where the settings of `organizacion` and `aplicacion` are read from, the
// user's first: "<folder>/<organizacion>/<aplicacion>.conf" and
// "<folder>/<organizacion>.conf" for the user's folder ($XDG_CONFIG_HOME,
// else $HOME/.config) and then for each system folder ($XDG_CONFIG_DIRS,
// else /etc/xdg).
std::vector<TArchivoDeAjustes> ArchivosDeAjustes(const std::string& organizacion,
                                                 const std::string& aplicacion);

struct TAjusteNoRegular {
  TArchivoDeAjustes Archivo;
  std::string Clase;  // what it is instead: "es una tubería (FIFO)"...
};

// Those of `archivos` that exist and are not regular files.
std::vector<TAjusteNoRegular> AjustesNoRegulares(const std::vector<TArchivoDeAjustes>& archivos);

// What the user is told of one of them.
std::string MensajeDeAjusteNoRegular(const TAjusteNoRegular& ajuste);

}  // namespace albor
