// The location dialog: the user places the installation by clicking on a
// calibrated map, shown whole or zoomed in, or by typing the coordinates; the
// dialog shows the coordinates under the pointer and the cell of the wind
// map's 10 × 10 grid, can draw that grid, and can open the same position on
// the web map page.
#pragma once

#include <optional>

#include <QLabel>
#include <QPainterPath>
#include <QPixmap>
#include <QTimer>

#include "ui/logica/mapa.h"
#include "ui/logica/mundo.h"
#include "ui/ufDialogo.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace albor {

// The map picture drawn at a scale: a click, the pointer and a drag are
// reported in map pixels (the picture's own), whatever the scale.
class TImagenMapa : public QWidget {
  Q_OBJECT

 public:
  explicit TImagenMapa(const QPixmap& mapa, QWidget* padre);

  const QPixmap& mapa() const noexcept { return mapa_; }
  double escala() const noexcept { return escala_; }
  // Resizes the widget to the picture times `escala` (> 0).
  void FijarEscala(double escala);

  // The map pixel under widget point `p`: pixel (x, y) covers the widget
  // square from x·escala to (x + 1)·escala, so a point maps to the same
  // pixel at every scale.
  QPoint PixelDeMapa(QPointF p) const;
  // The widget pixel that shows map pixel `p`, near the centre of its
  // square; PixelDeMapa reads it back as `p` at scales of 1 and more.
  QPoint PuntoDePixel(QPoint p) const;

 signals:
  // A press and release without a drag between them: a click at map pixel
  // (x, y), where the button went down.
  void Presionado(int x, int y);
  void Movido(int x, int y);
  // A drag with a button down, by `desplazamiento` screen pixels since the
  // last report.
  void Arrastrado(QPoint desplazamiento);
  // The wheel at widget point `punto`; `pasos` in wheel notches, up positive.
  void Rueda(QPointF punto, double pasos);

 protected:
  void paintEvent(QPaintEvent* evento) override;
  void mousePressEvent(QMouseEvent* evento) override;
  void mouseMoveEvent(QMouseEvent* evento) override;
  void mouseReleaseEvent(QMouseEvent* evento) override;
  void wheelEvent(QWheelEvent* evento) override;

 private:
  QPixmap mapa_;
  double escala_ = 1;
  bool presionado_ = false;
  bool arrastrando_ = false;
  QPoint pixelDePresion_;    // map pixel where the button went down
  QPointF globalDePresion_;  // and its screen point
  QPointF ultimoGlobal_;     // screen point of the last drag report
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

// The wind map's grid, drawn over the map at the map's scale; transparent
// for the mouse, so that clicks reach the map below.
class TGrillaMapa : public QWidget {
 public:
  explicit TGrillaMapa(QWidget* padre);
  void Fijar(const GrillaEolica& grilla, double escala);

 protected:
  void paintEvent(QPaintEvent* evento) override;

 private:
  GrillaEolica grilla_;
  double escala_ = 1;
};

// The world outline in an equirectangular projection, for a position off
// the Uruguay map: land and sea, a 30º graticule and the position marked.
// A click reports the position under it.
class TMapaMundo : public QWidget {
  Q_OBJECT

 public:
  explicit TMapaMundo(QWidget* padre);

  // The marked position [º], north and east positive.
  void Marcar(double latitud, double longitud);
  // The widget point of a position: the outline keeps its 2:1 shape,
  // centred in the widget.
  QPointF PuntoDe(double latitud, double longitud) const;
  PuntoMundo PosicionEn(QPointF punto) const;

  static const QColor kMar;
  static const QColor kTierra;
  static const QColor kMarca;

 signals:
  void Presionado(double latitud, double longitud);

 protected:
  void paintEvent(QPaintEvent* evento) override;
  void mousePressEvent(QMouseEvent* evento) override;

 private:
  // Where the outline is drawn in the widget.
  QRectF Marco() const;

  QPainterPath tierra_;  // in projected degrees: x 0..360, y 0..180
  PuntoMundo marca_;
};

class TfUbicacion : public TfDialogo {
  Q_OBJECT

 public:
  TfUbicacion(Dialogos& dialogos, QWidget* padre = nullptr);

  // The dialog's working copy of the position [º], south and west positive.
  void MostrarValores(double latitud, double longitud);
  void LeerValores(double& latitud, double& longitud) const;

  // The site data the scenario's studies read: an imported site's name, or
  // empty for the data shipped with the program (Uruguay).
  void MostrarSitio(const std::string& sitio);
  std::string Sitio() const;

  // Whether the world outline shows instead of the Uruguay map: the
  // position is off that map.
  bool MundoVisible() const;

  // The query of the web map page for the position: "?Latitud=…&Longitud=…
  // &z=10", with north and east positive; the page's address goes before it.
  QString ConsultaMapaWeb() const;

  // Whether the grid geometry is ready (after the first tick of Timer1).
  bool grillaLista() const noexcept { return grillaLista_; }

  // The map's scale (1 = one screen pixel per map pixel), and whether it
  // follows the window to show the whole map.
  double escala() const noexcept { return Image1->escala(); }
  bool ajustado() const noexcept { return ajustado_; }
  // The scale that shows the whole map in the scroll box.
  double EscalaAjustada() const;
  // Scales the map by `factor` keeping the map point under viewport point
  // `ancla` in place; the scale stays between the fitted one and
  // kEscalaMaxima, and stops at 1 on the way through.
  void Ampliar(double factor, QPointF ancla);
  // The whole map in the window, now and when it is resized.
  void Ajustar();

  static constexpr double kEscalaMaxima = 4;
  static constexpr double kPasoDeEscala = 1.25;

 protected:
  void showEvent(QShowEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;
  // The scroll box's resizes, to keep a fitted map fitted.
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  // The position with the typed coordinates; a bad one raises ErrorDeCampo.
  void Volcar(Escenario& e) const override;
  double Coordenada(QLineEdit& edicion, double actual) const;
  // A coordinate typed in full: the marker and the map follow it.
  void CoordenadasEscritas();
  // The typed coordinate `escrita` of `edicion`, whose position is `actual`:
  // a negative one only after the user says whether it means south (west)
  // or really north (east); nothing, and the edit back to `actual`, when the
  // user cancels.
  std::optional<double> SentidoDeCoordenada(QLineEdit& edicion, double actual, double escrita);
  void Timer1Timer();
  void Image1MouseDown(int x, int y);
  void Image1MouseMove(int x, int y);
  // (Latitud, Longitud) of map pixel (x, y); also writes them under the
  // pointer in lbl_longlat.
  PuntoGeo PixelAGeoConEtiqueta(int x, int y);
  void MostrarPosicion();
  // Only the marker, at the current scale.
  void ColocarMarca();
  void CentrarMapa();
  void Button4Click();
  void Button5Click();
  // Applies a scale: the picture, the grid and the marker follow.
  void AplicarEscala(double escala);
  // The zoom buttons, enabled while there is room to zoom their way.
  void HabilitarEscalas();
  void Desplazar(QPoint desplazamiento);
  // The sites kept, in the site choice, keeping `elegido` chosen.
  void ListarSitios(const std::string& elegido);
  // "Importar serie medida…": the file, then the import dialog; the site
  // made is chosen, and the position moves to it.
  void ImportarSerie();
  // "Sitio por valores mensuales…": the same for a site made from twelve
  // monthly means.
  void SitioMensual();
  // The map that shows the position, and the position in words.
  void MostrarMapaDePosicion();

  double Latitud = 0;
  double Longitud = 0;
  bool grillaLista_ = false;
  bool preguntando_ = false;
  bool ajustado_ = true;
  GrillaEolica grilla_;

  QStackedWidget* pilaDeMapas;
  TMapaMundo* mapaMundo;
  QComboBox* cbDatosDelSitio;
  QPushButton* btImportarSerie;
  QPushButton* btSitioMensual;
  QLabel* lblCoordenadas;
  QScrollArea* ScrollBox1;
  TImagenMapa* Image1;
  TGrillaMapa* grillaEolica;
  TMarca* Shape1;
  QLineEdit* eLatitud;
  QLineEdit* eLongitud;
  QLabel* lbl_longlat;
  QLabel* lbl_Zona;
  QLabel* lblAvisoGrilla;
  QPushButton* btAcercar;
  QPushButton* btAlejar;
  QPushButton* btAjustar;
  QPushButton* Button4;
  QTimer* Timer1;
};

}  // namespace albor
