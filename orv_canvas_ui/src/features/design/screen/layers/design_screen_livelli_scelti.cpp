#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_livelli_scelti.h"

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/overlay_canvas_paint.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/foglio_a_schermo.h"
#include "orv_canvas_ui/src/features/design/viewport/view_matrix_ops.h"
#include "orv_design_core/src/surface/canvas.h"

namespace orv::ui {
namespace {

class SceltiSopraLaTela : public QWidget {
 public:
  SceltiSopraLaTela(DesignScreenState& state, QPointF viewerOrigin, QWidget* parent)
      : QWidget(parent), s_(state), viewerOrigin_(viewerOrigin) {
    keyAsCanvasOverlay(*this, QStringLiteral("scelti_tratteggi"));
    painter_ = DesignScreenLivelliScelti(s_)._tratteggi(viewerOrigin_);
    view_ = ListenerSubscription(s_._viewport().transformController(), [this] { follow(); });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    paintThroughCanvas(*this, [this](Canvas& canvas) { painter_.paint(canvas); });
  }

 private:
  void follow() {
    TratteggiScelti next = painter_;
    next.foglioASchermo = DesignScreenLivelliScelti(s_)._tratteggi(viewerOrigin_).foglioASchermo;
    if (!next.shouldRepaint(painter_)) return;
    painter_ = std::move(next);
    update();
  }

  DesignScreenState& s_;
  QPointF viewerOrigin_;
  TratteggiScelti painter_;
  ListenerSubscription view_;
};

}  // namespace

std::vector<DesignLayerPtr> DesignScreenLivelliScelti::_livelliScelti() const {
  if (s_._selectedLayerIds.size() < 2) return {};
  std::vector<DesignLayerPtr> out;
  for (const DesignLayerPtr& layer : *CanvasStateAccessors(s_)._docLayers())
    if (s_._selectedLayerIds.contains(layer->id)) out.push_back(layer);
  return out;
}

bool DesignScreenLivelliScelti::_tratteggiSceltiVisibili() const {
  const CanvasStateAccessors a(s_);
  return a._tool() == DrawTool::select && a._selectionWorkflow() == SelectionWorkflowMode::objectSelect &&
         _livelliScelti().size() >= 2;
}

TratteggiScelti DesignScreenLivelliScelti::_tratteggi(QPointF viewerOrigin) const {
  TratteggiScelti out;
  for (const DesignLayerPtr& layer : _livelliScelti())
    if (const std::optional<QRectF> bounds = DesignScreenObjectSelect::_computeBoundsForLayer(*layer))
      out.rettangoli.push_back(*bounds);
  out.foglioASchermo = foglioASchermo(s_, viewerOrigin);
  return out;
}

QWidget* DesignScreenLivelliScelti::_sceltiSopraLaTela(QWidget* parent, QPointF viewerOrigin) {
  if (!_tratteggiSceltiVisibili() || s_._objectGestureActive) return nullptr;
  return new SceltiSopraLaTela(s_, viewerOrigin, parent);
}

}  // namespace orv::ui
