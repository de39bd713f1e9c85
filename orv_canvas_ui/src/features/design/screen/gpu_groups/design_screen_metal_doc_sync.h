#pragma once

// The editor's GPU document mirror: which layers changed, when a sync may run, and the
// sync itself (layer list, ink of the changed layers, masks, images, one batch, present,
// then a checkpoint refresh), with its recovery from batches the engine rejects.

#include <QImage>
#include <QSet>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/gpu/canvas_gpu_backend.h"
#include "orv_design_core/src/gpu/motore/motore_gpu.h"

namespace orv::ui {

class DesignScreenMetalDocSync {
 public:
  explicit DesignScreenMetalDocSync(DesignScreenState& state) : s_(state) {}

  // The engine channel is answered in process and the GPU canvas overlay shows.
  bool _metalDocumentMode() const;
  // The in-process engine behind this screen's canvas; none without one.
  std::shared_ptr<MotoreGpu> _motoreUnicoDellaTela() const;
  bool _fusioniSulMotore() const;
  std::string _fusionePerIlMotore(ImageBlendMode mode) const;
  // The layer a curve or filter preview covers on the canvas; none while no preview shows.
  std::optional<QString> _curvaCopreLivelloGpu() const;
  // Changes whenever anything the engine's layer list depends on changes.
  QString _metalDocFirmaDeiLivelli() const;

  void _metalDocMarkLayerDirty(const QString& layerId);
  void _metalDocMarkAllDirty();
  // One sync after the next frame, however many ask within it.
  void _metalDocScheduleSync();
  bool _metalDocSyncCanRunNow() const;
  void _metalDocResumeDeferredSync();
  void _metalDocRunSync();
  // The layer list with masks and the lifted selection, queued in the batch when one is
  // given, else sent at once; nothing when its signature was already sent.
  void _metalDocSyncLayerMetadata(CanvasGpuBackend& backend, GpuDocBatch* batch, QSet<QString>& touched);
  // The screen's build: a first or rejected sync rebuilds everything; a changed layer list
  // is synced.
  void _metalDocOnBuild();

  // The image pass: which images the engine draws and what each needs sent.
  void _metalDocSyncImages(GpuDocBatch& batch, QSet<QString>& touched);
  bool _metalDocImageNeedsCpuLive(const ImageElement& image) const;
  QString _metalDocImageVersionKey(const DesignLayer& layer, int index, const ImageElement& image,
                                   qint64 pixelId, int width, int height, const GpuAffine& affine) const;
  // The size an image is uploaded at: at most 1.5 times the canvas's larger native side.
  QSize _metalDocUploadDims(const QImage& pixels) const;
  GpuAffine _metalDocImageAffine(const ImageElement& image, int width, int height) const;
  static std::optional<std::vector<std::uint8_t>> _metalDocImageBytes(const QImage& pixels, int width,
                                                                      int height);

  // The lettering pass: a layer's texts and measure quotes go to the engine as one picture
  // laid over its images and under its ink, as the CPU lays texts; the CPU then paints none of
  // them over the sheet.
  static QString _metalDocTextImageId(const QString& layerId);
  // What the layer's lettering picture depends on; empty when it has nothing to show.
  QString _metalDocTextKey(const DesignLayer& layer) const;
  // Whether some layer's lettering changed since it was last sent.
  bool _metalDocTextsChanged() const;

  // The selected image's live placement: a handle drag or an image history step moves it,
  // and one push per frame follows, sending only its transform when nothing else changed.
  void _metalDocInstallLiveTransformHook();
  void _metalDocOnHandleDragTick();
  void _metalDocPushLiveImageTransform();
  struct ImmagineTrovata {
    ImageElementPtr image;
    int index = 0;
    DesignLayerPtr layer;
  };
  // The first image with the id in the edited layers, bottom first.
  std::optional<ImmagineTrovata> _metalDocFindImage(const QString& imageId) const;

  // The engine has started: everything goes to it again.
  void _metalDocMotoreAcceso();
  // Clears the engine ink and images of hidden layers, never the active one; a layer comes
  // back with the sync that finds it shown again.
  void _metalDocEvictHiddenLayers();
  void _metalDocOnMemoryPressure();
  // The eraser changes the image on the CPU: the CPU draws it, and in document mode the
  // engine lets it go after the next frame while it is still being erased.
  void _metalDocDetachImageForLiveEdit(const QString& imageId);
  // The images erased live go back to the engine with the next sync.
  void _metalDocReleaseEraserLiveImages();

  void _metalApriCambioDiFoglio();
  // Without a token closes whichever is open; with one only that one.
  void _metalChiudiCambioDiFoglio(const std::shared_ptr<const int>& cambio = nullptr);

 private:
  void _metalDocRunSyncBody(CanvasGpuBackend& backend);
  std::vector<GpuLayerEntry> _metalDocLayerEntries() const;
  void _metalDocFlushBatch(GpuDocBatch& batch, QSet<QString>& touched);
  void _metalDocRecoverFromBatch(const QSet<QString>& layerIds);
  void _metalDocReplayLayerInk(CanvasGpuBackend& backend, const DesignLayerPtr& layer);
  void _metalDocUpsertImage(GpuDocBatch& batch, QSet<QString>& touched, const DesignLayer& layer,
                            ImageElement& image, int index);
  void _metalDocForgetImage(GpuDocBatch& batch, const QString& imageId);
  void _metalDocSyncTexts(GpuDocBatch& batch, QSet<QString>& touched, const DesignLayer& layer, bool shown);
  void _metalDocCompleteEraserHandback(CanvasGpuBackend& backend);
  void _metalDocRemoveLiveImageFromGpu(CanvasGpuBackend& backend, const QString& imageId);
  void _metalDocCleanUpAfterRun(bool viewHeld, const std::shared_ptr<MotoreGpu>& engine,
                                const std::shared_ptr<const int>& sheetChange);

  DesignScreenState& s_;
};

}  // namespace orv::ui
