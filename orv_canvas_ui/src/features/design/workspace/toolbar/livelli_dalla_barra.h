#pragma once

// The layers dropdown hanging under the left toolbar: the main layer panel in a scroll
// view, then the free-layer button. It stays at least 160 px tall on short screens.

#include <QWidget>
#include <functional>

#include "orv_canvas_ui/src/features/design/workspace/toolbar/toolbar_services.h"

class QScrollArea;

namespace orv::ui {

class TastoLivelloLibero;
class UnifiedLayerPanel;

class LivelliDallaBarra : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMinHeight = 160;

  LivelliDallaBarra(ToolbarServices services, bool freeLayerActive, std::function<void()> onFreeLayer,
                    QWidget* parent = nullptr);

  // The tallest the dropdown may be: the given height, but never below 160.
  void setMaximumHeightOf(int height);
  void setFreeLayerActive(bool active);
  QSize sizeHint() const override;
  UnifiedLayerPanel* panel() const { return panel_; }

 private:
  QScrollArea* scroll_;
  UnifiedLayerPanel* panel_;
  TastoLivelloLibero* freeLayer_;
  int maxHeight_ = kMinHeight;
};

// The pill that switches the free-layer tool, keyed "livelli_livello_libero".
class TastoLivelloLibero : public QWidget {
  Q_OBJECT
 public:
  TastoLivelloLibero(bool active, std::function<void()> onTap, QWidget* parent = nullptr);
  void setActive(bool active);
  bool active() const { return active_; }
  QSize sizeHint() const override { return {200, 40}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  bool active_;
  std::function<void()> onTap_;
};

}  // namespace orv::ui
