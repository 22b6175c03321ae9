// What every dialog of the program shares: the "Aceptar" and cancel buttons,
// the check of every field before "Aceptar" closes it, the question when it
// is closed any other way, and its "?" button.
#pragma once

#include <optional>
#include <string>

#include <QDialog>
#include <QStringList>

#include "scenario/escenario.h"
#include "ui/utilidades.h"

class QHBoxLayout;
class QPushButton;

namespace albor {

class Dialogos;

class TfDialogo : public QDialog {
  Q_OBJECT

 public:
  // True once "Aceptar" or the cancel button closed the dialog; false again
  // each time the dialog is shown.
  bool cerradoConBoton = false;

  // The scenario the fields are checked against: the fields of the other
  // dialogs come from it. The defaults until set.
  void FijarEscenario(const Escenario& e) { referencia_ = e; }

  // Reads every field into a copy of that scenario and runs the engine's
  // checks on it. At the first bad entry or fault of this dialog's fields:
  // selects the field, tells the user what is expected, returns false.
  bool Revisar();

  // Stores the dialog's fields into `e`: all of them, or none when an entry
  // is bad (ErrorDeCampo).
  void LeerValores(Escenario& e) const;

 protected:
  TfDialogo(Dialogos& dialogos, const QString& titulo, QWidget* padre);

  // Reads the dialog's fields into `e`; a bad entry raises ErrorDeCampo.
  virtual void Volcar(Escenario& e) const = 0;

  // Where the scenario field `campo` (its index apart) is shown, or no
  // control when it is not this dialog's. By default the edit named "e" +
  // `campo`, in any case.
  virtual TLugar LugarDeCampo(const std::string& campo, int indice) const;

  void showEvent(QShowEvent* evento) override;

  // Closing by the window's close box, Escape and the like comes here while
  // cerradoConBoton is false: unchanged since shown, the dialog closes as
  // cancelled; otherwise "¿Aplicar los cambios?" decides.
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

  // The scenario of FijarEscenario: what a dialog's live figures read of the
  // other dialogs' fields (the load, for the bank's autonomy).
  const Escenario& Referencia() const noexcept { return referencia_; }

  Dialogos& dialogos_;

 private:
  void Aceptar();
  void Cancelar();

  // What the user can change: the fields as the scenario reads them (none
  // while one is bad) and the state of every editable control, for the
  // settings that are not the scenario's.
  struct TFoto {
    std::optional<Escenario> escenario;
    QStringList controles;
    bool operator==(const TFoto&) const = default;
  };
  TFoto Foto() const;

  Escenario referencia_;
  TFoto alMostrar_;  // as shown
};

// A "?" button opening the manual at `tema` through `dialogos`' help link.
QPushButton* CrearBotonDeAyuda(Dialogos& dialogos, const QString& nombre, const QString& tema,
                               QWidget* padre);

}  // namespace albor
