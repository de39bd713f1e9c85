#include "zr_design/src/features/settings/canvas_settings_popup_scope.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"

namespace zr {

CanvasSettingsPopupScope::CanvasSettingsPopupScope(QWidget* section, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("canvas_settings_popup_scope"));
  pages_ = new QStackedLayout(this);
  pages_->setContentsMargins(0, 0, 0, 0);
  pages_->addWidget(section);
}

CanvasSettingsPopupScope* CanvasSettingsPopupScope::of(const QWidget* widget) {
  for (QWidget* at = widget ? widget->parentWidget() : nullptr; at; at = at->parentWidget()) {
    if (auto* scope = dynamic_cast<CanvasSettingsPopupScope*>(at)) return scope;
  }
  return nullptr;
}

void CanvasSettingsPopupScope::open(const QString& title, const QIcon& icon, QWidget* content) {
  close();
  panel_ = new QWidget(this);
  panel_->setObjectName(QStringLiteral("canvas_settings_popup_panel"));
  auto* column = new QVBoxLayout(panel_);
  column->setContentsMargins(0, 0, 0, 0);
  auto* header = new QHBoxLayout;
  header->setContentsMargins(6, 4, 14, 4);
  auto* back = new QToolButton(panel_);
  back->setObjectName(QStringLiteral("canvas_settings_popup_back"));
  back->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
  back->setAutoRaise(true);
  connect(back, &QToolButton::clicked, this, [this] { close(); });
  header->addWidget(back);
  header->addWidget(orv::ui::settings_kit::makeIcon(icon, 15, panel_));
  header->addWidget(
      orv::ui::settings_kit::makeLabel(title, 13, QFont::DemiBold, orv::ui::settings_kit::text(0.9), panel_),
      1);
  column->addLayout(header);
  content_ = content;
  content_->setParent(panel_);
  column->addWidget(content_, 1);
  pages_->addWidget(panel_);
  pages_->setCurrentWidget(panel_);
}

void CanvasSettingsPopupScope::close() {
  if (!panel_) return;
  pages_->setCurrentIndex(0);
  pages_->removeWidget(panel_);
  // The panel may be closing from one of its own buttons.
  panel_->hide();
  panel_->deleteLater();
  panel_ = nullptr;
  content_ = nullptr;
}

}  // namespace zr
