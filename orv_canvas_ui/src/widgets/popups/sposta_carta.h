#pragma once

// Lets the user drag a card by its header. The offset is remembered per card name for the
// life of the process, and the card keeps at least 8 px inside its parent (the screen).

#include <QHash>
#include <QPointF>
#include <QString>
#include <QWidget>

#include "orv_canvas_ui/src/widgets/popups/carta_popup.h"

namespace orv::ui {

class SpostaCarta final : public QWidget, public CartaDragScope {
  Q_OBJECT

 public:
  static constexpr double kMargin = 8;

  // The child becomes this widget's only content; place the wrapper with
  // setNaturalPosition.
  SpostaCarta(QString name, QWidget* child, QWidget* parent = nullptr);

  // Where the card sits before any drag, in the parent's coordinates.
  void setNaturalPosition(QPointF position);
  QPointF _spostamento() const { return offset_; }

  void _trascina(QPointF delta) override;
  void _lascia() override;

  static QHash<QString, QPointF>& _spostamenti();

 private:
  void place();

  QString name_;
  QPointF natural_;
  QPointF offset_;
};

}  // namespace orv::ui
