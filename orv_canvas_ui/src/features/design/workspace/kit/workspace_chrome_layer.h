#pragma once

// A layer of the workspace stack that fills the screen but takes pointers only where its
// visible children stand: elsewhere they reach the canvas below.

#include <QWidget>

namespace orv::ui {

// Takes pointers only inside the region; none at all when it is empty.
void applyHitRegion(QWidget& widget, const QRegion& region);

class WorkspaceChromeLayer : public QWidget {
  Q_OBJECT
 public:
  explicit WorkspaceChromeLayer(QWidget* parent = nullptr);

  // The region that takes pointers now.
  QRegion hitRegion() const;

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Child geometry set while the layer is hidden reaches no event filter: layers call this
  // after laying out.
  void updateHitRegion();
};

}  // namespace orv::ui
