#pragma once

// Photos entering a drawing: several picked from the gallery, each decoded for the device
// and placed on a new draft layer while the document's images stay within the device
// tier's image budget, or one loaded from an address; and the measure of the decoded
// images the document holds.

#include <qcoro/qcorotask.h>

#include <QSize>
#include <QString>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"

namespace orv::ui {

// The distinct decoded pixel buffers the document's images hold, the GPU engine's
// megabytes and the megabytes of those buffers.
struct LiveImageFootprint {
  int count = 0;
  double gpuMegabytes = 0;
  double liveMegabytes = 0;
};

class DesignScreenImageImport {
 public:
  explicit DesignScreenImageImport(DesignScreenState& state) : s_(state) {}

  // Places each picked photo on a new draft layer, in order, until one no longer fits the
  // layer cap or the image budget; a photo that cannot be read is reported and skipped.
  QCoro::Task<void> _addImagesFromGallery();
  // One picture's bytes on a new draft layer, decoded as the gallery's photos are: capped
  // to the device tier, within the layer cap and the image budget (each says so when it
  // refuses); a picture that is empty, damaged, unreadable or too large shows the error
  // notice with its reason and places nothing.
  QCoro::Task<void> _importaImmagine(QByteArray bytes, ImagePlacement placement);
  // True when one more image of that decoded size fits; otherwise the user is told and
  // the memory ladder runs.
  bool _ensureRoomForOneMoreImage(int width, int height);
  // The size the image takes on the GPU: its longer side at most 1.5 times the engine
  // canvas's longer side, held within 1024..4096.
  QSize _memBudgetGpuUploadSize(int width, int height) const;
  // Each buffer counted once however many images share it; every sheet's layers and the
  // mannequin layers.
  LiveImageFootprint _liveImageFootprint();
  // The picture at the address on a new draft layer, recording the address; failures are
  // reported.
  QCoro::Task<void> _loadImageFromUrl(QString url);
  // Every image of the document lets go of its pixels; answers how many distinct buffers
  // went.
  int _disposeAllDocumentImages();

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
