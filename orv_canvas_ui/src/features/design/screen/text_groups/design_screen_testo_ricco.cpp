#include "orv_canvas_ui/src/features/design/screen/text_groups/design_screen_testo_ricco.h"

#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_pennello_scheda.h"
#include "orv_canvas_ui/src/features/design/screen/text_groups/design_screen_text_properties.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"

namespace orv::ui {

void DesignScreenTestoRicco::_collegaTestoRicco(DesignScreenBridge& bridge, std::function<void()> dopo) {
  bridge.pxPerMmDelFoglio = DesignScreenPennelloScheda(s_)._pxPerMmDelFoglio();
  DesignScreenState* s = &s_;
  const AliveToken alive = s_._aliveToken();
  const auto burst = [s, alive, dopo](const char* key, std::function<double(double)> clamp,
                                      void (*set)(TextElement&, double)) {
    return [s, alive, dopo, key, clamp, set](double v) {
      if (!alive.isAlive() || !s->_testoInModifica) return;
      const double value = clamp(v);
      DesignScreenTextProperties(*s)._rafficaProprietaTesto(s->_testoInModifica, QString::fromLatin1(key),
                                                            [&](TextElement& t) { set(t, value); });
      if (dopo) dopo();
    };
  };
  bridge.setTextLineHeight = burst(
      "lineHeight", [](double v) { return std::clamp(std::isfinite(v) ? v : 1.2, 0.6, 4.0); },
      [](TextElement& t, double v) { t.lineHeight = v; });
  bridge.setTextOutlineWidth = burst(
      "outlineWidth", [](double v) { return std::isfinite(v) ? std::max(0.0, v) : 0.0; },
      [](TextElement& t, double v) { t.outlineWidth = v; });
  bridge.setTextLinePoints = [s, alive, dopo](const std::vector<QPointF>& points) {
    if (!alive.isAlive() || !s->_testoInModifica) return;
    DesignScreenTextProperties(*s)._voceProprietaTestoSubito(s->_testoInModifica, [&](TextElement& t) {
      t.linePoints = points;
      if (points.size() >= 2) t.mode = TextElementMode::line;
    });
    if (dopo) dopo();
  };
}

}  // namespace orv::ui
