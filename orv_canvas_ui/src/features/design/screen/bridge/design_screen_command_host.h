#pragma once

// The command executor's host over the editor screen state: lookups in the open document,
// its changes and the cache refreshes after them.

#include "orv_canvas_ui/src/features/design/commands/canvas_command_executor.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_command_host.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

class DesignScreenCommandHost final : public CanvasCommandHost {
 public:
  explicit DesignScreenCommandHost(DesignScreenState& state) : s_(state) {}

  void mutate(const std::function<void()>& change) override;
  DesignLayerPtr findLayerById(const QString& layerId) override;
  ImageElementPtr findImageById(const QString& imageId) override;
  DesignLayerList* layersForSheet(int sheet) override;
  DesignLayerList& activeLayers() override;
  void invalidateLayer(const QString& layerId, bool replayMetal) override;
  void invalidateImageOnlyLayer(const QString& layerId) override;
  void invalidateAllLayers() override;
  int bumpImageHandles() override;
  void setActiveLayerIndex(int sheet, int index) override;
  void clampActiveLayerIndex() override;
  void setSelectedImage(const std::optional<QString>& imageId, bool clearLayers) override;
  void deselectImage(const QString& imageId) override;
  void rehydrateImagePixels(const ImageElementPtr& element, const Json& recordOrSide,
                            const QString& layerId) override;
  void releaseImagePixels(const QImage& pixels) override;

  // The executor the history steps of this screen run through, made on first use.
  static CanvasCommandExecutor& executorOf(DesignScreenState& state);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
