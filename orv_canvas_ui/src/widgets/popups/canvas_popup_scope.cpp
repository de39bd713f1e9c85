#include "orv_canvas_ui/src/widgets/popups/canvas_popup_scope.h"

#include <memory>

namespace orv::ui {

CanvasPopupScope::CanvasPopupScope(QWidget* owner, std::function<int()> retain,
                                   std::function<void(int)> release, RegisterBack registerBack)
    : QObject(owner),
      registerBack_(std::move(registerBack)),
      retain_(std::move(retain)),
      release_(std::move(release)) {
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

std::function<void()> CanvasPopupScope::registraIndietro(std::function<void()> onBack) {
  std::function<void()> remove = registerBack_ ? registerBack_(std::move(onBack)) : nullptr;
  return remove ? remove : [] {};
}

CanvasPopupScope::Release CanvasPopupScope::retain() {
  if (!retain_) return [] {};
  const int token = retain_();
  // The route goes back even when the scope went first (the workspace bound another widget).
  auto held = std::make_shared<bool>(true);
  return [release = release_, token, held] {
    if (!*held) return;
    *held = false;
    if (release) release(token);
  };
}

}  // namespace orv::ui
