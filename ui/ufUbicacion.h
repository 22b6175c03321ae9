// The location dialog: the user places the installation by clicking on a
// calibrated map; the dialog shows the coordinates under the pointer and the
// cell of the wind map's 10 × 10 grid, can draw that grid, and can open the
// same position on the web map page.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QTimer>

#include "ui/logica/mapa.h"
#include "ui/ufDialogo.h"

class QLineEdit;
class QScrollArea;

namespace albor {

// The map picture: reports presses and pointer moves in map pixels.
class TImagenMapa : public QLabel {
  Q_OBJECT

 public:
  explicit TImagenMapa(QWidget* padre);

 signals:
  void Presionado(int x, int y);
  void Movido(int x, int y);

 protected:
  void mousePressEvent(QMouseEvent* evento) override;
  void mouseMoveEvent(QMouseEvent* evento) override;
};

// A circle marker, yellow with a blue 3-pixel outline; it reports presses.
class TMarca : public QWidget {
  Q_OBJECT

 public:
  explicit TMarca(QWidget* padre);

 signals:
  void Presionada();

 protected:
  void paintEvent(QPaintEvent* evento) override;
  void mousePressEvent(QMouseEvent* evento) override;
};

class TfUbicacion : public TfDialogo {
  Q_OBJECT

 public:
  TfUbicacion(Dialogos& dialogos, QWidget* padre = nullptr);

  // The dialog's working copy of the position [º], south and west positive.
  void MostrarValores(double latitud, double longitud);
  void LeerValores(double& latitud, double& longitud) const;

  // The query of the web map page for the position: "?Latitud=…&Longitud=…
  // &z=10", with north and east positive; the page's address goes before it.
  QString ConsultaMapaWeb() const;

  // Whether the grid geometry is ready (after the first tick of Timer1).
  bool grillaLista() const noexcept { return grillaLista_; }

 protected:
  void showEvent(QShowEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;

 private:
  // The position with the typed coordinates; a bad one raises ErrorDeCampo.
  void Volcar(Escenario& e) const override;
  double Coordenada(QLineEdit& edicion, double actual) const;
  // A coordinate typed in full: the marker and the map follow it.
  void CoordenadasEscritas();
  void Timer1Timer();
  void Image1MouseDown(int x, int y);
  void Image1MouseMove(int x, int y);
  // (Latitud, Longitud) of map pixel (x, y); also writes them under the
  // pointer in lbl_longlat.
  PuntoGeo PixelAGeoConEtiqueta(int x, int y);
  void MostrarPosicion();
  void CentrarMapa();
  void Button4Click();
  void Button5Click();

  double Latitud = 0;
  double Longitud = 0;
  bool grillaLista_ = false;
  GrillaEolica grilla_;

  QScrollArea* ScrollBox1;
  TImagenMapa* Image1;
  QLabel* grillaEolica;
  TMarca* Shape1;
  QLineEdit* eLatitud;
  QLineEdit* eLongitud;
  QLabel* lbl_longlat;
  QLabel* lbl_Zona;
  QLabel* lblAvisoGrilla;
  QTimer* Timer1;
};

}  // namespace albor
