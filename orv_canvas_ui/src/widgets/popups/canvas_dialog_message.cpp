#include "orv_canvas_ui/src/widgets/popups/canvas_dialog_message.h"

#include <QFontMetrics>
#include <QSizePolicy>
#include <algorithm>

namespace orv::ui {

CanvasDialogMessage::CanvasDialogMessage(const QString& text, QWidget* parent)
    : QScrollArea(parent), label_(new QLabel(text)) {
  label_->setWordWrap(true);
  label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label_->setTextInteractionFlags(Qt::NoTextInteraction);
  setFrameShape(QFrame::NoFrame);
  // The buttons keep the keys; the wheel scrolls the text.
  setFocusPolicy(Qt::NoFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidgetResizable(true);
  setWidget(label_);
  // The card's own background shows through.
  setBackgroundRole(QPalette::Window);
  viewport()->setAutoFillBackground(false);
  label_->setAutoFillBackground(false);
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

QSize CanvasDialogMessage::sizeHint() const {
  const int width = label_->sizeHint().width();
  return {width, heightForWidth(width)};
}

QSize CanvasDialogMessage::minimumSizeHint() const {
  // Down to two lines when squeezed; the rest scrolls.
  return {label_->minimumSizeHint().width(), std::min(heightForWidth(label_->sizeHint().width()),
                                                      2 * QFontMetrics(label_->font()).lineSpacing())};
}

int CanvasDialogMessage::heightForWidth(int width) const {
  return label_->heightForWidth(width);
}

}  // namespace orv::ui
