// The signals that ask the program to end (SIGTERM, SIGINT, SIGHUP), turned
// into a Qt signal on the user-interface thread, so that the program ends
// as from its own menu: a run in progress stops and removes its partial
// files, and the windows close.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace albor {

class TSenalesDeFin : public QObject {
  Q_OBJECT

 public:
  // Catches the three signals from now on; only one object may exist.
  explicit TSenalesDeFin(QObject* padre = nullptr);
  // Gives the three signals back their default action.
  ~TSenalesDeFin() override;
  TSenalesDeFin(const TSenalesDeFin&) = delete;
  TSenalesDeFin& operator=(const TSenalesDeFin&) = delete;

 signals:
  // On the user-interface thread, once per signal received.
  void Recibida(int senal);

 private:
  void Leer();

  QSocketNotifier* aviso_;  // owned through the parent idiom
};

}  // namespace albor
