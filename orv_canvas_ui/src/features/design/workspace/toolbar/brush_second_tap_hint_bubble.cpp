#include "orv_canvas_ui/src/features/design/workspace/toolbar/brush_second_tap_hint_bubble.h"

#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {

BrushSecondTapHintBubble::BrushSecondTapHintBubble(const QString& titleKey, const QString& bodyKey,
                                                   std::function<void()> onClose, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("brush-second-tap-hint"));
  setMaximumWidth(kMaxWidth);
  const std::shared_ptr<const S> strings = S::current();
  const QColor light(0xF0, 0xF4, 0xF8);
  QColor faded = light;
  faded.setAlphaF(0.82f);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(14, 12, 10, 8);
  column->setSpacing(4);
  QLabel* title = settings_kit::makeLabel(strings->t(titleKey), 13, QFont::Bold, light, this);
  title->setObjectName(QStringLiteral("hint-title"));
  QLabel* body = settings_kit::makeLabel(strings->t(bodyKey), 12, QFont::Normal, faded, this);
  body->setObjectName(QStringLiteral("hint-body"));
  for (QLabel* label : {title, body}) label->setWordWrap(true);
  auto* gotIt = new QPushButton(strings->t(QStringLiteral("design.brush_hint_got_it")), this);
  gotIt->setObjectName(QStringLiteral("brush-hint-got-it"));
  gotIt->setFlat(true);
  gotIt->setMinimumSize(44, 36);
  gotIt->setStyleSheet(QStringLiteral("color: #8AB4F8; border: none; font-weight: 600;"));
  connect(gotIt, &QPushButton::clicked, this, [onClose = std::move(onClose)] {
    if (onClose) onClose();
  });
  column->addWidget(title);
  column->addWidget(body);
  column->addWidget(gotIt, 0, Qt::AlignRight);
  // The wrapped texts take the height of all their lines at this width, not their one-line
  // size hint's.
  const int tall = heightForWidth(kMaxWidth);
  setFixedSize(kMaxWidth, tall > 0 ? tall : sizeHint().height());
}

void BrushSecondTapHintBubble::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x0E, 0x12, 0x17, 0xEA));
  painter.drawRoundedRect(rect(), 12, 12);
}

}  // namespace orv::ui
