/*
 * Keeps a cursor (sheet, row, column, range) over an in-memory LibroDeCalculo tied to one .xlsx
 * file in a CarpetaPrivada. Writes change only memory. Mostrar writes the file and starts the
 * application on its first call, and records the file's stat identity. Reads first call
 * Actualizar, which compares the current identity with the written and read ones to reload the
 * model, keep it, or refuse with the reason. Cerrar, which the destructor also calls, either ends
 * the application and drops the folder, or lets the application go and keeps the folder.
 */
#include "spreadsheet/uExcelFile.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <limits>

namespace albor {

namespace {

// Only a non-empty name of letters, digits, '-' and '_' becomes the file name: "Q1-2" gives
// Q1-2.xlsx, while "Curvas de carga" (spaces) or "" gives libro.xlsx.
std::string NombreDeArchivo(const std::string& nombreHoja) {
  const bool sencillo =
      !nombreHoja.empty() && std::all_of(nombreHoja.begin(), nombreHoja.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_';
      });
  return (sencillo ? nombreHoja : std::string("libro")) + ".xlsx";
}

// A fresh LibreOffice profile would greet the user with its tip of the day
// and, on saving, ask whether to keep the Excel format: neither helps here.
void PrepararPerfilDeLibreOffice(const std::filesystem::path& perfil) {
  const auto carpeta = perfil / "user";
  const auto registro = carpeta / "registrymodifications.xcu";
  std::error_code error;
  // A registry that already exists is left as it is; failures are collected in `error` and
  // ignored.
  if (std::filesystem::exists(registro, error)) return;
  std::filesystem::create_directories(carpeta, error);
  std::ofstream salida(registro);
  salida << R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="ShowTipOfTheDay" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="FirstRun" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Save/Document"><prop oor:name="WarnAlienFormat" oor:op="fuse"><value>false</value></prop></item>
</oor:items>
)";
  // A profile that could not be prepared only costs the user two dialogs.
}

[[noreturn]] void FueraDeLaHoja(std::int32_t f, std::int32_t c) {
  throw ErrorHoja("La celda de la fila " + std::to_string(f) + " y la columna " +
                      std::to_string(c) + " está fuera de la hoja.",
                  ClaseDeError::Rango);
}

void ComprobarCelda(std::int32_t f, std::int32_t c) {
  if (f < 1 || f > MaximaFilaDeHoja || c < 1 || c > MaximaColumnaDeHoja) FueraDeLaHoja(f, c);
}

}  // namespace

bool TExcelFile::Identidad::operator==(const Identidad& o) const noexcept {
  // Device, inode, size and both timestamps to the nanosecond must all match, so a save that
  // rewrites the file in place or replaces it with a new inode both count as a change.
  return dispositivo == o.dispositivo && nodo == o.nodo && tamanio == o.tamanio &&
         modificado.tv_sec == o.modificado.tv_sec && modificado.tv_nsec == o.modificado.tv_nsec &&
         cambiado.tv_sec == o.cambiado.tv_sec && cambiado.tv_nsec == o.cambiado.tv_nsec;
}

TExcelFile::TExcelFile(const std::string& nombreHoja, bool visible, bool salirAlCerrar,
                       bool alertasAlSalir, std::optional<AplicacionDePlanillas> aplicacionElegida)
    : salirAlCerrar(salirAlCerrar),
      alertasAlSalir(alertasAlSalir),
      visible_(visible),
      aplicacionElegida_(std::move(aplicacionElegida)) {
  // Only a visible workbook needs an application; the one found or given is kept for Mostrar.
  if (visible_) {
    if (!aplicacionElegida_) {
      aplicacionElegida_ = BuscarAplicacionDePlanillas();
    } else if (access(aplicacionElegida_->programa.c_str(), X_OK) != 0) {
      throw ErrorHoja("La aplicación de planillas " + aplicacionElegida_->programa.string() +
                      " no está instalada.");
    }
  }
  // If the name check below throws, carpeta_, already built, is destroyed with the other members.
  carpeta_ = std::make_unique<CarpetaPrivada>();
  carpetaCamino_ = carpeta_->Camino();
  archivo_ = carpetaCamino_ / NombreDeArchivo(nombreHoja);
  if (!nombreHoja.empty()) {
    static constexpr std::string_view prohibidos = "[]:*?/\\";
    // size() counts bytes, so the 31 limit applies to the name's encoded length.
    if (nombreHoja.size() > 31 || nombreHoja.find_first_of(prohibidos) != std::string::npos) {
      throw ErrorHoja("El nombre de hoja \"" + nombreHoja + "\" no es válido.");
    }
    libro_.hojas.push_back(HojaDeLibro{nombreHoja, {}, {}});
    // Nothing has been written yet, so the Actualizar inside UsarHoja returns at once.
    UsarHoja(nombreHoja);
  }
}

TExcelFile::~TExcelFile() {
  try {
    Cerrar();
  } catch (...) {
    // Nothing to report from a destructor; the folder goes with carpeta_.
  }
}

void TExcelFile::Abierto() const {
  if (cerrado_) throw ErrorHoja("El libro ya fue cerrado.", ClaseDeError::OperacionInvalida);
}

const std::filesystem::path& TExcelFile::Carpeta() const { return carpetaCamino_; }

void TExcelFile::UsarHoja(const std::string& nombre) {
  Abierto();
  // Refreshing first lets a sheet the user added in the application be found.
  Actualizar();
  if (!libro_.Buscar(nombre)) {
    throw ErrorHoja("El libro no tiene la hoja \"" + nombre + "\".");
  }
  hoja = nombre;
  fila = 1;
  columna = 1;
}

HojaDeLibro& TExcelFile::HojaActual() {
  // Looked up by name on every call, because Actualizar may replace libro_ whole.
  HojaDeLibro* const actual = libro_.Buscar(hoja);
  if (!actual) {
    throw ErrorHoja("El libro no tiene la hoja \"" + hoja +
                    "\": no la borre ni le cambie el nombre en la aplicación de planillas.");
  }
  return *actual;
}

void TExcelFile::IrACelda(std::int32_t f, std::int32_t c) {
  fila = f;
  columna = c;
}

std::string TExcelFile::NombreCelda(std::int32_t f, std::int32_t c) {
  if (c < 1 || c > 26 || f < 1) {
    throw ErrorHoja("NombreCelda: la celda de la fila " + std::to_string(f) + " y la columna " +
                        std::to_string(c) + " no tiene nombre (columnas 1 a 26, filas desde 1).",
                    ClaseDeError::Rango);
  }
  // 64 + c maps 1…26 to 'A'…'Z': (3, 2) gives "B3".
  std::string nombre(1, static_cast<char>(64 + c));
  nombre += std::to_string(f);
  return nombre;
}

std::string TExcelFile::NombreRango(std::int32_t f1, std::int32_t c1, std::int32_t f2,
                                    std::int32_t c2) {
  return NombreCelda(f1, c1) + ":" + NombreCelda(f2, c2);
}

void TExcelFile::FijarRango(std::int32_t f1, std::int32_t c1, std::int32_t f2, std::int32_t c2) {
  Abierto();
  NombreRango(f1, c1, f2, c2);  // the same cells the name would reach
  // Corners are put in order: (5, 4, 2, 1) is kept as rows 2…5, columns 1…4.
  rango = Rango{std::min(f1, f2), std::min(c1, c2), std::max(f1, f2), std::max(c1, c2)};
}

void TExcelFile::AnchoDeColumnas(std::int32_t ancho) {
  Abierto();
  if (!rango) {
    throw ErrorHoja("AnchoDeColumnas: no hay un rango fijado.", ClaseDeError::OperacionInvalida);
  }
  if (ancho < 0 || ancho > 255) {
    throw ErrorHoja(
        "AnchoDeColumnas: el ancho " + std::to_string(ancho) + " está fuera del intervalo 0 a 255.",
        ClaseDeError::Rango);
  }
  HojaDeLibro& actual = HojaActual();
  // Only the range's columns matter; its rows are ignored.
  actual.anchos.Fijar(rango->c1, rango->c2, ancho);
}

ValorCelda TExcelFile::LeerCelda() {
  Abierto();
  // The position is checked before the file is touched, and columna advances only after a
  // successful read.
  ComprobarCelda(fila, columna);
  Actualizar();
  ValorCelda valor = HojaActual().Celda(fila, columna);
  ++columna;
  return valor;
}

void TExcelFile::EscribirCelda(const ValorCelda& valor) {
  Abierto();
  ComprobarCelda(fila, columna);
  // No Actualizar here: if the user saved after the last read, the next Actualizar replaces
  // libro_, these writes included, unless Mostrar wrote them out first.
  HojaActual().FijarCelda(fila, columna, valor);
  ++columna;
}

void TExcelFile::EscribirLinea(const ValorCelda& valor) {
  EscribirCelda(valor);
  NuevaFila();
}

void TExcelFile::NuevaFila() {
  // Rows past MaximaFilaDeHoja are allowed here and refused at the next read or write.
  if (fila == std::numeric_limits<std::int32_t>::max()) {
    throw ErrorHoja("NuevaFila: el número de fila desborda.", ClaseDeError::Desborde);
  }
  ++fila;
  columna = 1;
}

void TExcelFile::Mostrar() {
  Abierto();
  EscribirLibroXlsx(libro_, archivo_, carpetaCamino_);
  // escrito_ and leido_ both take the new identity, so Actualizar sees the file as unchanged until
  // the user saves.
  escrito_ = IdentidadDelArchivo();
  leido_ = escrito_;
  if (!escrito_) {
    throw ErrorHoja("El libro " + archivo_.string() + " no quedó escrito.",
                    ClaseDeError::EntradaSalida);
  }
  // The application starts once; the LibreOffice profile is the one given, or one inside the
  // workbook's folder.
  if (visible_ && !mostrado_) {
    if (aplicacionElegida_->tipo == TipoDeAplicacion::LibreOffice) {
      PrepararPerfilDeLibreOffice(aplicacionElegida_->perfil.empty() ? carpetaCamino_ / "perfil"
                                                                     : aplicacionElegida_->perfil);
    }
    aplicacion = std::make_unique<ProcesoDeAplicacion>(
        aplicacionElegida_->LineaDeOrdenes(archivo_, carpetaCamino_));
    mostrado_ = true;
  }
}

bool TExcelFile::AplicacionEnMarcha() { return aplicacion && aplicacion->EnMarcha(); }

std::optional<TExcelFile::Identidad> TExcelFile::IdentidadDelArchivo() const {
  struct stat estado;
  // nullopt when stat fails, for example when the file is gone.
  if (stat(archivo_.c_str(), &estado) != 0) return std::nullopt;
  Identidad identidad;
  identidad.dispositivo = estado.st_dev;
  identidad.nodo = estado.st_ino;
  identidad.tamanio = estado.st_size;
  identidad.modificado = estado.st_mtim;
  identidad.cambiado = estado.st_ctim;
  return identidad;
}

// The file is the user's once it differs from what the program wrote. While
// it does not, and an application was given the workbook, reading it would
// silently return the exported numbers, not the ones on the user's screen:
// that is refused with a message that says why. Until the workbook has been
// written at all, the workbook in memory is the only one.
void TExcelFile::Actualizar() {
  if (!escrito_) return;
  // Whether the application's end says anything: the desktop's handler
  // ends as soon as it has passed the file on.
  const bool sePuedeVerSiTermino = aplicacion && aplicacionElegida_ &&
                                   aplicacionElegida_->tipo != TipoDeAplicacion::Predeterminada;
  const auto actual = IdentidadDelArchivo();
  if (!actual) {
    if (sePuedeVerSiTermino && !AplicacionEnMarcha()) {
      throw ErrorLibroPerdido("La aplicación de planillas ya se cerró y el libro " +
                                  archivo_.string() + " no existe: exporte de nuevo.",
                              ClaseDeError::EntradaSalida);
    }
    throw ErrorHoja("No se encuentra el libro " + archivo_.string() +
                        ": guárdelo en la aplicación de planillas con ese nombre y en formato "
                        "Excel (.xlsx).",
                    ClaseDeError::EntradaSalida);
  }
  if (*actual == *escrito_) {
    // A workbook that was never shown, or is not visible, can only hold what the program wrote,
    // and the model already has it.
    if (!mostrado_ || !visible_) return;
    if (sePuedeVerSiTermino && !AplicacionEnMarcha()) {
      throw ErrorLibroPerdido(
          "La aplicación de planillas ya se cerró sin guardar el libro: exporte de nuevo.");
    }
    throw ErrorHoja(
        "El libro todavía no fue guardado: guárdelo en la aplicación de planillas (en formato "
        "Excel, .xlsx, con el mismo nombre) y vuelva a importar.");
  }
  // This save has already been read, so the model is kept, along with the writes made since.
  if (leido_ && *actual == *leido_) return;
  libro_ = LeerLibroXlsx(archivo_, limites);
  // leido_ moves only after a successful read, so a failed read is tried again next time.
  leido_ = actual;
}

void TExcelFile::Cerrar() {
  if (cerrado_) return;
  // Set first, so a second call, or the destructor after a throw in Terminar, does nothing.
  cerrado_ = true;
  rango.reset();
  if (salirAlCerrar || !aplicacion) {
    // Ends the group the program started, and nothing else, before its
    // files go.
    if (aplicacion) aplicacion->Terminar(std::chrono::seconds(3));
    aplicacion.reset();
    carpeta_.reset();
  } else {
    // The application keeps running and keeps its file open, so the folder is kept.
    aplicacion->Soltar();
    aplicacion.reset();
    carpeta_->Conservar();
    carpeta_.reset();
  }
}

}  // namespace albor
