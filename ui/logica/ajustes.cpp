#include "ui/logica/ajustes.h"

#include <cstdlib>
#include <sstream>

#include "numeric/archivoregular.h"

namespace albor {

namespace {

std::string Variable(const char* nombre) {
  const char* valor = std::getenv(nombre);
  return valor != nullptr ? valor : "";
}

}  // namespace

std::vector<TArchivoDeAjustes> ArchivosDeAjustes(const std::string& organizacion,
                                                 const std::string& aplicacion) {
  std::string usuario = Variable("XDG_CONFIG_HOME");
  if (usuario.empty()) usuario = Variable("HOME") + "/.config";
  std::vector<std::pair<std::string, bool>> carpetas{{usuario, false}};
  std::string sistema = Variable("XDG_CONFIG_DIRS");
  if (sistema.empty()) sistema = "/etc/xdg";
  std::istringstream lista(sistema);
  for (std::string carpeta; std::getline(lista, carpeta, ':');) {
    if (!carpeta.empty()) carpetas.emplace_back(carpeta, true);
  }
  std::vector<TArchivoDeAjustes> archivos;
  for (const auto& [carpeta, delSistema] : carpetas) {
    archivos.push_back({carpeta + "/" + organizacion + "/" + aplicacion + ".conf", delSistema});
    archivos.push_back({carpeta + "/" + organizacion + ".conf", delSistema});
  }
  return archivos;
}

std::vector<TAjusteNoRegular> AjustesNoRegulares(const std::vector<TArchivoDeAjustes>& archivos) {
  std::vector<TAjusteNoRegular> raros;
  for (const auto& archivo : archivos) {
    std::string clase = ClaseDeArchivoNoRegular(archivo.Ruta);
    if (!clase.empty()) raros.push_back({archivo, std::move(clase)});
  }
  return raros;
}

std::string MensajeDeAjusteNoRegular(const TAjusteNoRegular& ajuste) {
  return "El archivo de configuración «" + ajuste.Archivo.Ruta + "» " + ajuste.Clase +
         ", no un archivo común: se ignora, y " +
         (ajuste.Archivo.DelSistema ? "la configuración del sistema no se usará"
                                    : "la configuración de esta sesión no se guardará");
}

}  // namespace albor
