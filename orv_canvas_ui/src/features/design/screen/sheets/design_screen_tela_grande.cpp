#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_tela_grande.h"

#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_memory_budget.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/widgets/scheda_foglio.h"
#include "orv_design_core/src/canvas_metrics.h"

namespace orv::ui {

DesignCanvasSheetPtr DesignScreenTelaGrande::sheetAt(int index) const {
  const auto& sheets = CanvasStateAccessors(s_)._canvasSheets();
  if (!sheets || index < 0 || index >= static_cast<int>(sheets->length())) return nullptr;
  return (*sheets)[static_cast<std::size_t>(index)];
}

std::optional<int> DesignScreenTelaGrande::_puntiPerPolliceAttivi() const {
  const DesignCanvasSheetPtr sheet = sheetAt(CanvasStateAccessors(s_)._activeCanvasSheetIdx());
  return sheet ? sheet->puntiPerPollice : std::nullopt;
}

std::optional<int> DesignScreenTelaGrande::_latoLungoScelto() const {
  const std::optional<int> dpi = _puntiPerPolliceAttivi();
  if (!dpi) return std::nullopt;
  const DesignCanvasSheetPtr sheet = sheetAt(CanvasStateAccessors(s_)._activeCanvasSheetIdx());
  return latoLungoPx(*dpi, sheet->docHeightMm.value_or(s_._docHeightMm),
                     sheet->docWidthMm.value_or(s_._docWidthMm));
}

int DesignScreenTelaGrande::_livelliPossibili(std::optional<int> dpi, double widthMm, double heightMm) const {
  const DeviceExportTier tier = s_._exportTierOrDefault();
  double w = 0, h = 0;
  if (dpi) {
    const PixelDelFoglio px = pixelDelFoglio(*dpi, heightMm, widthMm);
    w = px.width;
    h = px.height;
  } else {
    const int longSide = DeviceExportPolicy::exportLongSidePixels(s_._exportPixelScale, tier);
    const QSize px = computeExportSizeForDocMm(longSide, heightMm, widthMm);
    w = px.width();
    h = px.height();
  }
  const double budget = static_cast<double>(DesignScreenMemoryBudget(s_)._memBudget().bytes);
  return livelliPossibili(w, h, budget, tier);
}

int DesignScreenTelaGrande::_livelliPossibiliAdesso() const {
  const int index = CanvasStateAccessors(s_)._activeCanvasSheetIdx();
  const DesignCanvasSheetPtr sheet = sheetAt(index);
  return _livelliPossibili(sheet ? sheet->puntiPerPollice : std::nullopt,
                           sheet && sheet->docWidthMm ? *sheet->docWidthMm : s_._docWidthMm,
                           sheet && sheet->docHeightMm ? *sheet->docHeightMm : s_._docHeightMm);
}

bool DesignScreenTelaGrande::_cePostoNelFoglio(int index) const {
  const DesignCanvasSheetPtr sheet = sheetAt(index);
  if (!sheet) return true;
  const int cap = _livelliPossibili(sheet->puntiPerPollice, sheet->docWidthMm.value_or(s_._docWidthMm),
                                    sheet->docHeightMm.value_or(s_._docHeightMm));
  const DesignLayerListPtr layers = CanvasStateAccessors(s_)._sheetLayers(index);
  const int count =
      static_cast<int>(layers ? layers->length() : (sheet->layers ? sheet->layers->length() : 0));
  if (count < cap) return true;
  if (notice_) notice_(QStringLiteral("design.layer_cap_export_quality"), {});
  return false;
}

int DesignScreenTelaGrande::_foglioDellEditor() const {
  const CanvasStateAccessors a(s_);
  const auto& zones = a._motherZoneSheetIndices();
  const auto found = zones.find(WorkspaceMegaSection::editor);
  return found != zones.end() ? found->second : a._activeCanvasSheetIdx();
}

void DesignScreenTelaGrande::_applicaFoglio(int dpi, double widthMm, double heightMm) {
  s_._sheetSizeRequest.setValue(std::nullopt);
  const int index = _foglioDellEditor();
  const DesignCanvasSheetPtr sheet = sheetAt(index);
  if (!sheet) return;
  const double w = std::clamp(std::isfinite(widthMm) ? widthMm : 210.0, 40.0, 2000.0);
  const double h = std::clamp(std::isfinite(heightMm) ? heightMm : 297.0, 40.0, 2000.0);
  sheet->puntiPerPollice = dpi;
  sheet->docWidthMm = w;
  sheet->docHeightMm = h;
  s_._docWidthMm = w;
  s_._docHeightMm = h;
  // The document hears of the new size: selection, autosave and the bridge follow.
  DesignScreenFloatingSheets(s_)._applyMotherSheetMm(WorkspaceMegaSection::editor, w, h);
  const int cap = _livelliPossibili(dpi, w, h);
  const int count = sheet->layers ? static_cast<int>(sheet->layers->length()) : 0;
  if (cap < count && s_._mounted() && notice_) {
    notice_(QStringLiteral("design.foglio_troppi_livelli"),
            {{QStringLiteral("n"), QString::number(cap)}, {QStringLiteral("m"), QString::number(count)}});
  }
}

QWidget* DesignScreenTelaGrande::_foglioSopraLaTela(QWidget* parent) const {
  const std::optional<SheetSizeRequest>& request = s_._sheetSizeRequest.value();
  if (!request) return nullptr;
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  const Notice notice = notice_;
  return new SchedaFoglio(
      *request,
      [state, alive](double widthMm, double heightMm, int dpi) {
        return alive.isAlive() ? DesignScreenTelaGrande(*state)._livelliPossibili(dpi, widthMm, heightMm) : 0;
      },
      [state, alive, notice](double widthMm, double heightMm, int dpi) {
        if (alive.isAlive()) DesignScreenTelaGrande(*state, notice)._applicaFoglio(dpi, widthMm, heightMm);
      },
      [state, alive] {
        if (alive.isAlive()) state->_sheetSizeRequest.setValue(std::nullopt);
      },
      parent);
}

}  // namespace orv::ui
