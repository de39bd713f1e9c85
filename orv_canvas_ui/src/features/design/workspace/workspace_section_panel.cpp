#include "orv_canvas_ui/src/features/design/workspace/workspace_section_panel.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {

WorkspaceSectionPanel::WorkspaceSectionPanel(const QString& titleKey, std::function<void()> onClose,
                                             QWidget* parent)
    : QWidget(parent) {
  const std::shared_ptr<const S> strings = S::current();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(32, 32, 32, 32);
  column->setSpacing(12);
  title_ = new QLabel(strings->t(titleKey), this);
  title_->setObjectName(QStringLiteral("section-title"));
  QFont big = title_->font();
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  title_->setFont(big);
  line_ = new QLabel(strings->t(QStringLiteral("workspace.section_not_available")), this);
  line_->setObjectName(QStringLiteral("section-not-available"));
  close_ = new QPushButton(strings->t(QStringLiteral("common.close")), this);
  close_->setObjectName(QStringLiteral("section-close"));
  connect(close_, &QPushButton::clicked, this, [onClose = std::move(onClose)] {
    if (onClose) onClose();
  });
  column->addWidget(title_);
  column->addWidget(line_);
  column->addWidget(close_, 0, Qt::AlignLeft);
  column->addStretch(1);
}

void WorkspaceSectionPanel::setBody(QWidget* body) {
  auto* column = static_cast<QVBoxLayout*>(layout());
  line_->hide();
  // The stretch that kept the column at the top gives way to the body.
  delete column->takeAt(column->count() - 1);
  body->setParent(this);
  column->addWidget(body, 1);
}

QString WorkspaceSectionPanel::title() const {
  return title_->text();
}

void WorkspaceSectionPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
}

}  // namespace orv::ui
