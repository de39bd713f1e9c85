#include "orv_canvas_ui/src/widgets/canvas_popup_scope.h"

#include <QPointer>
#include <memory>

namespace orv::ui {

CanvasPopupScope::CanvasPopupScope(QWidget* owner, std::function<int()> retain,
                                   std::function<void(int)> release)
    : QObject(owner), retain_(std::move(retain)), release_(std::move(release)) {
  setObjectName(QStringLiteral("canvas_popup_scope"));
}

CanvasPopupScope* CanvasPopupScope::of(const QWidget* context) {
  for (const QWidget* w = context; w; w = w->parentWidget()) {
    if (auto* scope = w->findChild<CanvasPopupScope*>(QString(), Qt::FindDirectChildrenOnly)) return scope;
  }
  return nullptr;
}

CanvasPopupScope::Release CanvasPopupScope::retainFor(const QWidget* context) {
  CanvasPopupScope* scope = of(context);
  return scope ? scope->retain() : Release([] {});
}

CanvasPopupScope::Release CanvasPopupScope::retain() {
  if (!retain_) return [] {};
  const int token = retain_();
  // The scope may be gone (the workspace unbound) by the time the popup closes.
  auto held = std::make_shared<bool>(true);
  return [scope = QPointer<CanvasPopupScope>(this), token, held] {
    if (!*held) return;
    *held = false;
    if (scope && scope->release_) scope->release_(token);
  };
}

}  // namespace orv::ui
