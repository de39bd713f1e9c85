#include "orv_canvas_ui/src/features/design/canvas/canvas_tool_sidebars.h"

#include <QSlider>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_canvas_area.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_tool_sidebars.h"
#include "orv_canvas_ui/src/features/design/widgets/design_tool_sidebar.h"
#include "orv_canvas_ui/src/widgets/retire_widget.h"

namespace orv::ui {
namespace {

constexpr int kSidebarBottom = 24;

QString lookOf(const QString& kind, const DesignToolSidebarParams& p) {
  const auto opt = [](const std::optional<QString>& t) { return t.value_or(QStringLiteral("-")); };
  return QStringList{
      kind,
      QString::number(p.value, 'f', 4),
      opt(p.sliderLabel),
      opt(p.sliderValueText),
      p.secondarySliderValue ? QString::number(*p.secondarySliderValue, 'f', 4) : QStringLiteral("-"),
      opt(p.secondaryLabel),
      opt(p.secondaryValueText),
      p.dotColor ? p.dotColor->name(QColor::HexArgb) : QStringLiteral("-"),
      opt(p.dotIcon),
      opt(p.dotLabel),
      p.eraserHard ? QString::number(*p.eraserHard) : QStringLiteral("-"),
      opt(p.eraserHardLabel),
      opt(p.eraserSoftLabel)}
      .join(QChar(0x1F));
}

bool aSliderIsHeld(const DesignToolSidebar& sidebar) {
  const QList<QSlider*> sliders = sidebar.findChildren<QSlider*>();
  return std::any_of(sliders.begin(), sliders.end(), [](const QSlider* s) { return s->isSliderDown(); });
}

}  // namespace

CanvasToolSidebars::CanvasToolSidebars(DesignScreenState& state, QWidget* host) : s_(state), host_(host) {}

CanvasToolSidebars::~CanvasToolSidebars() {
  delete penOrEraser_.widget.data();
  delete machine_.widget.data();
  delete measure_.widget.data();
}

DesignToolSidebar* CanvasToolSidebars::penOrEraser() const {
  return penOrEraser_.widget;
}

DesignToolSidebar* CanvasToolSidebars::machine() const {
  return machine_.widget;
}

DesignToolSidebar* CanvasToolSidebars::measure() const {
  return measure_.widget;
}

void CanvasToolSidebars::refresh() {
  const CanvasSidebarPlacement where =
      DesignScreenCanvasArea(s_)._sidebarPlacement(QSizeF(100, 100), QSizeF());
  const DesignScreenToolSidebars sidebars(s_);
  const bool eraser = CanvasStateAccessors(s_)._tool() == DrawTool::eraser;
  const bool penOrEraser = where.penOrEraser.has_value();
  show(penOrEraser_, penOrEraser,
       penOrEraser ? (eraser ? sidebars.eraserSidebar() : sidebars.penSidebar()) : DesignToolSidebarParams{},
       eraser ? QStringLiteral("eraser") : QStringLiteral("pen"));
  const bool machine = where.machine.has_value();
  show(machine_, machine, machine ? sidebars.machineSidebar(host_) : DesignToolSidebarParams{},
       QStringLiteral("machine"));
  const bool measure = where.measure.has_value();
  show(measure_, measure, measure ? sidebars.measureSidebar() : DesignToolSidebarParams{},
       QStringLiteral("measure"));
  placeAll();
}

void CanvasToolSidebars::show(Shown& shown, bool wanted, const DesignToolSidebarParams& params,
                              const QString& kind) {
  if (!wanted) {
    // The sidebar's own slider or switch may have led here: it goes once that event is over.
    retireWidget(shown.widget);
    shown.widget.clear();
    shown.look.clear();
    return;
  }
  const QString look = lookOf(kind, params);
  if (shown.widget && look == shown.look) return;
  if (shown.widget && aSliderIsHeld(*shown.widget)) {
    // Rebuilding would take the slider from under the finger; its release refreshes it.
    return;
  }
  if (!shown.widget) {
    shown.widget = new DesignToolSidebar(s_._timers(), params, host_);
    shown.widget->setObjectName(QStringLiteral("cursore_strumento_in_basso"));
    shown.widget->setProperty("tool", kind);
    shown.widget->show();
  } else {
    shown.widget->present(params);
    shown.widget->setProperty("tool", kind);
  }
  for (QSlider* slider : shown.widget->findChildren<QSlider*>()) {
    // The sliders are new with each look, so each is bound once.
    QObject::connect(slider, &QSlider::sliderReleased, shown.widget, [this] { refresh(); });
  }
  shown.look = look;
  shown.widget->adjustSize();
  shown.widget->raise();
}

void CanvasToolSidebars::place(QSize area, double sideMargin) {
  area_ = area;
  sideMargin_ = sideMargin;
  placeAll();
}

void CanvasToolSidebars::placeAll() {
  const QSize area = area_.isEmpty() ? host_->size() : area_;
  const QSizeF canvas(area.width() - 2 * sideMargin_, area.height());
  const CanvasSidebarPlacement where = DesignScreenCanvasArea(s_)._sidebarPlacement(QSizeF(area), canvas);
  const auto put = [&](DesignToolSidebar* sidebar, const std::optional<QRectF>& column) {
    if (!sidebar || !column) return;
    sidebar->adjustSize();
    const QSize size = sidebar->size();
    sidebar->move(static_cast<int>(std::round(column->left() + (column->width() - size.width()) / 2)),
                  static_cast<int>(std::round(column->bottom() - kSidebarBottom - size.height())));
  };
  put(penOrEraser_.widget, where.penOrEraser);
  put(machine_.widget, where.machine);
  put(measure_.widget, where.measure);
}

}  // namespace orv::ui
