// The social-photo and skin-ageing settings the project keeps.

#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_sheets.h"

namespace orv::ui {

std::optional<DesignSectionUiRecord> DesignScreenSheets::_encodeSectionUiRecord() {
  CanvasStateAccessors a(s_);
  const std::int64_t format = a._igSelectedFormat();
  const double anni = a._anniPelle();
  const bool atDefaults = !s_._lastInstagramResultUrl && !s_._lastAgingResultUrl && !s_._agingBodyPart &&
                          format == 0 && !(anni > 0) && std::abs(s_._ageingYearsAfter - 1.0) < 0.001;
  if (atDefaults) return std::nullopt;
  DesignSectionUiRecord r;
  r.instagramFormatIndex = format;
  if (s_._agingBodyPart) r.agingBodyPartId = s_._agingBodyPart->id;
  r.agingYearsAfter = s_._ageingYearsAfter;
  r.lastInstagramResultUrl = s_._lastInstagramResultUrl;
  r.lastAgingResultUrl = s_._lastAgingResultUrl;
  if (anni > 0) r.anniPelle = anni;
  return r;
}

void DesignScreenSheets::_restoreSectionUi(const std::optional<DesignSectionUiRecord>& record) {
  if (!record) return;
  CanvasStateAccessors a(s_);
  if (record->instagramFormatIndex)
    a._igSelectedFormat(std::clamp<std::int64_t>(*record->instagramFormatIndex, 0, 3));
  if (record->agingBodyPartId) {
    if (std::optional<BodyPart> part = BodyPart::byId(*record->agingBodyPartId)) s_._agingBodyPart = part;
  }
  if (record->agingYearsAfter && std::isfinite(*record->agingYearsAfter))
    s_._ageingYearsAfter = std::clamp(*record->agingYearsAfter, 0.08, 10.0);
  if (record->anniPelle && std::isfinite(*record->anniPelle))
    a._anniPelle(std::clamp(*record->anniPelle, 0.0, 10.0));
  if (record->lastInstagramResultUrl) s_._lastInstagramResultUrl = record->lastInstagramResultUrl;
  if (record->lastAgingResultUrl) s_._lastAgingResultUrl = record->lastAgingResultUrl;
}

}  // namespace orv::ui
