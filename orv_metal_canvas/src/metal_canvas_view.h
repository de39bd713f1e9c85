#pragma once

// The screen element that shows an engine canvas inside the canvas area: it creates the
// canvas after the first frame in which it is shown, shows the engine's picture at the
// geometry's logical size, keeps the engine's native size in step (only for changes of 32
// native pixels or more) and tells its owner when the canvas is ready. No pointer input.

#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "orv_metal_canvas/src/metal_canvas_controller.h"
#include "orv_metal_canvas/src/metal_canvas_geometry.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/frame_scheduler.h"

namespace orv::metal {

class MetalCanvasView : public QWidget {
 public:
  struct Config {
    MetalCanvasControllerPtr controller;
    MetalCanvasGeometryPtr geometry;
    // The editor starts its document sync in the first and sends its brush in the second.
    std::function<void()> onReady;
    std::function<void()> onConfigure;
    // The object name of the sized surface, so the owner finds it.
    QString surfaceKey;
  };
  // The element showing the in-process engine of a texture id; installed by the engine's
  // start-up, none while it never ran.
  using VistaInterna = std::function<QWidget*(std::int64_t textureId)>;
  static VistaInterna& vistaInterna();

  MetalCanvasView(Config config, FrameScheduler& frames, QWidget* parent = nullptr);
  ~MetalCanvasView() override;

  // The owner rebuilds the view with new settings.
  void didUpdateView(Config next);
  // A widget cannot be moved by the view's pan and zoom: with this hook set, the view keeps
  // the size its owner gives it, the surface fills it, and the hook hears the surface and the
  // geometry's logical size at every build, to place the box inside the surface itself.
  using Impaginazione = std::function<void(QWidget& surface, QSizeF box)>;
  void setImpaginazione(Impaginazione impagina);
  const Config& config() const { return config_; }
  const std::optional<std::int64_t>& textureId() const { return textureId_; }
  const std::optional<std::string>& error() const { return error_; }
  bool bootstrapScheduled() const { return bootstrapScheduled_; }
  const MetalCanvasGeometryPtr& committedGeometry() const { return committed_; }
  const std::optional<MetalGpuDebugInfo>& gpuDebug() const { return gpuDebug_; }
  QWidget* surface() const { return surface_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void build();
  void _bootstrap();
  void _commitNativeSize();
  void _seguiLaMisuraCambiataNelFrattempo();
  void _refreshGpuDebug();
  void mostraSuperficie();

  Config config_;
  FrameScheduler& frames_;
  std::optional<std::int64_t> textureId_;
  std::optional<std::string> error_;
  bool bootstrapScheduled_ = false;
  MetalCanvasGeometryPtr committed_;
  std::optional<MetalGpuDebugInfo> gpuDebug_;
  QPointer<QWidget> surface_;
  Impaginazione impagina_;
  AliveFlag alive_;
};

}  // namespace orv::metal
