#include "zr_design/src/features/settings/canvas_settings_popup_scope.h"

#include <QVBoxLayout>

#include "zr_design/src/features/settings/canvas_settings_popup_nav.h"

namespace zr {

CanvasSettingsPopupScope::CanvasSettingsPopupScope(QWidget* section, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("canvas_settings_popup_scope"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(section);
}

CanvasSettingsPopupScope::~CanvasSettingsPopupScope() {
  CanvasSettingsPopupNav::close();
}

CanvasSettingsPopupScope* CanvasSettingsPopupScope::of(const QWidget* widget) {
  for (QWidget* at = widget ? widget->parentWidget() : nullptr; at; at = at->parentWidget()) {
    if (auto* scope = dynamic_cast<CanvasSettingsPopupScope*>(at)) return scope;
  }
  return nullptr;
}

void CanvasSettingsPopupScope::open(const QString& title, const QIcon& icon, QWidget* content) {
  CanvasSettingsPopupNav::show(this, content, icon, title);
}

void CanvasSettingsPopupScope::close() {
  CanvasSettingsPopupNav::close();
}

QWidget* CanvasSettingsPopupScope::panelContent() const {
  return CanvasSettingsPopupNav::content();
}

}  // namespace zr
