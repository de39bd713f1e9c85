#pragma once

// The screen-space layer over the canvas area: the measure being dragged, the frames of
// the chosen layers, the bucket's preview and the perspective guides, made again whenever the overlays or the
// canvas change, and over them last the tip calibration overlay. It lets every pointer
// through to the area below.

#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "platform/src/base/change_notifier.h"

namespace orv::ui {

class SopraLaTela : public QWidget {
 public:
  // `viewerOrigin` tells where the view starts in the parent, which it fills.
  SopraLaTela(DesignScreenState& state, std::function<QPointF()> viewerOrigin, QWidget* parent);

  // Makes the overlays again from the editor state.
  void rebuild();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  DesignScreenState& s_;
  std::function<QPointF()> viewerOrigin_;
  QPointer<QWidget> measure_;
  QPointer<QWidget> chosen_;
  QPointer<QWidget> bucket_;
  QPointer<QWidget> guides_;
  QPointer<QWidget> calibration_;
  ListenerSubscription overlaySubscription_;
  ListenerSubscription repaintSubscription_;
  ListenerSubscription guidesSubscription_;
};

}  // namespace orv::ui
