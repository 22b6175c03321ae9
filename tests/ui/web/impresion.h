// Readable Qt strings in the messages of failed checks.
#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& texto, std::ostream* salida) {
  *salida << '"' << texto.toStdString() << '"';
}

inline void PrintTo(const QStringList& textos, std::ostream* salida) {
  *salida << '{';
  for (qsizetype i = 0; i < textos.size(); ++i) {
    *salida << (i > 0 ? ", " : "") << '"' << textos[i].toStdString() << '"';
  }
  *salida << '}';
}
