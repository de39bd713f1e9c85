#pragma once

// The editor's share of the stencil camera's gallery: the two hooks that keep the gallery's
// items in the project's captures while this editor has the project mounted, and the
// stored captures given back to the gallery when the project loads.

#include <QDateTime>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/codec/blob_write.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/records/capture_record.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_session_persistence.h"
#include "orv_canvas_ui/src/services/stencil_photo_ai_gallery.h"

namespace orv::ui {

// The record and the blobs one gallery item is kept as: its photo, or each shot of a scan.
CaptureToPersist captureOf(const StencilPhotoAiItem& item);
// The gallery items of stored captures, in their order: a capture whose file reads empty
// is skipped, empty shots are dropped, and every item comes back finished.
std::vector<StencilPhotoAiItem> captureGalleryItems(const std::vector<CaptureRecord>& records,
                                                    const BlobReader& readBlob, const QDateTime& now);

class DesignScreenCaptureGallery {
 public:
  explicit DesignScreenCaptureGallery(DesignScreenState& state) : s_(state) {}

  // Replaces the hooks this editor installed before with new ones.
  void _installCaptureGalleryHook();
  // Removes this editor's hooks, and only them.
  void _uninstallCaptureGalleryHook();
  void _onGalleryItemPersist(const StencilPhotoAiItem& item);
  // The registered captures, read back through the blob reader, go to the gallery.
  void _restoreCaptureGallery(const std::vector<CaptureRecord>& registered,
                              const std::optional<BlobReader>& readBlob);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
