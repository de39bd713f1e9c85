#include "orv_canvas_ui/src/features/design/canvas/sopra_la_tela.h"

#include <QEvent>

#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_livelli_scelti.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_stroke_tuning_hud.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_prospettiva.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_secchiello_intelligente.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_tip_calibration_overlay.h"

namespace orv::ui {
namespace {

void replace(QPointer<QWidget>& slot, QWidget* next, const QRect& area) {
  delete slot.data();
  slot = next;
  if (!next) return;
  next->setGeometry(area);
  next->show();
}

}  // namespace

SopraLaTela::SopraLaTela(DesignScreenState& state, std::function<QPointF()> viewerOrigin, QWidget* parent)
    : QWidget(parent), s_(state), viewerOrigin_(std::move(viewerOrigin)) {
  setObjectName(QStringLiteral("sopra_la_tela"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  if (parent) {
    parent->installEventFilter(this);
    setGeometry(parent->rect());
  }
  calibration_ = DesignScreenStrokeTuningHud(s_)._buildTipCalibrationOverlay(this);
  calibration_->setGeometry(rect());
  calibration_->show();
  overlaySubscription_ = ListenerSubscription(s_._overlayRepaintTick, [this] { rebuild(); });
  repaintSubscription_ = ListenerSubscription(*s_._canvasRepaintTick, [this] { rebuild(); });
  // The guides follow the view and their own changes; they are made again when they come
  // or go.
  guidesSubscription_ = ListenerSubscription(s_._guideProspettiva, [this] {
    if (static_cast<bool>(guides_) != s_._guideProspettiva.value().has_value()) rebuild();
  });
  rebuild();
}

void SopraLaTela::rebuild() {
  const QPointF origin = viewerOrigin_ ? viewerOrigin_() : QPointF();
  replace(measure_, DesignScreenLayersTyped(s_)._buildMeasureDragPreview(this, origin), rect());
  replace(chosen_, DesignScreenLivelliScelti(s_)._sceltiSopraLaTela(this, origin), rect());
  replace(bucket_, DesignScreenSecchielloIntelligente(s_)._secchielloSopraLaTela(this, origin), rect());
  replace(guides_, DesignScreenProspettiva(s_)._prospettivaSopraLaTela(this, origin), rect());
  // The pieces just made came on top; the calibration overlay stays the last.
  if (calibration_) calibration_->raise();
  raise();
}

bool SopraLaTela::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
    if (calibration_) calibration_->setGeometry(rect());
    rebuild();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace orv::ui
