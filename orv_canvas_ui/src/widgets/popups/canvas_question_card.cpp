#include "orv_canvas_ui/src/widgets/popups/canvas_question_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/widgets/popups/canvas_dialog_message.h"

namespace orv::ui {

CanvasQuestionCard::CanvasQuestionCard(const CanvasQuestion& q, CanvasDialogClose<bool> close,
                                       QWidget* parent)
    : QWidget(parent) {
  setObjectName(q.name);
  setAutoFillBackground(true);
  setMaximumWidth(420);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 20, 24, 16);
  if (!q.title.isEmpty()) {
    auto* heading = new QLabel(q.title, this);
    heading->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 16px;"));
    column->addWidget(heading);
  }
  column->addWidget(new CanvasDialogMessage(q.question, this));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* no = new QPushButton(q.no, this);
  no->setObjectName(q.noName);
  no->setFlat(true);
  auto* yes = new QPushButton(q.yes, this);
  yes->setObjectName(q.yesName);
  yes->setStyleSheet(q.yesStyle);
  buttons->addWidget(no);
  buttons->addWidget(yes);
  column->addLayout(buttons);
  connect(no, &QPushButton::clicked, this, [close] { close(false); });
  connect(yes, &QPushButton::clicked, this, [close] { close(true); });
  setFocusProxy(no);
}

}  // namespace orv::ui
