#pragma once

// The question asked once a project could not be read: close and try again later, leaving
// the unreadable files alone, or go on with an empty sheet that saves over them. Tapping
// beside it does not close it.

#include <QFuture>
#include <QPointer>
#include <QWidget>

#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"

namespace orv::ui {

class ProjectLoadFailedDialog final : public QWidget {
  Q_OBJECT

 public:
  explicit ProjectLoadFailedDialog(CanvasDialogClose<bool> close);
};

// True only for "Continua con foglio vuoto"; false when closed otherwise or without a window.
QFuture<bool> askContinueWithEmptySheet(QPointer<QWidget> context);

}  // namespace orv::ui
