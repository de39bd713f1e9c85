#pragma once

// The shape analysis as the editor runs it: open on the selected image, ask the back end for
// the errors of its shapes, draw the corrections over it as a new AI image (an image job
// "analyze_draw" whose result lands in the results strip and on a new layer), or hand a
// correction prompt to the AI edit. The panel and the gateway reach it through the bridge.

#include <qcoro/qcorotask.h>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/model/image_element.h"

class QWidget;

namespace orv::ui {

struct DesignScreenBridge;

class DesignScreenAnalizzaForme {
 public:
  explicit DesignScreenAnalizzaForme(DesignScreenState& state) : s_(state) {}

  // Opens the analysis on the selected image; asks to select something first without one.
  void _apriAnalizzaForme();
  QWidget* _buildAnalizzaFormeChromePanel(QWidget* parent);
  void _registerAnalizzaForme(DesignScreenBridge& bridge);

  // The analysed image, looked up on every sheet; none once it is gone.
  ImageElementPtr _immagineAnalizzata() const;
  QCoro::Task<> _analizzaForme();
  QCoro::Task<> _disegnaAnalisiAi();
  void _modificaAiDaAnalisi();

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
