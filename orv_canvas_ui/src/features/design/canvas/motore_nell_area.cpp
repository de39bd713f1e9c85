#include "orv_canvas_ui/src/features/design/canvas/motore_nell_area.h"

#include <QTransform>

#include "orv_canvas_ui/src/features/design/gpu/accensione_motore_unico.h"
#include "orv_canvas_ui/src/features/design/gpu/finestra_gpu.h"
#include "orv_canvas_ui/src/features/design/gpu/vista_motore_unico.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_canvas_area.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_finestra_gpu.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"

namespace orv::ui {

MotoreNellArea::MotoreNellArea(DesignScreenState& state, QWidget& area) : s_(state), area_(area) {}

MotoreNellArea::~MotoreNellArea() {
  delete view_.data();
}

VistaMotoreUnico* MotoreNellArea::superficie() const {
  return view_ ? dynamic_cast<VistaMotoreUnico*>(view_->surface()) : nullptr;
}

bool MotoreNellArea::puoMontare() const {
  // The placeholder geometry before the first layout would make a canvas of 2 x 2 pixels.
  return vistaMotoreRichiesta() && s_._metalCanvas && s_._metalGeometry &&
         s_._metalGeometry->logicalWidth() >= 2 && s_._metalGeometry->logicalHeight() >= 2 &&
         metal::MetalCanvasController::nativoInterno();
}

bool MotoreNellArea::daSeguire() const {
  if (!view_) return puoMontare();
  return view_->isVisible() != mostraIlMotore() || view_->config().geometry != s_._metalGeometry;
}

void MotoreNellArea::segui() {
  if (!view_) {
    if (!puoMontare()) return;
    DesignScreenState* state = &s_;
    const AliveToken alive = s_._aliveToken();
    metal::MetalCanvasView::Config config{s_._metalCanvas, s_._metalGeometry,
                                          [state, alive] {
                                            if (alive.isAlive())
                                              DesignScreenMetalDocSync(*state)._metalDocMotoreAcceso();
                                          },
                                          [state, alive] {
                                            if (alive.isAlive())
                                              DesignScreenMetalPointer(*state)._syncMetalBrushConfig();
                                          },
                                          QString::fromLatin1(kSurfaceKey)};
    view_ = new metal::MetalCanvasView(std::move(config), s_._frames(), &area_);
    // The box is placed inside the surface at every frame, from the view's pan and zoom.
    view_->setImpaginazione([](QWidget&, QSizeF) {});
    view_->setGeometry(area_.rect());
    // Under the widgets over the canvas, which were made with the area.
    view_->lower();
    // The canvas is made after the next frame.
    s_._frames().scheduleFrame();
  }
  if (!s_._metalCanvas || !s_._metalGeometry) {
    // The editor let its engine client go: nothing left to show.
    view_->hide();
    return;
  }
  if (view_->geometry() != area_.rect()) view_->setGeometry(area_.rect());
  seguiLaGeometria();
  view_->setVisible(mostraIlMotore());
}

void MotoreNellArea::seguiLaGeometria() {
  if (!view_ || !s_._metalCanvas || !s_._metalGeometry) return;
  if (view_->config().geometry == s_._metalGeometry && view_->config().controller == s_._metalCanvas) return;
  const std::optional<std::pair<int, int>> before = s_._metalCanvas->lastSize();
  metal::MetalCanvasView::Config next = view_->config();
  next.geometry = s_._metalGeometry;
  next.controller = s_._metalCanvas;
  view_->didUpdateView(std::move(next));
  // A resized canvas cut or grew every layer's ink at its old edges: each is replayed at
  // the new size.
  if (before && s_._metalCanvas->lastSize() != before) DesignScreenMetalDocSync(s_)._metalDocMarkAllDirty();
}

bool MotoreNellArea::mostraIlMotore() const {
  return view_ && superficie() && DesignScreenMetalDocSync(s_)._metalDocumentMode();
}

std::array<double, 16> MotoreNellArea::trasformazioneDelRiquadro() const {
  // The engine canvas starts at the active sheet's origin, or at its GPU window's.
  QPointF origine = DesignScreenCanvasArea(s_)._activeSheetOrigin();
  if (const std::shared_ptr<const FinestraGpu> finestra = DesignScreenFinestraGpu(s_)._finestraSulloSchermo())
    origine += finestra->origine();
  const ViewMatrix& m = s_._viewport().matrix();
  const QTransform t =
      QTransform::fromTranslate(origine.x(), origine.y()) * QTransform(m[0], m[1], m[4], m[5], m[12], m[13]);
  return {t.m11(), t.m12(), 0, 0, t.m21(), t.m22(), 0, 0, 0, 0, 1, 0, t.dx(), t.dy(), 0, 1};
}

bool MotoreNellArea::tieneIlSotto() const {
  const VistaMotoreUnico* surface = superficie();
  return surface && surface->chiaveDelSotto() != 0;
}

void MotoreNellArea::presenta(std::optional<QImage> sotto, QImage sopra, QImage anello, QPoint doveAnello) {
  // The pictures were just painted, and painting placed the canvas for this view.
  seguiLaGeometria();
  VistaMotoreUnico* surface = superficie();
  if (!surface) return;
  const metal::MetalCanvasGeometryPtr shown = DesignScreenFinestraGpu(s_)._geometriaSulloSchermo();
  surface->impostaRiquadro(QSizeF(shown->logicalWidth(), shown->logicalHeight()),
                           trasformazioneDelRiquadro());
  if (sotto) {
    surface->impostaStrati(std::move(*sotto), std::move(sopra));
  } else {
    surface->impostaSopra(std::move(sopra));
  }
  surface->impostaAnello(std::move(anello), doveAnello);
}

}  // namespace orv::ui
