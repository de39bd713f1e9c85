#pragma once

// The dialog that asks for a floating sheet's new frame size: two whole-pixel fields
// prefilled with the present size. Applica closes it with both fields' texts as typed,
// Annulla with nothing; the caller decides what a text that is no number means.

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <optional>
#include <utility>

#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"

class QLineEdit;

namespace orv::ui {

using FloatingSheetSizeTexts = std::pair<QString, QString>;

class FloatingSheetResizeDialog final : public QWidget {
  Q_OBJECT

 public:
  FloatingSheetResizeDialog(QSizeF current, CanvasDialogClose<FloatingSheetSizeTexts> close);
  QLineEdit* widthField() const { return width_; }
  QLineEdit* heightField() const { return height_; }

 private:
  QLineEdit* width_;
  QLineEdit* height_;
};

// Opens the dialog over the context's window; none when it was cancelled or the window
// went away.
QCoro::Task<std::optional<FloatingSheetSizeTexts>> askFloatingSheetSize(QPointer<QWidget> context,
                                                                        QSizeF current);

}  // namespace orv::ui
