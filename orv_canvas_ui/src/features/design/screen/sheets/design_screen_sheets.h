#pragma once

// A loaded project put into the editor: sheets and their repair, millimetres, side
// records and the saved session (view, tool, symmetry), in the order the editor needs.

#include <filesystem>
#include <optional>

#include "orv_canvas_ui/src/features/design/bundle/bundle_blob_sink.h"
#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/records/design_section_ui_record.h"

namespace orv::ui {

class DesignScreenSheets {
 public:
  explicit DesignScreenSheets(DesignScreenState& state) : s_(state) {}

  void _applyLoadedProject(const OrvCanvasProjectLoad& load,
                           const std::optional<std::filesystem::path>& folder,
                           const std::optional<BlobReader>& readBlob);
  void _restoreSessionRecord(const std::optional<ProjectSessionRecord>& record);
  void _restoreCaptureGallery(const std::vector<CaptureRecord>& records,
                              const std::optional<BlobReader>& readBlob);

  // None while the social-photo and ageing settings are all at their defaults.
  std::optional<DesignSectionUiRecord> _encodeSectionUiRecord();
  // Nothing without a record; values out of range are clamped, an unknown body part is
  // left as it was.
  void _restoreSectionUi(const std::optional<DesignSectionUiRecord>& record);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
