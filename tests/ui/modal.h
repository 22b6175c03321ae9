// Acting on a modal dialog from the test that opened it: the action runs from
// the dialog's own event loop as soon as it is the active modal window.
#pragma once

#include <functional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace albor {

inline void AlAbrirseElModal(std::function<void(QDialog&)> accion, int intentos = 200) {
  QTimer::singleShot(5, [accion = std::move(accion), intentos] {
    auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialogo) {
      accion(*dialogo);
    } else if (intentos > 0) {
      AlAbrirseElModal(accion, intentos - 1);
    } else {
      ADD_FAILURE() << "no modal dialog opened";
    }
  });
}

}  // namespace albor
