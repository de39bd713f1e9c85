#pragma once

// Pristine copies of the built-in and imported brushes, taken before the user's saved
// settings reach them, and the factory brush an own copy ("#mio") stems from.

#include <QHash>
#include <QString>

#include "orv_design_core/src/brushes/stamp_brush.h"

namespace orv::ui {

// True for an own copy of a brush: its id contains "#mio".
bool ePennelloMio(const QString& brushId);
// The part of the id before the first "#mio"; the id itself when it has none.
QString pennelloDiOrigine(const QString& brushId);

class PennelliDiFabbrica {
 public:
  // Keeps a copy of every registered brush that is not an own brush, unless one is kept.
  static void ricorda();
  // A fresh copy of the kept brush; for an own id, the origin's copy under the own id and
  // the own brush's name. None when nothing is kept for the (origin) id.
  static StampBrushPtr di(const QString& brushId);
  // Forgets every kept copy; for tests.
  static void _dimentica();

 private:
  static QHash<QString, StampBrushPtr>& _copie();
};

}  // namespace orv::ui
