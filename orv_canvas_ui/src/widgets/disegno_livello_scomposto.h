#pragma once

// The little drawing of one of the three layers an image is split into: six outlined
// petals around a centre that tells the kind (a small ring for the lines, a grey disc for
// the greys, a dark disc for the blacks).

#include <QPainter>
#include <QRectF>
#include <QWidget>

namespace orv::ui {

enum class LivelloScomposto { linee, grigi, neri };

class DisegnoLivelloScomposto final : public QWidget {
  Q_OBJECT

 public:
  explicit DisegnoLivelloScomposto(LivelloScomposto kind, QWidget* parent = nullptr);

  LivelloScomposto kind() const { return kind_; }
  // Repaints only when the kind changes; true when it did.
  bool setKind(LivelloScomposto kind);

  // The drawing in `area`, centred on it, sized by its shorter side.
  static void dipingi(QPainter& painter, const QRectF& area, LivelloScomposto kind);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  LivelloScomposto kind_;
};

}  // namespace orv::ui
