// What every dialog of the program shares: the "Aceptar" and cancel buttons,
// the question when it is closed any other way, and its "?" button.
#pragma once

#include <QDialog>

class QHBoxLayout;
class QPushButton;

namespace albor {

class Dialogos;

class TfDialogo : public QDialog {
  Q_OBJECT

 public:
  // True once "Aceptar" or the cancel button closed the dialog; MostrarValores
  // of each dialog sets it to false.
  bool cerradoConBoton = false;

 protected:
  TfDialogo(Dialogos& dialogos, const QString& titulo, QWidget* padre);

  // Closing by the window's close box, Escape and the like comes here while
  // cerradoConBoton is false: "¿Desea guardar los cambios?" decides.
  void reject() override;

  // The dialog's row of buttons: `Button1` "Aceptar", `Button2` with the
  // cancel caption, `Button3` "?" opening the manual at `temaDeAyuda`.
  QHBoxLayout* CrearBotones(const QString& textoCancelar, const QString& temaDeAyuda);

  // The same three buttons, for a dialog that lays them out itself.
  struct TBotones {
    QPushButton* aceptar;
    QPushButton* cancelar;
    QPushButton* ayuda;
  };
  TBotones CrearBotonesSueltos(const QString& textoCancelar, const QString& temaDeAyuda);

  Dialogos& dialogos_;

 private:
  void Aceptar();
  void Cancelar();
};

// A "?" button opening the manual at `tema`.
QPushButton* CrearBotonDeAyuda(const QString& nombre, const QString& tema, QWidget* padre);

}  // namespace albor
