#pragma once

// A popup of fixed size dragged by its header band only, keyed "popup-trascinabile-" and
// its name. It starts where the last drag left it when there is such a place, kept inside
// its parent (the screen); the brush popup ("pennelli") is one.

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <optional>

#include "orv_canvas_ui/src/widgets/popups/carta_popup.h"

namespace orv::ui {

class PopupTrascinabile final : public QWidget, public CartaDragScope {
  Q_OBJECT

 public:
  // The child (the card, already wrapped) fills the popup. Presses below `headerHeight`
  // never drag it.
  PopupTrascinabile(const QString& name, QPointF initialPosition, QSizeF size, QWidget* child,
                    double headerHeight, QWidget* parent);

  std::optional<QPointF> _pos() const { return pos_; }
  double headerHeight() const { return headerHeight_; }
  // A new place and size for a popup that was not dragged yet; a dragged one keeps its place.
  void setInitial(QPointF initialPosition, QSizeF size);

  void _trascina(QPointF delta) override;
  void _lascia() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QSizeF screen() const;
  void place();

  QPointF initial_;
  QSizeF size_;
  double headerHeight_;
  std::optional<QPointF> pos_;
};

}  // namespace orv::ui
