// What the load dialog's exchange tests share: the dialog's grids read as
// text, a user's save of the exported workbook, and process checks.
#pragma once

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include "comun/procesos.h"
#include "spreadsheet/libro.h"
#include "spreadsheet/uExcelFile.h"
#include "ui/ufCarga.h"
#include "ui/utilidades.h"

namespace albor::pruebas {

template <class T>
T& Control(QWidget& w, const char* nombre) {
  T* hijo = w.findChild<T*>(QString::fromUtf8(nombre));
  if (!hijo) throw std::runtime_error(std::string("no control ") + nombre);
  return *hijo;
}

inline QPushButton& BotonExcel(QWidget& w) { return Control<QPushButton>(w, "btExcelExpImp"); }

// Every value cell the dialog shows, in a fixed order: the AM and PM rows,
// the daily energy, the factors and the monthly energies.
inline QStringList LoQueMuestra(QWidget& dialogo) {
  QStringList textos;
  auto& cdc = Control<TStringGrid>(dialogo, "sg_CDC");
  for (int fila = 1; fila <= 2; ++fila) {
    for (int i = 1; i <= 12; ++i) textos << cdc.Celda(i, fila);
  }
  textos << Control<QLineEdit>(dialogo, "eEnergiaDiaria_CDC").text();
  for (const char* grilla : {"sg_Estacionalidad", "sg_EnergiaMediaDiaria"}) {
    auto& g = Control<TStringGrid>(dialogo, grilla);
    for (int m = 0; m <= 11; ++m) textos << g.Celda(m, 1);
  }
  return textos;
}

// The user edits the exported workbook and saves it: a new file put in
// place of the old one by rename, as spreadsheet applications save.
inline void GuardarComoElUsuario(const TExcelFile& libro,
                                 const std::function<void(HojaDeLibro&)>& editar) {
  LibroDeCalculo guardado = LeerLibroXlsx(libro.Archivo());
  HojaDeLibro* const hoja = guardado.Buscar("carga");
  ASSERT_NE(hoja, nullptr);
  editar(*hoja);
  const auto nuevo = libro.Carpeta() / "guardando.tmp";
  EscribirLibroXlsx(guardado, nuevo, libro.Carpeta());
  std::filesystem::rename(nuevo, libro.Archivo());
}

// The advice the import's error box adds after the message and its help
// context (0: the program's own errors carry none).
inline QString ConConsejo(const QString& mensaje) {
  return mensaje +
         " :::0\n\nFíjese si no está editando una celda en la aplicación de planillas. Si es "
         "así, presione ENTER allí para salir del modo edición de la celda.";
}

}  // namespace albor::pruebas
