#include "orv_canvas_ui/src/features/design/canvas/canvas_precision_chrome.h"

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_scala_fine.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selection_bar.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_prospettiva.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_symmetry_edit.h"
#include "orv_canvas_ui/src/features/design/widgets/barra_simmetria.h"
#include "orv_canvas_ui/src/features/design/widgets/design_zona_pannello.h"
#include "orv_canvas_ui/src/features/design/widgets/pillola_giro_simmetria.h"
#include "orv_canvas_ui/src/features/design/widgets/scala_graduata.h"
#include "orv_canvas_ui/src/widgets/retire_widget.h"

namespace orv::ui {
namespace {

// Makes the piece when it is wanted and missing and takes it away (once the event being
// handled is over) when it is not; true while it shows.
template <typename W, typename Build>
bool keepShown(QPointer<W>& slot, bool wanted, Build build) {
  if (!wanted) {
    retireWidget(slot);
    slot.clear();
    return false;
  }
  if (!slot) {
    slot = build();
    slot->show();
  }
  return true;
}

}  // namespace

CanvasPrecisionChrome::CanvasPrecisionChrome(DesignScreenState& state, QWidget* host)
    : s_(state), host_(host) {
  guidesWatch_ = ListenerSubscription(s_._guideProspettiva, [this] { refreshPerspective(); });
  overlayWatch_ = ListenerSubscription(s_._overlayRepaintTick, [this] { refresh(); });
  viewWatch_ = ListenerSubscription(s_._viewport().transformController(), [this] { refresh(); });
  rulerWatch_ = ListenerSubscription(s_._scalaFineValore, [this] {
    refreshRuler();
    place(area_);
  });
  refreshPerspective();
  refresh();
}

CanvasPrecisionChrome::~CanvasPrecisionChrome() {
  guidesWatch_.reset();
  overlayWatch_.reset();
  viewWatch_.reset();
  rulerWatch_.reset();
  delete perspective_.data();
  delete ruler_.data();
  delete symmetry_.data();
  delete pill_.data();
}

QWidget* CanvasPrecisionChrome::perspectiveBar() const {
  return perspective_;
}

BarraSimmetria* CanvasPrecisionChrome::symmetryBar() const {
  return symmetry_;
}

PillolaGiroSimmetria* CanvasPrecisionChrome::anglePill() const {
  return pill_;
}

ScalaGraduata* CanvasPrecisionChrome::ruler() const {
  return ruler_;
}

void CanvasPrecisionChrome::refresh() {
  refreshSymmetry();
  refreshRuler();
  place(area_);
}

void CanvasPrecisionChrome::refreshRuler() {
  DesignScreenScalaFine scala(s_);
  const bool shown = ruler_.data() != nullptr;
  if (keepShown(ruler_, s_._mounted() && scala._scalaVisibile(),
                [this] { return DesignScreenScalaFine(s_)._scalaSottoLaTela(host_); }) &&
      shown)
    ruler_->mostra(*s_._scalaFineValore.value());
}

void CanvasPrecisionChrome::refreshPerspective() {
  // A pill of the bar may have led here: the old bar goes once that tap is over.
  retireWidget(perspective_);
  perspective_.clear();
  if (!s_._mounted()) return;
  perspective_ = DesignScreenProspettiva(s_)._barraProspettiva(host_);
  if (!perspective_) return;
  perspective_->show();
  place(area_);
}

void CanvasPrecisionChrome::refreshSymmetry() {
  const bool mounted = s_._mounted();
  const bool tool = mounted && CanvasStateAccessors(s_)._tool() == DrawTool::symmetry;
  if (keepShown(symmetry_, tool,
                [this] { return DesignScreenSelectionBar(s_)._buildSymmetryBottomBar(host_); }))
    DesignScreenSelectionBar(s_)._aggiornaBarraSimmetria(*symmetry_);
  DesignScreenSymmetryEdit edit(s_);
  if (keepShown(pill_, mounted && edit._symmetryEditHandlesVisible(),
                [this] { return DesignScreenSymmetryEdit(s_)._pillolaGiroSimmetria(host_); })) {
    edit._giroSimmetriaSopraLaTela(*pill_, QPointF());
    pill_->raise();
  }
}

void CanvasPrecisionChrome::place(QSize area) {
  area_ = area;
  const QSize shown = area.isEmpty() ? host_->size() : area;
  // The distances are to the cards, inside the shadow around them.
  const auto bottomCentre = [shown](QWidget& bar, int bottom) {
    const QSize size = bar.sizeHint();
    bar.move((shown.width() - size.width()) / 2,
             shown.height() - bottom - size.height() + PillolaZona::kOmbra);
    bar.raise();
  };
  if (symmetry_) bottomCentre(*symmetry_, kBarraDalFondo);
  if (ruler_) {
    const QSize size = ruler_->sizeHint();
    ruler_->move((shown.width() - size.width()) / 2, shown.height() - kScalaDalFondo - size.height());
    ruler_->raise();
  }
  if (perspective_) {
    const bool symmetryTool = CanvasStateAccessors(s_)._tool() == DrawTool::symmetry;
    bottomCentre(*perspective_, symmetryTool ? kBarraSopraLaSimmetria : kBarraDalFondo);
  }
}

}  // namespace orv::ui
