#pragma once

// The editor settings popup: how pen and fingers act on the canvas (stylus profile, palm
// rejection, pen only, the general pressure curve, the pencil card, the quick-shape hold
// and strength, the grid, two-finger pan and the three remappable gestures). It works on a
// copy of the bridge's editor settings taken when it opens: a change shows in the copy at
// once and goes to the editor's setter, or nowhere while no editor is mounted.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/bridge/editor_settings_state.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/provider_container.h"

class QScrollArea;

namespace orv::ui {

class MatitaPreferenze;
class SettingsPopupShell;

class UnifiedEditorSettingsPopup final : public QWidget {
 public:
  // Without pencil preferences the pencil card is left out.
  UnifiedEditorSettingsPopup(ProviderContainer& container, MatitaPreferenze* matita,
                             QWidget* parent = nullptr);

  // The popup in its settings shell over the screen, anchored to the button when given.
  static SettingsPopupShell* open(QWidget* screen, ProviderContainer& container, MatitaPreferenze* matita,
                                  std::function<void()> onClose, QPointer<QWidget> anchor);

  const EditorSettingsState& _es() const { return es_; }

  // Applies the value to the copy, has the popup rebuilt, then hands the value to the
  // editor's setter when one is registered.
  template <typename T>
  void _set(void (*apply)(EditorSettingsState&, T), T value, std::function<void(T)> setter) {
    apply(es_, value);
    scheduleRebuild();
    if (setter) setter(value);
  }

  // "1.50 s" for 1500 ms.
  static QString holdText(double ms);

 private:
  void scheduleRebuild();
  void rebuild();
  QWidget* buildCoreSection(QWidget* parent);
  QWidget* buildGestureSection(QWidget* parent);
  QWidget* buildCurveBlock(QWidget* parent);

  ProviderContainer& container_;
  MatitaPreferenze* matita_;
  EditorSettingsState es_;
  QScrollArea* scroll_ = nullptr;
  bool rebuildQueued_ = false;
  std::vector<ProviderSubscription> watches_;
};

}  // namespace orv::ui
