#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_tool_sidebars.h"

#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_eyedropper.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_color_popup.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_eraser_popup.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_pennello_scheda.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_sidebar_sliders.h"
#include "orv_canvas_ui/src/features/design/widgets/bolla_misura.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

QString text(const char* key) {
  const std::shared_ptr<const S> strings = S::current();
  const QString k = QString::fromLatin1(key);
  return strings ? strings->t(k) : k;
}

constexpr double kMeasureWidthMin = 1;
constexpr double kMeasureWidthSpan = 15;

}  // namespace

DesignToolSidebarParams DesignScreenToolSidebars::penSidebar() const {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  const CanvasStateAccessors a(s_);
  const DesignScreenSidebarSliders sliders(s_);
  DesignToolSidebarParams p;
  if (a._penUsesMachineSampler()) {
    p.value = sliders._penNeedleSidebarValue();
    p.onChanged = [state, alive](double v) {
      if (alive.isAlive()) DesignScreenSidebarSliders(*state)._setPenNeedleSidebarValue(v);
    };
  } else {
    p.value = sliders._brushSidebarValue();
    p.onChanged = [state, alive](double v) {
      if (alive.isAlive()) DesignScreenSidebarSliders(*state)._setBrushSidebarValue(v);
    };
    p.sliderLabel = text("design.cursore_dimensione_breve");
    p.sliderValueText = DesignScreenPennelloScheda(s_)._mmDelCursore();
    // The bubble needs the sheet's scale: without it no millimetre is true.
    if (DesignScreenPennelloScheda(s_)._pxPerMmDelFoglio())
      p.bolla = [state, alive]() -> QWidget* {
        if (!alive.isAlive()) return new QWidget;
        return new BollaMisura(DesignScreenPennelloScheda(*state)._bollaDelCursore());
      };
  }
  const double opacity = a._penOpacity();
  p.secondarySliderValue = opacity;
  p.onSecondarySliderChanged = [state, alive](double v) {
    if (alive.isAlive()) DesignScreenSidebarSliders(*state).setPenOpacity(v);
  };
  p.secondaryLabel = text("design.layer_opacity");
  p.secondaryValueText = QString::number(std::lround(opacity * 100)) + QStringLiteral(" %");
  p.dotColor = QColor::fromRgba(a._toolState().penColor);
  p.onDotTap = [state, alive] {
    if (alive.isAlive()) DesignScreenColorPopup(*state)._openColorDisc();
  };
  p.onDotLongPress = [state, alive] {
    if (alive.isAlive()) DesignScreenEyedropper(*state)._beginEyedropper();
  };
  return p;
}

DesignToolSidebarParams DesignScreenToolSidebars::eraserSidebar() const {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  DesignToolSidebarParams p;
  p.value = DesignScreenSidebarSliders(s_)._brushSidebarValue();
  p.onChanged = [state, alive](double v) {
    if (alive.isAlive()) DesignScreenSidebarSliders(*state)._setBrushSidebarValue(v);
  };
  p.eraserHard = CanvasStateAccessors(s_)._eraserHard();
  p.onEraserHardChanged = [state, alive](bool hard) {
    if (alive.isAlive()) DesignScreenEraserPopup(*state)._setEraserHard(hard);
  };
  p.eraserHardLabel = text("design.eraser_hard_short");
  p.eraserSoftLabel = text("design.eraser_soft_short");
  return p;
}

DesignToolSidebarParams DesignScreenToolSidebars::machineSidebar(QWidget* host) const {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  DesignToolSidebarParams p;
  p.value = DesignScreenSidebarSliders(s_)._machineSidebarValue();
  p.onChanged = [state, alive](double v) {
    if (alive.isAlive()) DesignScreenSidebarSliders(*state)._setMachineSidebarValue(v);
  };
  if (s_._machineSettings) p.dotLabel = QString::number(s_._machineSettings->voltage, 'f', 1);
  p.onDotTap = [state, alive, host = QPointer<QWidget>(host)] {
    if (alive.isAlive() && host) DesignScreenSidebarSliders(*state)._showVoltagePanel(host);
  };
  return p;
}

DesignToolSidebarParams DesignScreenToolSidebars::measureSidebar() const {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  DesignToolSidebarParams p;
  const double width = s_._measureLineWidth;
  p.value = std::isfinite(width) ? std::clamp((width - kMeasureWidthMin) / kMeasureWidthSpan, 0.0, 1.0) : 0.0;
  // The width is the workspace bridge's to set; without the editor's command nothing changes.
  p.onChanged = [state, alive](double v) {
    if (!alive.isAlive()) return;
    ProviderContainer* container = state->_container();
    if (!container || container->isDisposed()) return;
    const auto bridge = container->read(designScreenBridgeProvider);
    if (bridge->setMeasureLineWidth) bridge->setMeasureLineWidth(v);
  };
  // A set square; tapping it does nothing.
  p.dotIcon = QStringLiteral("\U0001F4D0");
  return p;
}

}  // namespace orv::ui
