#pragma once

// The layer raster cache of the editor: when a bake pass runs (after the next frame, with a
// back-off after rejected bakes), the pass with its incremental rule and size caps, and the
// invalidations the rest of the editor calls after every edit.

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <variant>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/canvas/layer_raster_baker.h"
#include "platform/src/async.h"

namespace orv::ui {

// The painter's view of the cache, rebuilt only when the cache changed.
struct LayerRasterCacheSnapshot {
  int version = -1;
  std::shared_ptr<const std::map<QString, QImage>> images;
  std::shared_ptr<const std::map<QString, QRectF>> rects;
  std::shared_ptr<const std::map<QString, LayerRasterBakeCursor>> cursors;
  std::shared_ptr<const std::set<QString>> pending;
};

class DesignScreenRaster {
 public:
  // How long a HUD label shows.
  static constexpr std::int64_t kHudMicros = 1'500'000;
  // Back-off after the n-th rejected bake in a row: clamp(120 n + 200, 200, 4000) ms.
  static std::int64_t backoffMicros(int streak);
  // Past this streak the cache no longer wakes itself.
  static constexpr int kMaxSelfRetries = 6;

  explicit DesignScreenRaster(DesignScreenState& state) : s_(state) {}

  void _scheduleRasterization();
  QCoro::Task<void> _rasterizeDirty();
  void _azzeraBackoffBake();
  void _invalidateLayerCache(const QString& layerId, bool replayMetal = false);
  void _flushLayerRasterCacheForLiveEdit(const QString& layerId);
  void _invalidateAllLayerCaches();
  void _invalidateImageOnlyLayer(const QString& layerId);
  void _scheduleMetalDocumentReplay(bool deferIfDrawing = true);
  // Raises the canvas tick for what the editor builds beside the sheet (a layer's thumbnail,
  // whether a step can be undone) as a change of nothing on the sheet: the canvas keeps its
  // scene instead of painting it whole again (with many layers ~40 ms each time).
  void _raiseTickForNothingOnTheSheet();

  // Drops every cached bitmap and answers their bytes; outside GPU document mode every layer
  // of the current canvas waits for a bake again.
  std::int64_t _dropAllRasterCaches();
  // The bytes of the cached bitmaps.
  std::int64_t _rasterCacheBytes() const;
  // The cache as the painter borrows it.
  LayerRasterCacheSnapshot _painterSnapshot() const;
  // The layers whose first bitmap the running pass, or the one on its way, is making (none
  // otherwise): the editor's canvas leaves their ink out until it is in.
  std::shared_ptr<const std::set<QString>> _firstBakeIds() const;

  // Shows a short label over the canvas for 1.5 s; a new one replaces it and its time.
  void _showHud(const QString& label);

 private:
  struct PassContext;
  enum class Outcome { committed, rejected, overCap, skipped };
  // A layer's bake as the pass asks for it, before the bake itself.
  struct Prepared {
    LayerRasterBakeRequest request;
    int fingerprint = 0;
    bool incremental = false;
  };

  Outcome bakeOne(const PassContext& pass, const QString& id);
  // The request of the layer's bake, or what became of the layer when it needs none.
  std::variant<Prepared, Outcome> prepare(const PassContext& pass, const QString& id);
  // The finished bake committed, or rejected when it may not replace the layer's ink.
  Outcome finish(const PassContext& pass, const QString& id, const Prepared& prepared, QImage image,
                 bool commitable);
  // Bakes the layers of these ids side by side on workers, from copies of their content,
  // and commits each as it is done; false when the editor went meanwhile.
  static QCoro::Task<bool> bakeOnWorkers(DesignScreenState& state, const PassContext& pass,
                                         std::vector<QString> ids, std::set<QString>& first);
  void commit(const QString& id, QImage image, const LayerRasterBakeRequest& request, int fingerprint,
              bool incremental, bool freeCanvas, int generation);
  void reject(const QString& id, const LayerRasterBakeCursor& counts);
  void dropEntry(const QString& id);
  void markDirty(const QString& id);
  // Some dirty id names a visible layer of the current canvas, so a pass can bake it.
  bool anyBakeableDirty() const;
  void onBackoffTimer();
  // The canvas's label says the layers are being drawn while some wait for a first bitmap,
  // and goes once none waits.
  void showFirstBakeProgress();

  DesignScreenState& s_;
};

}  // namespace orv::ui
