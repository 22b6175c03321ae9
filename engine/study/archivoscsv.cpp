#include "study/archivoscsv.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string_view>

namespace albor {

namespace {

constexpr const char* kFinDeLinea = "\r\n";

// The text between the blanks the fixed-width formats pad with.
std::string_view SinBlancos(std::string_view t) {
  const auto primero = t.find_first_not_of(' ');
  if (primero == std::string_view::npos) return {};
  return t.substr(primero, t.find_last_not_of(' ') - primero + 1);
}

// Reads `origen` line by line (CR LF) and writes `cabecera` and each line
// that `convertir` turns into text beside `destino`; the caller puts the
// closed file in place.
template <class FConvertir>
std::unique_ptr<TArchivoProvisional> Convertir(const std::filesystem::path& origen,
                                               const std::filesystem::path& destino,
                                               const std::string& cabecera,
                                               std::size_t lineasDeCabecera, FConvertir convertir) {
  std::ifstream entrada(origen, std::ios::binary);
  if (!entrada) FallaDeArchivo(origen, errno != 0 ? errno : ENOENT);
  auto salida = std::make_unique<TArchivoProvisional>(destino);
  salida->Abrir();
  std::string texto = cabecera;
  std::size_t numero = 0;
  for (std::string linea; std::getline(entrada, linea);) {
    if (!linea.empty() && linea.back() == '\r') linea.pop_back();
    if (++numero <= lineasDeCabecera) continue;
    texto += convertir(linea, numero - lineasDeCabecera);
    texto += kFinDeLinea;
    if (texto.size() > (1u << 16)) {
      salida->Escribir(texto);
      texto.clear();
    }
  }
  salida->Escribir(texto);
  if (entrada.bad()) FallaDeArchivo(origen, EIO);
  salida->Cerrar();
  return salida;
}

// Tabs become commas and the padding goes.
std::string Campos(std::string_view linea) {
  std::string salida;
  std::size_t desde = 0;
  while (true) {
    const std::size_t tab = linea.find('\t', desde);
    salida.append(SinBlancos(linea.substr(desde, tab - desde)));
    if (tab == std::string_view::npos) break;
    salida.push_back(',');
    desde = tab + 1;
  }
  return salida;
}

// "1992/1/1 0:0" → "1992-01-01".
std::string FechaIso(std::string_view fecha) {
  int anio = 0, mes = 0, dia = 0;
  if (std::sscanf(std::string(fecha).c_str(), "%d/%d/%d", &anio, &mes, &dia) != 3) {
    return std::string(fecha);
  }
  char texto[16];
  std::snprintf(texto, sizeof texto, "%04d-%02d-%02d", anio, mes, dia);
  return texto;
}

}  // namespace

std::string FechaHoraIso(const std::tm& momento) {
  char texto[32];
  std::strftime(texto, sizeof texto, "%Y-%m-%dT%H:%M:%S", &momento);
  return texto;
}

std::unique_ptr<TArchivoProvisional> EscribirAnualCsv(const std::filesystem::path& anual,
                                                      const std::filesystem::path& carpeta) {
  return Convertir(anual, carpeta / NombreAnualCsv,
                   std::string("Año,Déficit [días],Exceso [días]") + kFinDeLinea, 2,
                   [](const std::string& linea, std::size_t anio) {
                     return std::to_string(anio) + "," + Campos(linea);
                   });
}

std::unique_ptr<TArchivoProvisional> EscribirRegistroCsv(const std::filesystem::path& registro,
                                                         const std::filesystem::path& carpeta) {
  std::string cabecera = "Día,kDia";
  for (int hora = 0; hora < 24; ++hora)
    cabecera.append(",").append(std::to_string(hora)).append(" [J]");
  return Convertir(registro, carpeta / NombreRegistroCsv, cabecera + kFinDeLinea, 2,
                   [](const std::string& linea, std::size_t) {
                     const std::size_t tab = linea.find('\t');
                     std::string salida = FechaIso(std::string_view(linea).substr(0, tab));
                     salida.append(Campos(std::string_view(linea).substr(tab)));
                     return salida;
                   });
}

std::string EncabezadoResumenCsv() {
  std::string s =
      "Fecha,CapBat [Ah],PPCB [p.u.],nP48W [u],betaMín [º],betaMáx [º],ddd-pne90% [días],"
      "ddd-vm [días],ddd-pne10% [días],Dem.Prom. [Wh/día],dde-pe90% [días],dde-vm [días],"
      "dde-pe10% [días],Años de vida de la batería [años]";
  for (int mes = 1; mes <= 12; ++mes) s += ",Energía del mes " + std::to_string(mes) + " [Wh/día]";
  for (int mes = 1; mes <= 12; ++mes) s += ",Inclinación del mes " + std::to_string(mes) + " [º]";
  return s;
}

std::string TextoLineaResumenCsv(const TLineaResumen& l, const std::string& fechaIso) {
  std::string s = fechaIso;
  for (const std::string& campo : CamposDeLaLineaResumen(l)) {
    s.push_back(',');
    s.append(SinBlancos(campo));
  }
  return s;
}

TLineaAgregada AgregarLineaResumenCsv(const std::filesystem::path& carpeta,
                                      const TLineaResumen& linea, const std::string& fechaIso) {
  return AgregarAlArchivo(carpeta / NombreResumenCsv, EncabezadoResumenCsv() + kFinDeLinea,
                          TextoLineaResumenCsv(linea, fechaIso) + kFinDeLinea);
}

}  // namespace albor
