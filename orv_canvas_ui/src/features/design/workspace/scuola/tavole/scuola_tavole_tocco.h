#pragma once

// The drawing of an interactive plate: 16:9 of the width offered, painted through its
// painter, handing the plate every press and, unless it takes presses only, every move with
// a button down.

#include <QMouseEvent>
#include <QPainter>
#include <QSizeF>
#include <QWidget>
#include <cmath>
#include <functional>

#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_testo_intero.h"

namespace orv::ui {

class DisegnoTavola : public QWidget {
 public:
  enum class Tocchi { premiETrascina, soloPressione };

  DisegnoTavola(const QString& chiave, std::function<void(Canvas&, QSizeF)> dipingi,
                std::function<void(QPointF, QSizeF)> tocca, QWidget* parent,
                Tocchi tocchi = Tocchi::premiETrascina)
      : QWidget(parent), dipingi_(std::move(dipingi)), tocca_(std::move(tocca)), tocchi_(tocchi) {
    setObjectName(chiave);
    altezzaDallaLarghezza(*this);
  }

  static int altezzaPer(int larghezza) {
    return static_cast<int>(std::lround(larghezza / 1.7777777777777777));
  }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return altezzaPer(width); }
  QSize sizeHint() const override { return {640, 360}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (width() <= 0 || height() <= 0) return;
    const QImage immagine = dipintoPer(*this, [&](Canvas& canvas) { dipingi_(canvas, QSizeF(size())); });
    QPainter(this).drawImage(QPointF(0, 0), immagine);
  }
  void mousePressEvent(QMouseEvent* event) override { tocca(event); }
  void mouseMoveEvent(QMouseEvent* event) override {
    event->accept();
    if (tocchi_ == Tocchi::premiETrascina && event->buttons() != Qt::NoButton) tocca(event);
  }

 private:
  void tocca(QMouseEvent* event) {
    event->accept();
    tocca_(event->position(), QSizeF(size()));
  }

  std::function<void(Canvas&, QSizeF)> dipingi_;
  std::function<void(QPointF, QSizeF)> tocca_;
  Tocchi tocchi_;
};

}  // namespace orv::ui
