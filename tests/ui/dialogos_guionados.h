// A scripted stand-in for the message boxes and file dialogs: answers come
// from queues filled by the test, and everything shown is recorded.
#pragma once

#include <deque>
#include <optional>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include <QString>

#include "ui/dialogos.h"

// Readable QString values in the failure messages of the tests.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace albor {

struct Mostrado {
  enum Tipo { Pregunta, Aviso, Error, Archivo } tipo;
  QString titulo;
  QString texto;
};

class DialogosGuionados : public Dialogos {
 public:
  std::deque<TRespuesta> respuestas;
  std::deque<std::optional<QString>> archivos;
  std::vector<Mostrado> mostrados;

  TRespuesta Preguntar(QWidget*, const QString& titulo, const QString& texto) override {
    mostrados.push_back({Mostrado::Pregunta, titulo, texto});
    if (respuestas.empty()) {
      ADD_FAILURE() << "unexpected question: " << titulo.toStdString() << " / "
                    << texto.toStdString();
      return TRespuesta::Cancelar;
    }
    const TRespuesta r = respuestas.front();
    respuestas.pop_front();
    return r;
  }

  void Avisar(QWidget*, const QString& titulo, const QString& texto) override {
    mostrados.push_back({Mostrado::Aviso, titulo, texto});
  }

  void MostrarError(QWidget*, const QString& texto) override {
    mostrados.push_back({Mostrado::Error, QString(), texto});
  }

  std::optional<QString> ElegirArchivo(QWidget*, TUsoDeArchivo, const QString& filtro) override {
    // The name offered stands in the title's place.
    mostrados.push_back({Mostrado::Archivo, NombrePropuesto(), filtro});
    if (archivos.empty()) {
      ADD_FAILURE() << "unexpected file dialog";
      return std::nullopt;
    }
    const bool elegido = archivos.front().has_value();
    const QString ruta = archivos.front().value_or(QString());
    archivos.pop_front();
    if (!elegido) return std::nullopt;
    return ruta;
  }

  // Texts of what was shown of one kind, in order.
  std::vector<QString> Textos(Mostrado::Tipo tipo) const {
    std::vector<QString> textos;
    for (const auto& m : mostrados) {
      if (m.tipo == tipo) textos.push_back(m.texto);
    }
    return textos;
  }
};

}  // namespace albor
