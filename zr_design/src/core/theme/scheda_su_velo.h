#pragma once

// A question or notice over the whole application: a black veil at 54 % that takes every
// press, with a centred card holding a title, a few lines of text and its buttons at the
// end. The guards that stop the application (app too old, AI notice, age) are built on it.

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

namespace zr {

struct RigaScheda {
  QString testo;
  QString chiave;  // objectName, none when empty
};

struct TastoScheda {
  QString testo;
  QString chiave;
  bool pieno = false;  // the filled button; the others are plain text buttons
  std::function<void()> azione;
};

struct SchedaSuVelo {
  QString chiave;  // the veil's objectName
  int larghezzaMassima = 440;
  RigaScheda titolo;
  std::vector<RigaScheda> righe;
  std::vector<TastoScheda> tasti;
};

QWidget* schedaSuVelo(const SchedaSuVelo& scheda, QWidget* parent);

}  // namespace zr
