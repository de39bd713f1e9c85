#pragma once

// Loads both editor string tables for a language: the editor's S, then its CanvasI18n.

#include <qcoro/qcorotask.h>

#include <QString>

namespace orv::ui {

QCoro::Task<> loadCanvasLocalization(QString code);

}  // namespace orv::ui
