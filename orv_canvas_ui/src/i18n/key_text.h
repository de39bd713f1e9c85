#pragma once

// The text of a key of the editor's string table, for the widgets that name keys as literals.

#include <QString>

#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {

inline QString keyText(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

}  // namespace orv::ui
