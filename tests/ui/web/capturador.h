// Catches the addresses that QDesktopServices would hand to the desktop.
#pragma once

#include <QDesktopServices>
#include <QObject>
#include <QStringList>
#include <QUrl>

// Registers itself for each scheme given, so QDesktopServices::openUrl calls Abrir instead of the
// desktop, which appends each URL to abiertas.
class CapturadorDeUrls : public QObject {
  Q_OBJECT

 public:
  explicit CapturadorDeUrls(QStringList esquemas) : esquemas_(std::move(esquemas)) {
    for (const QString& esquema : esquemas_)
      QDesktopServices::setUrlHandler(esquema, this, "Abrir");
  }
  // Unregistering every scheme stops later openUrl calls from reaching a destroyed object.
  ~CapturadorDeUrls() override {
    for (const QString& esquema : esquemas_) QDesktopServices::unsetUrlHandler(esquema);
  }

  QStringList abiertas;

 public slots:
  void Abrir(const QUrl& url) { abiertas << url.toString(QUrl::FullyEncoded); }

 private:
  QStringList esquemas_;
};
