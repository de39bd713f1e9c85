#pragma once

// The client of the engine channel "orv_metal_canvas" for one engine canvas: creates the
// canvas, keeps its handle, turns each engine operation into a channel call, remembers
// the last brush it sent and frees the canvas. Calls are answered before they return;
// failures of the channel reach the caller as MetalCanvasError.

#include <QColor>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orv_metal_canvas/src/binary_messenger.h"
#include "orv_metal_canvas/src/metal_brush_settings.h"
#include "orv_metal_canvas/src/metal_canvas_capability_set.h"
#include "orv_metal_canvas/src/metal_canvas_controller_ptr.h"
#include "orv_metal_canvas/src/metal_canvas_types.h"
#include "orv_metal_canvas/src/metal_gpu_debug_info.h"
#include "orv_metal_canvas/src/method_channel.h"
#include "platform/src/json/json_fwd.h"

namespace orv::metal {

class MetalCanvasController {
 public:
  // `nativo`: a private host for this canvas only (an off-screen bake); none talks to
  // the process-wide channel.
  explicit MetalCanvasController(std::shared_ptr<BinaryMessenger> nativo = nullptr);
  MetalCanvasController(const MetalCanvasController&) = delete;
  MetalCanvasController& operator=(const MetalCanvasController&) = delete;
  ~MetalCanvasController();

  const std::shared_ptr<BinaryMessenger>& nativo() const { return nativo_; }
  std::function<void()> onMemoryPressure;
  const std::optional<std::int64_t>& handle() const { return handle_; }
  const std::optional<std::int64_t>& textureId() const { return textureId_; }
  // The native size of the last answered "resize".
  const std::optional<std::pair<int, int>>& lastSize() const { return lastSize_; }

  // Creates the canvas when there is none, then resizes and presents; gives the texture id.
  std::int64_t initialize(int width, int height, bool offscreen = false);
  void dispose();
  void resize(int width, int height);
  void present();
  void clear();
  // `zona`: the zone the stroke is kept inside, in its flat-number form.
  void beginStroke(const std::optional<std::vector<float>>& zona = std::nullopt);
  void appendPointerSamples(const std::vector<MetalPointerSample>& samples);
  void endStroke();
  void setBrushConfig(const QColor& colour, MetalBrushKind kind, double baseRadius,
                      const MetalBrushSettings& settings = {});
  void setBrushTexture(const std::string& slot, std::vector<std::uint8_t> data, int width, int height,
                       int cells = 1);
  void setContentTransform(double a, double b, double c, double d, double tx, double ty,
                           const std::optional<std::string>& layerId = std::nullopt);
  void resetContentTransform(const std::optional<std::string>& layerId = std::nullopt);
  void bakeContentTransform(const std::optional<std::string>& layerId = std::nullopt);
  // Sends the remembered brush again with radius × scalaDelRaggio(nativeScale); nothing
  // before a brush was sent or without a canvas.
  void applyLiveRadius(double nativeScale, double radius);
  // The reply as a map (an empty map when it is not one).
  Json invokeCanvasMapCommand(const std::string& method);
  Json invokeCanvasMapCommand(const std::string& method, Json arguments);
  MetalGpuDebugInfo getGpuDebugInfo();

  // The capabilities probed once for this controller (MetalCanvasDocumentApi); kept across
  // dispose and a new canvas.
  std::optional<MetalCanvasCapabilitySet> metalCanvasCaps;
  // The key of the brush images the canvas holds now; cleared with every new or freed
  // canvas, since the images live in the engine's canvas, not in this client.
  std::optional<std::string> residentBrushKey;

  const std::optional<MetalBrushKind>& rememberedKind() const { return kind_; }
  const std::optional<QColor>& rememberedColour() const { return colour_; }
  const MetalBrushSettings& rememberedSettings() const { return settings_; }

  // Points the class at an in-process host; none routes it back to the platform channel.
  static void usaNativoInterno(std::shared_ptr<BinaryMessenger> host);
  static const std::shared_ptr<BinaryMessenger>& nativoInterno();
  static bool isSupported() { return nativoInterno() != nullptr; }
  // The process-wide channel: the in-process host's, or the platform's.
  static const MethodChannel& processChannel();
  // True while the canvas talks to a platform host rather than an in-process one.
  bool disegnaConMetal() const;

  // A call from the engine side ("memoryPressure"); every call is answered with null.
  static Json handleEngineCall(const MethodCall& call);

 private:
  const MethodChannel& _canale() const;
  void _invoke(const std::string& method);
  void _invoke(const std::string& method, Json arguments);
  Json _invokeMap(const std::string& method, Json arguments);
  static void _ensureCallHandler();

  std::shared_ptr<BinaryMessenger> nativo_;
  std::optional<std::int64_t> handle_;
  std::optional<std::int64_t> textureId_;
  std::optional<MethodChannel> channel_;
  std::optional<MetalBrushKind> kind_;
  std::optional<QColor> colour_;
  MetalBrushSettings settings_;
  std::optional<std::pair<int, int>> lastSize_;
};

}  // namespace orv::metal
