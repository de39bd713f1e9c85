#pragma once

// The quick bar of six selection actions that the three-finger swipe opens near the bottom
// of the screen: cut, copy, paste, duplicate, undo and redo. It knows nothing of the editor:
// the caller says which chips act and what each does. A muted chip ignores taps.

#include <QFuture>
#include <QWidget>
#include <functional>

namespace orv::ui {

struct DesignSelectionActions {
  bool cutCopyEnabled = false;
  bool duplicateEnabled = false;
  bool pasteEnabled = false;
  std::function<void()> onCopy{};
  std::function<void()> onCut{};
  std::function<void()> onDuplicate{};
  std::function<void()> onPaste{};
  std::function<void()> onRedo{};
  std::function<void()> onUndo{};
};

// Opens the bar over the context's window behind a clear barrier that closes it when tapped;
// the future finishes once the bar has closed. A tap on an acting chip closes the bar first,
// then runs its action. The chips are named "sel_menu_cut", "sel_menu_copy",
// "sel_menu_paste", "sel_menu_duplicate", "sel_menu_undo" and "sel_menu_redo".
QFuture<void> showDesignSelectionActionsSheet(QWidget* context, DesignSelectionActions actions);

}  // namespace orv::ui
