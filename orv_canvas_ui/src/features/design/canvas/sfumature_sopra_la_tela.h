#pragma once

// The gradient tool over the canvas area while it is open: its preview, which lets every
// pointer through, and its two panels, which take the pointers that land on them. Made
// again whenever the tool's state changes.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "platform/src/base/change_notifier.h"

namespace orv::ui {

class SfumatureSopraLaTela final : public QObject {
 public:
  SfumatureSopraLaTela(DesignScreenState& state, QWidget* area);

  void rebuild();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void place();
  QWidget* panelHost() const;
  DesignScreenState& s_;
  QWidget* area_;
  QPointer<QWidget> anteprima_;
  QPointer<QWidget> pannello_;
  QPointer<QWidget> barra_;
  ListenerSubscription cambi_;
};

}  // namespace orv::ui
