/*
 * Builds the battery bank dialog and moves battery data between a scenario and its edits. The
 * edits sit in a three-column grid of label, edit and note, with a chemistry preset list above it
 * and a two-point cycle-life curve below. MostrarValores fills everything from a scenario. When
 * the user picks a preset, ElegirQuimica overwrites only the chemistry-dependent edits and records
 * the charging voltage in tensionDeCarga_, which Volcar later stores. MostrarValores clears that
 * voltage again. MostrarEnergia reruns on every edit of capacity, voltage or depth, combining
 * those typed values with the load of Referencia().
 */
#include "ui/ufBaterias.h"

#include <algorithm>
#include <utility>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "components/quimicas.h"
#include "scenario/campos.h"
#include "study/sistema.h"

#include "ui/dialogos.h"
#include "ui/dibujos.h"
#include "ui/utilidades.h"

namespace albor {
namespace {

// Every edit is written through this one formatter, so MostrarValores and ElegirQuimica produce
// identical text for the same value; only the number of decimals changes per field.
QString Texto(double x, int decimales) { return TextoFijo(x, 6, decimales); }

// An italic, word-wrapped hint label owned by `padre`, used for the remarks in the grid's third
// column and beside the chemistry list.
QLabel* Nota(const QString& texto, QWidget* padre) {
  auto* nota = new QLabel(texto, padre);
  nota->setWordWrap(true);
  QFont pequena = nota->font();
  pequena.setItalic(true);
  nota->setFont(pequena);
  return nota;
}

}  // namespace

TfBaterias::TfBaterias(Dialogos& dialogos, QWidget* padre)
    : TfDialogo(dialogos, QStringLiteral("Descripción del banco de baterías."), padre) {
  setObjectName("TfBaterias");

  eCapacidad = Edicion("eCapacidad", this);
  eCoeficienteTermico = Edicion("eCoeficienteTermico", this);
  eTemperaturaNominal = Edicion("eTemperaturaNominal", this);
  eImaxDescarga = Edicion("eImaxDescarga", this);
  eImaxRecarga = Edicion("eImaxRecarga", this);
  eTension = Edicion("eTension", this);
  eProfundidadPermitida = Edicion("eProfundidadPermitida", this);
  eRendimientoCarga = Edicion("eRendimientoCarga", this);

  // The labels, units included, are the table of fields'.
  const std::pair<const char*, QLineEdit*> filas[] = {
      {"Capacidad", eCapacidad},
      {"CoeficienteTermico", eCoeficienteTermico},
      {"TemperaturaNominal", eTemperaturaNominal},
      {"ImaxDescarga", eImaxDescarga},
      {"ImaxRecarga", eImaxRecarga},
      {"Tension", eTension},
      {"ProfundidadPermitida", eProfundidadPermitida},
      {"RendimientoCarga", eRendimientoCarga},
  };
  // Column 0 holds labels, column 1 edits, and column 2 the notes and the energy label. Rows 0 to
  // 7 follow the order of `filas`.
  auto* campos = new QGridLayout;
  int fila = 0;
  for (const auto& [campo, edicion] : filas) {
    // The label text comes from the field table, and the edit is named with that same text, so
    // both show the field the same way.
    auto* etiqueta = new QLabel(QString::fromStdString(RotuloDeCampo(campo)), this);
    etiqueta->setBuddy(edicion);
    NombrarCampo(*edicion, etiqueta->text());
    campos->addWidget(etiqueta, fila, 0);
    campos->addWidget(edicion, fila, 1);
    ++fila;
  }
  // Row 6 is the position of ProfundidadPermitida in `filas` (Capacidad is 0, Tension 5).
  // Reordering `filas` would leave this note beside the wrong field.
  campos->addWidget(
      Nota(QStringLiteral("(este factor por la capacidad del banco da la capacidad usada)"), this),
      6, 2);  // beside the allowed depth
  // Placed outside the loop because it carries its own note. `fila` is 8 here, so it takes row 8
  // and leaves `fila` at 9 for the autonomy label.
  eVidaCalendario = Edicion("eVidaCalendario", this);
  {
    auto* etiqueta = new QLabel(QString::fromStdString(RotuloDeCampo("VidaCalendario")), this);
    etiqueta->setBuddy(eVidaCalendario);
    NombrarCampo(*eVidaCalendario, etiqueta->text());
    campos->addWidget(etiqueta, fila, 0);
    campos->addWidget(eVidaCalendario, fila, 1);
    campos->addWidget(
        Nota(QStringLiteral("(en flotación a 25 ºC; 0: sólo el desgaste por ciclos)"), this), fila,
        2);
    ++fila;
  }
  // Beside the capacity, its energy; below the fields, what it lasts.
  lblEnergiaBanco = new QLabel(this);
  lblEnergiaBanco->setObjectName("lblEnergiaBanco");
  // Row 0 is Capacidad's row, so the kWh figure reads as a continuation of that field.
  campos->addWidget(lblEnergiaBanco, 0, 2);
  lblAutonomia = new QLabel(this);
  lblAutonomia->setObjectName("lblAutonomia");
  lblAutonomia->setWordWrap(true);
  // Spans all three columns in the row after the last field.
  campos->addWidget(lblAutonomia, fila, 0, 1, 3);
  campos->setColumnStretch(2, 1);
  campos->setColumnMinimumWidth(2, Escalar(*this, 250));
  // Only these three edits change the bank's energy; edits to the other fields do not refresh the
  // labels.
  for (QLineEdit* e : {eCapacidad, eTension, eProfundidadPermitida}) {
    connect(e, &QLineEdit::textChanged, this, &TfBaterias::MostrarEnergia);
  }

  // The presets, after the choice of none; each item carries its
  // QuimicaBateria.
  cbQuimica = new QComboBox(this);
  cbQuimica->setObjectName("cbQuimica");
  // Item data 0 marks no preset, and Volcar stores that 0 as QuimicaBateria. Presets carry their
  // Numero, which is what findData looks up in MostrarValores.
  cbQuimica->addItem(QStringLiteral("Personalizada"), 0);
  for (const TQuimicaBateria& q : QuimicasDeBateria) {
    // The name is built from an explicit pointer and size, so it need not be nul-terminated.
    cbQuimica->addItem(QString::fromUtf8(q.Nombre.data(), static_cast<qsizetype>(q.Nombre.size())),
                       q.Numero);
  }
  // Only the user's choice fills the values, not MostrarValores'.
  connect(cbQuimica, &QComboBox::activated, this, &TfBaterias::ElegirQuimica);
  auto* lblQuimica = new QLabel(QString::fromStdString(RotuloDeCampo("QuimicaBateria")), this);
  lblQuimica->setBuddy(cbQuimica);
  auto* quimica = new QHBoxLayout;
  quimica->addWidget(lblQuimica);
  quimica->addWidget(cbQuimica);
  // Stretch 1 lets the hint take the rest of the row after the list.
  quimica->addWidget(
      Nota(QStringLiteral("valores típicos: corríjalos según la hoja de datos del banco"), this),
      1);

  // The curve edits have no labels of their own, only column headers, so they are named below from
  // the field table's title instead.
  eVidaUtil_profundidad1 = Edicion("eVidaUtil_profundidad1", this);
  eVidaUtil_ciclos1 = Edicion("eVidaUtil_ciclos1", this);
  eVidaUtil_Profundidad2 = Edicion("eVidaUtil_Profundidad2", this);
  eVidaUtil_Ciclos2 = Edicion("eVidaUtil_Ciclos2", this);
  for (const auto& [campo, edicion] : {std::pair{"VidaUtil_Profundidad1", eVidaUtil_profundidad1},
                                       {"VidaUtil_Ciclos1", eVidaUtil_ciclos1},
                                       {"VidaUtil_Profundidad2", eVidaUtil_Profundidad2},
                                       {"VidaUtil_Ciclos2", eVidaUtil_Ciclos2}}) {
    NombrarCampo(*edicion, QString::fromStdString(BuscarCampo(campo)->Titulo));
  }

  auto* curva =
      new QGroupBox(QStringLiteral("Curva de vida útil "), this);  // trailing blank intended
  curva->setObjectName("GroupBox1");
  // Row 0 holds the column headers. Rows 1 and 2 are the two curve points, with depth in column 0
  // and cycles in column 1.
  auto* grilla = new QGridLayout(curva);
  grilla->addWidget(new QLabel(QStringLiteral("Profundidad de descarga"), curva), 0, 0,
                    Qt::AlignCenter);
  grilla->addWidget(new QLabel(QStringLiteral("Cantidad de ciclos"), curva), 0, 1, Qt::AlignCenter);
  grilla->addWidget(eVidaUtil_profundidad1, 1, 0, Qt::AlignCenter);
  grilla->addWidget(eVidaUtil_ciclos1, 1, 1, Qt::AlignCenter);
  grilla->addWidget(eVidaUtil_Profundidad2, 2, 0, Qt::AlignCenter);
  grilla->addWidget(eVidaUtil_Ciclos2, 2, 1, Qt::AlignCenter);
  grilla->setColumnStretch(0, 1);
  grilla->setColumnStretch(1, 1);
  grilla->setColumnMinimumWidth(0, Escalar(*this, 150));
  grilla->setColumnMinimumWidth(1, Escalar(*this, 150));

  auto* Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setPixmap(DibujoBateria(Escalar(*this, 144), Escalar(*this, 129)));

  // The curve group sits at the left, a stretch fills the middle, and the picture is
  // bottom-aligned at the right.
  auto* abajo = new QHBoxLayout;
  abajo->addWidget(curva);
  abajo->addStretch(1);
  abajo->addWidget(Image1, 0, Qt::AlignBottom);

  auto* columna = new QVBoxLayout(this);
  columna->addLayout(quimica);
  columna->addSpacing(Escalar(*this, 6));
  columna->addLayout(campos);
  columna->addSpacing(Escalar(*this, 10));
  columna->addLayout(abajo);
  columna->addSpacing(Escalar(*this, 8));
  columna->addLayout(CrearBotones(QStringLiteral("Salir"), QStringLiteral("baterias")));
  // The dialog keeps its size hint and cannot be resized.
  columna->setSizeConstraint(QLayout::SetFixedSize);
}

// Depths and efficiencies show three decimals and cycles none, for example 0.8 and 500. Each
// setText on capacity, voltage or depth already fires MostrarEnergia. The final call still
// refreshes the labels when those three texts are unchanged, so a different load from Referencia()
// is still shown.
void TfBaterias::MostrarValores(const Escenario& e) {
  eCapacidad->setText(Texto(e.Capacidad, 1));
  eCoeficienteTermico->setText(Texto(e.CoeficienteTermico, 5));
  eTemperaturaNominal->setText(Texto(e.TemperaturaNominal, 1));
  eImaxDescarga->setText(Texto(e.ImaxDescarga, 1));
  eImaxRecarga->setText(Texto(e.ImaxRecarga, 1));
  eTension->setText(Texto(e.Tension, 1));
  eProfundidadPermitida->setText(Texto(e.ProfundidadPermitida, 3));
  eRendimientoCarga->setText(Texto(e.RendimientoCarga, 3));
  eVidaUtil_profundidad1->setText(Texto(e.VidaUtil_Profundidad1, 3));
  eVidaUtil_ciclos1->setText(Texto(e.VidaUtil_Ciclos1, 0));
  eVidaUtil_Profundidad2->setText(Texto(e.VidaUtil_Profundidad2, 3));
  eVidaUtil_Ciclos2->setText(Texto(e.VidaUtil_Ciclos2, 0));
  eVidaCalendario->setText(Texto(e.VidaCalendario, 1));
  // An unknown number (a file from a later program) shows as none chosen.
  cbQuimica->setCurrentIndex(std::max(0, cbQuimica->findData(e.QuimicaBateria)));
  // A preset picked while a previous scenario was shown must not leak its charging voltage into
  // this one.
  tensionDeCarga_.reset();
  MostrarEnergia();
}

// Connected to `activated`, which fires only on user interaction, so the setCurrentIndex in
// MostrarValores never overwrites values.
void TfBaterias::ElegirQuimica(int indice) {
  const TQuimicaBateria* const q = BuscarQuimica(cbQuimica->itemData(indice).toInt());
  if (q == nullptr) return;  // "Personalizada": the values stay as typed
  // The engine's rule says which fields a chemistry sets.
  Escenario e;
  // Applied to a default scenario and copied out field by field. Capacity, voltage, currents and
  // temperatures therefore stay as typed. The depth setText also refreshes the energy labels.
  AplicarQuimica(e, *q);
  eProfundidadPermitida->setText(Texto(e.ProfundidadPermitida, 3));
  eRendimientoCarga->setText(Texto(e.RendimientoCarga, 3));
  eVidaUtil_profundidad1->setText(Texto(e.VidaUtil_Profundidad1, 3));
  eVidaUtil_ciclos1->setText(Texto(e.VidaUtil_Ciclos1, 0));
  eVidaUtil_Profundidad2->setText(Texto(e.VidaUtil_Profundidad2, 3));
  eVidaUtil_Ciclos2->setText(Texto(e.VidaUtil_Ciclos2, 0));
  eVidaCalendario->setText(Texto(e.VidaCalendario, 1));
  // This dialog has no edit for the charging voltage; it is held here until Volcar.
  tensionDeCarga_ = e.TensionDeCargaRelativa;
}

void TfBaterias::MostrarEnergia() {
  // Referencia() supplies the load, and the three typed values replace its own. A non-number in
  // any of the three makes LeerRealDe throw, and both labels show dashes.
  Escenario e = Referencia();
  try {
    e.Capacidad = LeerRealDe(*eCapacidad);
    e.Tension = LeerRealDe(*eTension);
    e.ProfundidadPermitida = LeerRealDe(*eProfundidadPermitida);
  } catch (const ErrorAlbor&) {
    lblEnergiaBanco->setText(QStringLiteral("= — kWh"));
    lblAutonomia->setText(QStringLiteral("Autonomía: —"));
    return;
  }
  // A consumption of zero or less gives "sin carga" instead of a number of days.
  const double consumo = e.ConsumoMedioDiario();  // [Wh/día]
  const TCapacidadBanco c = CapacidadDelBanco(e, consumo);
  lblEnergiaBanco->setText(QStringLiteral("= %1 kWh; utilizables %2 kWh")
                               .arg(TextoFijo(c.EnergiaKWh, 9, 2), TextoFijo(c.UtilKWh, 9, 2)));
  lblAutonomia->setText(
      consumo > 0 ? QStringLiteral("Autonomía: %1 días de energía utilizable con el consumo medio "
                                   "de la carga (%2 Wh/día)")
                        .arg(TextoFijo(c.DiasDeAutonomia, 9, 1), TextoFijo(consumo, 9, 1))
                  : QStringLiteral("Autonomía: sin carga"));
}

// Fields are read in order, and a non-number makes LeerRealDe throw out of Volcar partway.
void TfBaterias::Volcar(Escenario& e) const {
  e.Capacidad = LeerRealDe(*eCapacidad);
  e.CoeficienteTermico = LeerRealDe(*eCoeficienteTermico);
  e.TemperaturaNominal = LeerRealDe(*eTemperaturaNominal);
  e.ImaxDescarga = LeerRealDe(*eImaxDescarga);
  e.ImaxRecarga = LeerRealDe(*eImaxRecarga);
  e.Tension = LeerRealDe(*eTension);
  e.ProfundidadPermitida = LeerRealDe(*eProfundidadPermitida);
  e.RendimientoCarga = LeerRealDe(*eRendimientoCarga);
  e.VidaUtil_Profundidad1 = LeerRealDe(*eVidaUtil_profundidad1);
  e.VidaUtil_Ciclos1 = LeerRealDe(*eVidaUtil_ciclos1);
  e.VidaUtil_Profundidad2 = LeerRealDe(*eVidaUtil_Profundidad2);
  e.VidaUtil_Ciclos2 = LeerRealDe(*eVidaUtil_Ciclos2);
  e.VidaCalendario = LeerRealDe(*eVidaCalendario);
  // "Personalizada" stores 0.
  e.QuimicaBateria = cbQuimica->currentData().toInt();
  // Only a preset picked since the last MostrarValores overwrites the scenario's charging voltage.
  if (tensionDeCarga_) e.TensionDeCargaRelativa = *tensionDeCarga_;

  // The points stay paired and sorted by depth.
  if (e.VidaUtil_Profundidad1 > e.VidaUtil_Profundidad2) {
    // Depths and cycles swap together. For example, points (0.8, 500) and (0.3, 2000) become (0.3,
    // 2000) and (0.8, 500). Equal depths are left in place.
    std::swap(e.VidaUtil_Profundidad1, e.VidaUtil_Profundidad2);
    std::swap(e.VidaUtil_Ciclos1, e.VidaUtil_Ciclos2);
  }
}

// After the sort, point 2 is the deeper one. Points (0.3, 2000) and (0.8, 2500) give 2500 >= 2000,
// so a warning is shown.
void TfBaterias::LeerValores(Escenario& e) const {
  TfDialogo::LeerValores(e);
  // A warning only: the values stay stored as they are.
  if (e.VidaUtil_Ciclos2 >= e.VidaUtil_Ciclos1) {
    dialogos_.Avisar(parentWidget(), kTituloDeLaAplicacion,
                     QStringLiteral("Revise los datos. A mayor profunidad de descarga la batería "
                                    "debiera durar menos ciclos."));
  }
}

}  // namespace albor
