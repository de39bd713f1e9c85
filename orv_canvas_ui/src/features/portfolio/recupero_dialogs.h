#pragma once

// The conversation about a library found in another namespace: the question whether to
// move it in, the report of the move, and the report of a failure with its retry.

#include <qcoro/qcorotask.h>

#include <QString>
#include <functional>

#include "orv_canvas_ui/src/storage/cloud/canvas_recupero.h"

class QWidget;

namespace orv::ui {

// True only through "migration.confirm"; a tap outside does not close it.
QCoro::Task<bool> chiediRecuperoLibreria(QWidget* context, CanvasRecuperoProposta proposal);
QCoro::Task<void> mostraEsitoRecupero(QWidget* context, CanvasRecuperoEsito outcome);
// The retry runs after the dialog closed, when it was chosen.
QCoro::Task<void> mostraErroreRecupero(QWidget* context, QString messageKey, std::function<void()> retry);

}  // namespace orv::ui
