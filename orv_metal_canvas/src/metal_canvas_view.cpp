#include "orv_metal_canvas/src/metal_canvas_view.h"

#include <cmath>
#include <exception>

#include "orv_metal_canvas/src/metal_canvas_log.h"

namespace orv::metal {

namespace {
bool sameSize(const std::optional<std::pair<int, int>>& size, const MetalCanvasGeometry& g) {
  return size && size->first == g.nativeWidth() && size->second == g.nativeHeight();
}
}  // namespace

MetalCanvasView::VistaInterna& MetalCanvasView::vistaInterna() {
  static VistaInterna builder;
  return builder;
}

MetalCanvasView::MetalCanvasView(Config config, FrameScheduler& frames, QWidget* parent)
    : QWidget(parent), config_(std::move(config)), frames_(frames) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  build();
}

MetalCanvasView::~MetalCanvasView() {
  alive_.kill();
}

void MetalCanvasView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  build();
}

void MetalCanvasView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (surface_) surface_->setGeometry(rect());
}

void MetalCanvasView::build() {
  if (error_) return;
  const MetalCanvasController& c = *config_.controller;
  if (!textureId_ && c.handle() && c.textureId()) {
    // The canvas outlived an earlier view: show it without creating it again.
    textureId_ = c.textureId();
    if (sameSize(c.lastSize(), *config_.geometry)) {
      committed_ = config_.geometry;
    } else {
      committed_.reset();
      frames_.addPostFrameCallback([this, alive = alive_.token()] {
        if (alive) _commitNativeSize();
      });
    }
    _refreshGpuDebug();
  }
  if (!textureId_ && !bootstrapScheduled_) {
    bootstrapScheduled_ = true;
    frames_.addPostFrameCallback([this, alive = alive_.token()] {
      if (alive) _bootstrap();
    });
  }
  if (textureId_) mostraSuperficie();
}

void MetalCanvasView::setImpaginazione(Impaginazione impagina) {
  impagina_ = std::move(impagina);
  if (textureId_) mostraSuperficie();
}

void MetalCanvasView::mostraSuperficie() {
  const QSizeF box(config_.geometry->logicalWidth(), config_.geometry->logicalHeight());
  if (!impagina_) resize(int(std::round(box.width())), int(std::round(box.height())));
  if (!surface_) {
    const VistaInterna& interna = vistaInterna();
    // Without an in-process engine this platform has no texture view to show.
    surface_ = MetalCanvasController::nativoInterno() && interna ? interna(*textureId_) : new QWidget;
    surface_->setParent(this);
    surface_->setAttribute(Qt::WA_TransparentForMouseEvents);
    surface_->show();
  }
  surface_->setObjectName(config_.surfaceKey);
  surface_->setGeometry(rect());
  if (impagina_) impagina_(*surface_, box);
}

void MetalCanvasView::_bootstrap() {
  const AliveToken alive = alive_.token();
  try {
    const MetalCanvasGeometryPtr geometry = config_.geometry;
    const std::int64_t id = config_.controller->initialize(geometry->nativeWidth(), geometry->nativeHeight());
    if (!alive) return;
    committed_ = geometry;
    _seguiLaMisuraCambiataNelFrattempo();
    if (!alive) return;
    textureId_ = id;
    build();
    if (config_.onReady) config_.onReady();
    if (config_.onConfigure) config_.onConfigure();
    _refreshGpuDebug();
  } catch (const std::exception& e) {
    // The canvas stays blank for as long as this view lives; nothing is retried.
    logCaught(kMetalCanvasTag, QStringLiteral("canvas start failed"));
    if (alive) error_ = e.what();
  }
}

void MetalCanvasView::_seguiLaMisuraCambiataNelFrattempo() {
  for (int round = 0; round < 3; ++round) {
    if (!committed_ || !config_.geometry->needsNativeResize(*committed_)) return;
    _commitNativeSize();
  }
}

void MetalCanvasView::_commitNativeSize() {
  MetalCanvasController& c = *config_.controller;
  if (!c.handle()) return;
  if (committed_ && !config_.geometry->needsNativeResize(*committed_)) return;
  try {
    const MetalCanvasGeometryPtr geometry = config_.geometry;
    c.resize(geometry->nativeWidth(), geometry->nativeHeight());
    committed_ = geometry;
    c.present();
    _refreshGpuDebug();
  } catch (const std::exception&) {
    // A failed resize is tried again at the next geometry change.
    logCaught(kMetalCanvasTag, QStringLiteral("resize failed"));
  }
}

void MetalCanvasView::_refreshGpuDebug() {
  if (!config_.controller->handle()) return;
  try {
    gpuDebug_ = config_.controller->getGpuDebugInfo();
  } catch (const std::exception&) {
    // The figures read last stay shown.
    logCaught(kMetalCanvasTag, QStringLiteral("GPU debug info unreadable"));
  }
}

void MetalCanvasView::didUpdateView(Config next) {
  const MetalCanvasGeometryPtr old = config_.geometry;
  config_ = std::move(next);
  if (textureId_ && config_.geometry->needsNativeResize(*old)) _commitNativeSize();
  build();
}

}  // namespace orv::metal
