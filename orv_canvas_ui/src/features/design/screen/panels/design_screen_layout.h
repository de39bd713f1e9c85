#pragma once

// What the editor screen does around its canvas: reacting to the workspace's section,
// telling the user something (notices, failed back-end calls) and keeping one popup open
// at a time.

#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/state/editor_popups.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"

namespace orv::ui {

class DesignScreenLayout {
 public:
  explicit DesignScreenLayout(DesignScreenState& state) : s_(state) {}

  // The workspace's active section changed (or is seen for the first time): only a new
  // section closes the popups and brings its mother sheet forward.
  void _onWorkspaceSectionChanged(WorkspaceMegaSection active);
  void _onWorkspaceSectionActivated(WorkspaceMegaSection section);
  // The editor's open popups stand hidden, and out of back's way, while a full-screen
  // section covers the editor, and come back as they were when it leaves.
  void _coverPopupsUnderSection(bool covered);

  // `duration` in seconds; 3 is the pill's own default. An error unless `ok`.
  void _snack(const QString& message, int duration = 3, bool ok = false);
  void _snackApiError(const std::exception& error);

  // Before a popup of this editor opens: every other popup of the application closes.
  void _chiudiPopupPerAprirne();
  // This editor's own popups, in their order.
  void _chiudiPopupDelFoglio();
  void _chiudiPopup(EditorPopup popup);
  // The built overlay becomes the popup's entry, shown on top, and the back action closes
  // it through `close` (which the editor may no longer be there to run).
  void _mostraPopup(EditorPopup popup, QWidget* overlay, std::function<void(DesignScreenState&)> close);
  // The workspace button the bridge holds under `field`, read when asked: a popup placed
  // beside it follows the button the workspace gives it; none once the editor's providers
  // are gone.
  std::function<std::shared_ptr<WidgetKey>()> _bottoneDelBridge(
      std::shared_ptr<WidgetKey> DesignScreenBridge::*field);

 private:
  void _registraIndietroDelPopup(EditorPopup popup);

  DesignScreenState& s_;
};

}  // namespace orv::ui
