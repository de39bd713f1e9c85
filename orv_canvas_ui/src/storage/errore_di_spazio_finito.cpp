#include "orv_canvas_ui/src/storage/errore_di_spazio_finito.h"

#include <QStringList>

namespace orv::ui {

bool erroreDiSpazioFinito(const Status& status) {
  if (status.ok()) return false;
  // Failures carry the system's text of their code, not the code itself.
  static const QStringList kTexts = {
      QStringLiteral("No space left on device"),                // 28
      QStringLiteral("The disk is full"),                       // 39
      QStringLiteral("There is not enough space on the disk"),  // 112
      QStringLiteral("QuotaExceededError"),
  };
  for (const QString& text : kTexts) {
    if (status.error().contains(text, Qt::CaseInsensitive)) return true;
  }
  return false;
}

}  // namespace orv::ui
