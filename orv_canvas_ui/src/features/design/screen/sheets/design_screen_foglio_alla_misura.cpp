#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_foglio_alla_misura.h"

#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_trace.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_design_core/src/model/foglio_alla_misura.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

std::string sizeText(QSizeF size) {
  return QStringLiteral("%1x%2").arg(std::lround(size.width())).arg(std::lround(size.height())).toStdString();
}

bool fixedFrame(const DesignCanvasSheet& sheet) {
  return sheet.frameSize && sheet.frameSize->width() >= 8 && sheet.frameSize->height() >= 8;
}

}  // namespace

QSizeF DesignScreenFoglioAllaMisura::_spazioPerIFogli(QSizeF area) {
  MisuraDelFoglio& m = _misuraFoglio();
  const std::optional<QSizeF> previous = m.schermoVisto;
  m.schermoVisto = area;
  if (m.daPortare) {
    m.daPortare = false;
    s_._spazioDeiFogli = area;
    _portaIFogliAQuestoSchermo();
    if (s_._symmetryCenter) s_._symmetryCenter = _portaPuntoDiScena(*s_._symmetryCenter);
  }
  if (!_ceUnDisegnoSuiFogli()) {
    m.spazioFermo.reset();
    return area;
  }
  if (!m.spazioFermo) m.spazioFermo = previous.value_or(area);
  return *m.spazioFermo;
}

bool DesignScreenFoglioAllaMisura::_ceUnDisegnoSuiFogli() const {
  const auto& sheets = CanvasStateAccessors(s_)._canvasSheets();
  if (!sheets) return false;
  for (const DesignCanvasSheetPtr& sheet : sheets->items()) {
    if (sheet && sheet->layers && FoglioAllaMisura::haContenuto(sheet->layers->items())) return true;
  }
  return false;
}

void DesignScreenFoglioAllaMisura::_portaIFogliAQuestoSchermo() {
  CanvasStateAccessors a(s_);
  const auto& sheets = a._canvasSheets();
  if (!sheets) return;
  std::vector<DesignCanvasSheetPtr> next = sheets->items();
  bool changed = false;
  for (std::size_t i = 0; i < next.size(); ++i) {
    const DesignCanvasSheetPtr sheet = next[i];
    if (!sheet || fixedFrame(*sheet)) continue;
    const std::optional<QSizeF> old = sheet->logicalPaintSize;
    const QSizeF now = DesignScreenFloatingSheets(s_)._sheetContentPaintSize(static_cast<int>(i));
    const std::optional<double> f = FoglioAllaMisura::fattore(old, now);
    if (!f) continue;
    if (sheet->layers) FoglioAllaMisura::porta(sheet->layers->items(), *old, *f);
    next[i] = sheet->copyWith(std::nullopt, std::nullopt, now);
    changed = true;
    if (static_cast<int>(i) == a._activeCanvasSheetIdx()) _misuraFoglio().fattore = f;
    DesignScreenTrace(s_)._zrTrace(
        QStringLiteral("foglio.alla_misura"),
        Json{{"foglio", std::to_string(i)}, {"da", sizeText(*old)}, {"a", sizeText(now)}});
  }
  if (!changed) return;
  a._canvasSheets(std::make_shared<std::vector<DesignCanvasSheetPtr>>(std::move(next)));
  // The logged commands speak of the old coordinates.
  s_._historyLogCommands.clear();
  s_._historyLogCount = 0;
  // The bitmaps hold the content at its old size.
  DesignScreenRaster(s_)._invalidateAllLayerCaches();
}

QPointF DesignScreenFoglioAllaMisura::_portaPuntoDiScena(QPointF point) const {
  const std::optional<double>& f = s_._misuraDelFoglio.fattore;
  if (!f) return point;
  const QPointF o = DesignScreenFloatingSheets(s_)._activeSheetCraftOrigin();
  return o + (point - o) * *f;
}

QSizeF DesignScreenFoglioAllaMisura::_schermoVero() const {
  return s_._misuraDelFoglio.schermoVisto.value_or(s_._spazioDeiFogli);
}

void DesignScreenFoglioAllaMisura::_portaIlProgettoAQuestoSchermo() {
  MisuraDelFoglio& m = _misuraFoglio();
  m.spazioFermo.reset();
  m.daPortare = false;
  m.fattore.reset();
  if (!m.schermoVisto) {
    m.daPortare = true;
    return;
  }
  s_._spazioDeiFogli = *m.schermoVisto;
  _portaIFogliAQuestoSchermo();
}

}  // namespace orv::ui
