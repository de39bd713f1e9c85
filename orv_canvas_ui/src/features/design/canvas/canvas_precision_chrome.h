#pragma once

// The precision pieces over the canvas: the perspective bar while the guides are on,
// centred 24 above the bottom, or 100 above it with the symmetry tool, whose bar takes the
// place below it; the symmetry angle pill beside the centre while the symmetry handles
// show; the fine adjustment ruler 96 above the bottom while it has a value in the select
// tool.

#include <QPointer>
#include <QSize>
#include <QWidget>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "platform/src/base/change_notifier.h"

namespace orv::ui {

class BarraSimmetria;
class PillolaGiroSimmetria;
class ScalaGraduata;

class CanvasPrecisionChrome {
 public:
  static constexpr int kBarraDalFondo = 24;
  static constexpr int kBarraSopraLaSimmetria = 100;
  static constexpr int kScalaDalFondo = 96;

  CanvasPrecisionChrome(DesignScreenState& state, QWidget* host);
  ~CanvasPrecisionChrome();
  CanvasPrecisionChrome(const CanvasPrecisionChrome&) = delete;
  CanvasPrecisionChrome& operator=(const CanvasPrecisionChrome&) = delete;

  // Follows the tool and the symmetry: the symmetry bar and pill come, go and show the
  // editor's values, and the perspective bar moves up with the symmetry tool.
  void refresh();
  void place(QSize area);

  QWidget* perspectiveBar() const;
  BarraSimmetria* symmetryBar() const;
  PillolaGiroSimmetria* anglePill() const;
  ScalaGraduata* ruler() const;

 private:
  // Made again whenever the guides change.
  void refreshPerspective();
  void refreshSymmetry();
  // Kept while it shows, so a drag of its ticks goes on as the value changes.
  void refreshRuler();

  DesignScreenState& s_;
  QWidget* host_;
  QSize area_;
  QPointer<QWidget> perspective_;
  QPointer<BarraSimmetria> symmetry_;
  QPointer<PillolaGiroSimmetria> pill_;
  QPointer<ScalaGraduata> ruler_;
  ListenerSubscription guidesWatch_;
  ListenerSubscription overlayWatch_;
  ListenerSubscription viewWatch_;
  ListenerSubscription rulerWatch_;
};

}  // namespace orv::ui
