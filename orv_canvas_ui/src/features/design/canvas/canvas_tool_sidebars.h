#pragma once

// The tool sidebars in their columns beside the sheet: the pen or eraser sidebar while the
// tool lays pen ink (machine ink off) or erases, the machine sidebar while machine ink is on,
// the measure sidebar while the measure ruler is on. Each stands at the bottom centre of its
// column, 24 above the bottom.

#include <QPointer>
#include <QSize>
#include <QString>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

class QWidget;

namespace orv::ui {

class DesignToolSidebar;
struct DesignToolSidebarParams;

class CanvasToolSidebars {
 public:
  CanvasToolSidebars(DesignScreenState& state, QWidget* host);
  ~CanvasToolSidebars();
  CanvasToolSidebars(const CanvasToolSidebars&) = delete;
  CanvasToolSidebars& operator=(const CanvasToolSidebars&) = delete;

  // Shows, updates or takes away each sidebar after the editor's state.
  void refresh();
  // `sideMargin` is half the free width beside the canvas frame.
  void place(QSize area, double sideMargin);

  DesignToolSidebar* penOrEraser() const;
  DesignToolSidebar* machine() const;
  DesignToolSidebar* measure() const;

 private:
  struct Shown {
    QPointer<DesignToolSidebar> widget;
    // What the sidebar was last handed, as one text; the same look is not handed again.
    QString look;
  };
  void show(Shown& shown, bool wanted, const DesignToolSidebarParams& params, const QString& kind);
  void placeAll();

  DesignScreenState& s_;
  QWidget* host_;
  Shown penOrEraser_, machine_, measure_;
  QSize area_;
  double sideMargin_ = 0;
};

}  // namespace orv::ui
