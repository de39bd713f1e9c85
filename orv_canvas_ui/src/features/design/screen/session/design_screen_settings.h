#pragma once

// The editor's keyboard shortcuts: history, save, tools, the active layer and the brush
// size. Typing keeps every key but save; key-up events are never taken.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

class QKeyEvent;

namespace orv::ui {

// "⌀ " + the value with one decimal + " px", as the canvas shows a brush size.
QString testoDiametroPennello(double value);

class DesignScreenSettings {
 public:
  static constexpr int kSizeHudMs = 1500;

  explicit DesignScreenSettings(DesignScreenState& state) : s_(state) {}

  // True when the key was taken; an untaken key goes on to the application's other handlers.
  bool _onEditorShortcutKey(const QKeyEvent& event);
  // One pixel smaller (-1) or larger (+1): the eraser within 0.5..120, else the pen within
  // 0.5..200; answers the size the canvas shows (twice the eraser width).
  double _stepBrushSize(int step);

 private:
  bool commandKey(int key, bool shift);
  bool plainKey(int key);
  void moveActiveLayer(int step);
  DesignScreenState& s_;
};

// Hands the editor's shortcuts the keys typed in its window: on the screen, and on the
// chrome around it (a clicked rail button keeps the keyboard in Qt), but not in text typed
// outside the screen nor in a page or dialog laid over the window.
class DesignScreenShortcutFilter : public QObject {
 public:
  // Watches the screen and its window while the screen lives.
  DesignScreenShortcutFilter(DesignScreenState& state, QWidget* screen);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Follows the screen into the window it is shown in.
  void watchWindow();
  bool reachesEditor(const QObject& step) const;
  DesignScreenState& s_;
  QWidget* screen_;
  QPointer<QWidget> window_;
};

}  // namespace orv::ui
