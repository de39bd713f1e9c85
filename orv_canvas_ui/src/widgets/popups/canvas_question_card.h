#pragma once

// The card of a yes-or-no question over the canvas: an optional title, the question, then a
// flat "no" button and a "yes" button on the right; each closes the dialog with its answer.

#include <QString>
#include <QWidget>

#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"

namespace orv::ui {

struct CanvasQuestion {
  QString name;
  // Shown bold above the question when not empty.
  QString title;
  QString question;
  QString no;
  QString noName;
  QString yes;
  QString yesName;
  // The yes button's look, as a style sheet.
  QString yesStyle;
};

class CanvasQuestionCard : public QWidget {
  Q_OBJECT

 public:
  CanvasQuestionCard(const CanvasQuestion& question, CanvasDialogClose<bool> close,
                     QWidget* parent = nullptr);
};

}  // namespace orv::ui
