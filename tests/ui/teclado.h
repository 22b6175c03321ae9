// Keys as the window system sends them: to the widget with the focus, press
// and release, so that a test walks a form the way a user types it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace albor {

inline void Pulsar(int tecla, const QString& texto = {},
                   Qt::KeyboardModifiers mod = Qt::NoModifier) {
  QWidget* destino = QApplication::focusWidget();
  ASSERT_NE(destino, nullptr);
  QKeyEvent pulsada(QEvent::KeyPress, tecla, mod, texto);
  QApplication::sendEvent(destino, &pulsada);
  QKeyEvent soltada(QEvent::KeyRelease, tecla, mod, texto);
  QApplication::sendEvent(QApplication::focusWidget(), &soltada);
}

inline void Teclear(const QString& texto) {
  for (const QChar c : texto) {
    Pulsar(c.isDigit() ? Qt::Key_0 + c.digitValue() : (c == '-' ? Qt::Key_Minus : Qt::Key_A),
           QString(c));
  }
}

}  // namespace albor
