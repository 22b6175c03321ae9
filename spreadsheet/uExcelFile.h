// A cursor over one worksheet of a workbook that the user edits in a
// spreadsheet application.
//
// The workbook is a real .xlsx file in a private folder of the user. Writes
// go to the workbook in memory; Mostrar puts it in the file and opens it in
// the application; reads come from the file as the user last saved it.
// Ending the application and removing the file is Cerrar's.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "spreadsheet/aplicacion.h"
#include "spreadsheet/errorhoja.h"
#include "spreadsheet/libro.h"

namespace albor {

class TExcelFile {
 public:
  // A new workbook of the single worksheet `nombreHoja` (none when empty).
  // When `visible`, the application is looked up now, so a missing one
  // fails here, before anything is written: `aplicacionElegida` when given,
  // otherwise LibreOffice Calc or the desktop's default handler.
  TExcelFile(const std::string& nombreHoja, bool visible, bool salirAlCerrar, bool alertasAlSalir,
             std::optional<AplicacionDePlanillas> aplicacionElegida = std::nullopt);
  ~TExcelFile();
  TExcelFile(const TExcelFile&) = delete;
  TExcelFile& operator=(const TExcelFile&) = delete;

  void UsarHoja(const std::string& nombre);
  void IrACelda(std::int32_t f, std::int32_t c);
  // Columns 1 to 26 only ("A" to "Z"); rows from 1.
  static std::string NombreCelda(std::int32_t f, std::int32_t c);
  static std::string NombreRango(std::int32_t f1, std::int32_t c1, std::int32_t f2,
                                 std::int32_t c2);
  void FijarRango(std::int32_t f1, std::int32_t c1, std::int32_t f2, std::int32_t c2);
  // Width of every column of the current range [characters].
  void AnchoDeColumnas(std::int32_t ancho);
  ValorCelda LeerCelda();
  void EscribirCelda(const ValorCelda& valor);
  void EscribirLinea(const ValorCelda& valor);
  void NuevaFila();
  // With salirAlCerrar: ends the application the program started and
  // removes the workbook's folder. Without it the application, if any, keeps
  // running and keeps its file. Closing twice does nothing more.
  void Cerrar();

  // Writes the workbook to its file and, when visible, opens it in the
  // application (once: later calls only rewrite the file).
  void Mostrar();

  std::int32_t Fila() const noexcept { return fila; }
  std::int32_t Columna() const noexcept { return columna; }
  const std::string& Hoja() const noexcept { return hoja; }
  const std::filesystem::path& Archivo() const noexcept { return archivo_; }
  const std::filesystem::path& Carpeta() const;
  bool Cerrado() const noexcept { return cerrado_; }
  // Whether the application process the program started is still running.
  bool AplicacionEnMarcha();
  // Its process id, or -1 when it was never started or has ended.
  pid_t IdDeAplicacion() const noexcept { return aplicacion ? aplicacion->Id() : -1; }

  LimitesDeLectura limites;

 private:
  struct Rango {
    std::int32_t f1, c1, f2, c2;
  };
  struct Identidad {
    dev_t dispositivo = 0;
    ino_t nodo = 0;
    off_t tamanio = 0;
    struct timespec modificado {};
    struct timespec cambiado {};
    bool operator==(const Identidad& o) const noexcept;
  };

  void Abierto() const;
  HojaDeLibro& HojaActual();
  // Brings the model up to the file the user saved; see the .cpp for when
  // the file cannot be taken as the user's.
  void Actualizar();
  std::optional<Identidad> IdentidadDelArchivo() const;

  std::unique_ptr<ProcesoDeAplicacion> aplicacion;  // empty until the workbook is shown
  std::string hoja;                                 // the current worksheet's name
  std::optional<Rango> rango;
  std::int32_t fila = 1;
  std::int32_t columna = 1;
  bool salirAlCerrar;
  // Kept for the record: the application can never ask about the workbook
  // on closing, since the workbook is a file of the program's own.
  [[maybe_unused]] bool alertasAlSalir;

  bool visible_;
  std::optional<AplicacionDePlanillas> aplicacionElegida_;
  std::unique_ptr<CarpetaPrivada> carpeta_;
  std::filesystem::path carpetaCamino_;
  std::filesystem::path archivo_;
  LibroDeCalculo libro_;
  std::optional<Identidad> escrito_;  // the file as the program last wrote it
  std::optional<Identidad> leido_;    // the file the model was last read from
  bool mostrado_ = false;             // the application was given the workbook
  bool cerrado_ = false;
};

}  // namespace albor
