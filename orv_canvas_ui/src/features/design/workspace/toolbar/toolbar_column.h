#pragma once

// The scrolling column both toolbars put their buttons in: a light panel with the drag
// handle on top and the rows under it, 1 px apart.

#include <QString>
#include <QWidget>
#include <functional>

class QScrollArea;
class QVBoxLayout;

namespace orv::ui {

struct ToolbarColumn {
  QWidget* panel = nullptr;
  QScrollArea* scroll = nullptr;
  QVBoxLayout* rows = nullptr;

  // Builds the panel under `owner`, named `name`, with the handle's drag and reset.
  static ToolbarColumn build(QWidget* owner, const QString& name, std::function<void(double dy)> onDrag,
                             std::function<void()> onReset);
  // Fixes the content to `rowCount` rows of buttons under the handle.
  void finish(int rowCount);
};

}  // namespace orv::ui
