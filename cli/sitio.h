// albor-cli sitio: a measured hourly series imported into a site folder,
// its model fitted and checked against it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "solar/lectoresclima.h"

namespace albor::cli {

struct TOrdenSitio {
  std::vector<std::string> archivos;            // ARCHIVO...
  std::optional<std::filesystem::path> salida;  // --salida CARPETA
  OpcionesDeLectura lectura;                    // --formato, --nombre, --latitud...
};

// Reads the option at argumentos[i] (moving i past its value) into `orden`;
// false when it is not an option of sitio. A bad value is an ErrorAlbor
// with the message to print as a usage error.
bool LeerOpcionDeSitio(const std::vector<std::string>& argumentos, std::size_t& i,
                       TOrdenSitio& orden);

// What is missing once all arguments are read, or nothing.
std::optional<std::string> FaltaEnOrdenSitio(const TOrdenSitio& orden);

// Reads the series, fits the model, writes the folder and prints what it
// found and the validation; the exit status (0, or 1 after an error printed
// to standard error).
int ImportarSitio(const TOrdenSitio& orden);

// "52.30° N, 4.77° E": a site's coordinates [°, north and east positive]
// with the hemispheres in words' letters.
std::string TextoDeCoordenadas(double latitud, double longitud);

}  // namespace albor::cli
