#pragma once

// The skin preview of the proposal page: the current design version multiplied onto the
// client's skin photo, or onto a painted limb, inside a dashed frame with its quoted size,
// moved, pinched, turned and resized by finger, mouse or wheel. It holds no proposal: the
// page gives the placement on every build and receives each new one.

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>

#include "orv_canvas_ui/src/features/portfolio/prepara/proposta.h"

namespace orv {
class Canvas;
}

namespace orv::ui {

// What the view shows; a null image is an absent one.
struct DatiPelle {
  QImage disegno;
  // Only when the background is the photo and it is loaded; else the painted limb.
  QImage foto;
  PosizionePelle posizione;
  std::optional<MisuraCm> misura;
};

// The rectangle the design is drawn in, before its rotation: at scale 1 the design's longer
// side is 0.42 of the view's shorter side, whatever the image's resolution.
QRectF corniceDisegno(QSizeF view, std::optional<QSize> design, const PosizionePelle& where);
// `point` turned about `centre` by `radians`, clockwise on screen.
QPointF _ruota(QPointF point, QPointF centre, double radians);
// The centre of the resize handle: the frame's bottom-right corner, turned with the design.
QPointF centroManiglia(QSizeF view, std::optional<QSize> design, const PosizionePelle& where);

// A scale gesture's placement, always from the placement at its start: the focal point's
// travel moves the centre (stopping on the edges), the gesture's scale and rotation scale and
// turn it. None while the view has no area.
std::optional<PosizionePelle> posizioneDaGesto(const PosizionePelle& start, QSizeF view, QPointF travel,
                                               double scale, double rotation);
// A handle drag step from `before` to `now` about the frame centre: a uniform resize; none
// while the drag is within 4 of the centre.
std::optional<PosizionePelle> scalaDaManiglia(const PosizionePelle& current, QPointF centre, QPointF before,
                                              QPointF now);

// What a repaint need not draw again: the whole view while nothing it shows changes, and
// during a gesture the design scaled once to the size it is drawn at (a small image instead
// of the whole 2048-px preview), the ground (the photo or the painted limb) at the view's
// size and the size labels.
class DisegnoScalato {
 public:
  // The view as `_dipingiPelle` paints it, in device pixels for a 1:1 draw: painted again
  // only when the view's size or scale, the photo, the design, its placement or its quoted
  // size change, so a repaint that changes none of them is one copy.
  const QImage& vista(QSizeF view, double deviceScale, const DatiPelle& dati);
  // The image to draw into `pixels`: the source itself when no smaller copy helps.
  const QImage& per(const QImage& source, QSize pixels);
  // The ground of a view, in device pixels for a 1:1 draw.
  const QImage& sfondo(QSizeF view, double deviceScale, const QImage& photo);
  // A size label with its shadow, centred on the sprite, in device pixels.
  const QImage& etichetta(const QString& text, double deviceScale);

 private:
  struct ChiaveVista {
    QSize pixels;
    double deviceScale = 1;
    qint64 photo = 0;
    qint64 design = 0;
    PosizionePelle posizione;
    std::optional<MisuraCm> misura;
    friend bool operator==(const ChiaveVista&, const ChiaveVista&) = default;
  };
  std::optional<ChiaveVista> viewKey_;
  QImage view_;
  qint64 key_ = 0;
  QImage scaled_;
  qint64 groundKey_ = -1;
  QImage ground_;
  std::map<QString, QImage> labels_;
};

// Paints the view: the dark ground, the photo or the limb, the design in a multiply layer
// with its dashed frame, the size labels and the handle, clipped to a rounded rectangle;
// with a cache, as one copy of its kept picture of the whole view.
void _dipingiPelle(Canvas& canvas, QSizeF view, const DatiPelle& dati, DisegnoScalato* cache = nullptr);

class PreparaPelle final : public QWidget {
  Q_OBJECT

 public:
  static constexpr double kManiglia = 44;

  explicit PreparaPelle(QWidget* parent = nullptr);

  void setDati(DatiPelle dati);
  const DatiPelle& dati() const { return dati_; }
  std::function<void(const PosizionePelle&)> onCambio;
  // The view as shown, one image pixel per logical pixel; none while it is not on screen.
  std::optional<QImage> cattura() const;
  QWidget* maniglia() const { return handle_; }

  // The gesture steps, in view coordinates; mouse, touch and wheel come through them.
  void _start(QPointF focal);
  void _update(QPointF focal, double scale, double rotation);
  void _maniglia(QPointF now, QPointF delta);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void placeHandle();
  void report(const PosizionePelle& where);
  std::optional<QSize> designSize() const;

  DatiPelle dati_;
  DisegnoScalato cache_;
  QWidget* handle_ = nullptr;
  std::optional<PosizionePelle> startPlacement_;
  QPointF startFocal_;
  // Touch: the fingers' spread and angle at the start, for pinch and turn.
  int touchCount_ = 0;
  double startSpread_ = 0;
  double startAngle_ = 0;
};

}  // namespace orv::ui
