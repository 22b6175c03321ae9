#include "ui/sitios.h"

#include <algorithm>

#include <QStandardPaths>

#include "solar/datossitio.h"

namespace albor {

std::filesystem::path CarpetaDeSitios() {
  const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  return std::filesystem::path(base.toStdString()) / "sitios";
}

std::filesystem::path CarpetaDelSitio(const std::string& nombre) {
  return CarpetaDeSitios() / NombreDeCarpetaDeSitio(nombre);
}

bool EsSitioDeSerieMedida(const std::string& nombre) {
  if (nombre.empty()) return false;
  try {
    return LeerDatosSitio(CarpetaDelSitio(nombre)).Origen == OrigenDelSitio::SerieMedida;
  } catch (const std::exception&) {
    return false;  // the run reports the folder's fault
  }
}

std::vector<std::string> SitiosImportados() {
  std::vector<std::string> nombres;
  std::error_code ec;
  for (const auto& entrada : std::filesystem::directory_iterator(CarpetaDeSitios(), ec)) {
    std::error_code ec2;
    if (std::filesystem::is_regular_file(entrada.path() / ArchivoDelSitio, ec2)) {
      nombres.push_back(entrada.path().filename().string());
    }
  }
  std::sort(nombres.begin(), nombres.end());
  return nombres;
}

std::string NombreDeCarpetaDeSitio(const std::string& nombre) {
  std::string carpeta;
  for (const unsigned char c : nombre) {
    const bool permitido = c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '_' ||
                           (c == '.' && !carpeta.empty());
    carpeta.push_back(permitido ? static_cast<char>(c) : '_');
  }
  return carpeta;
}

}  // namespace albor
