#pragma once

// What a sign-out forgets besides the session: the Drive authorisation ("cloud") and the
// declared age ("eta"). A failing step is logged and does not stop the other.

#include <qcoro/qcorotask.h>

#include <QString>
#include <QStringList>
#include <functional>

namespace zr {

class PuliziaUscita {
 public:
  using Passo = std::function<QCoro::Task<>()>;

  PuliziaUscita(Passo cloud, Passo eta);

  // The names of the steps that failed.
  QCoro::Task<QStringList> esegui();

 private:
  Passo cloud_;
  Passo eta_;
};

}  // namespace zr
