#pragma once

// The question asked before a sheet of the scene goes for good: a sheet's deletion has no
// undo. Delete closes it with true, Cancel with false.

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "orv_canvas_ui/src/widgets/popups/canvas_question_card.h"

namespace orv::ui {

class FloatingSheetDeleteDialog final : public CanvasQuestionCard {
  Q_OBJECT

 public:
  FloatingSheetDeleteDialog(const QString& sheetName, CanvasDialogClose<bool> close);
};

// Opens the question over the context's window; false when it was cancelled, dismissed or
// the window went away.
QCoro::Task<bool> askDeleteFloatingSheet(QPointer<QWidget> context, QString sheetName);

}  // namespace orv::ui
