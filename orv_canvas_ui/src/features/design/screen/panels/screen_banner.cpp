#include "orv_canvas_ui/src/features/design/screen/panels/screen_banner.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>

namespace orv::ui {

ScreenBanner::ScreenBanner(const char* objectName, const QString& background, const QString& border,
                           QAbstractButton* action, QWidget* parent)
    : QWidget(parent), label_(new QLabel(this)), action_(action) {
  setObjectName(QString::fromLatin1(objectName));
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("#%1{background:%2;border:1px solid %3;border-radius:12px;}")
                    .arg(QString::fromLatin1(objectName), background, border));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 6, 6, 6);
  row->addWidget(new QLabel(QStringLiteral("\u26A0"), this));
  label_->setWordWrap(true);
  row->addWidget(label_, 1);
  action->setParent(this);
  row->addWidget(action);
}

void ScreenBanner::place(QSize area, double leftInset) {
  area_ = area;
  leftInset_ = leftInset;
  refresh();
}

QString ScreenBanner::text() const {
  return label_->text();
}

void ScreenBanner::showText(const std::optional<QString>& text, int top) {
  setVisible(text.has_value());
  if (!text) return;
  label_->setText(*text);
  const int left = static_cast<int>(leftInset_) + kBannerLeftPastInset;
  const int width = std::max(0, area_.width() - left - kBannerRightMargin);
  setGeometry(left, top, width, sizeHint().height());
  raise();
}

}  // namespace orv::ui
