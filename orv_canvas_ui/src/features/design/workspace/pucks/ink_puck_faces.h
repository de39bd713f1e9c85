#pragma once

// The round faces of the ink pucks: a brush puck shows its brush's short label (or a brush
// glyph when small), a colour puck its colour with a ring that pulses once when the colour
// changes.

#include <QColor>
#include <QRectF>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>

class QPainter;

namespace orv::ui {

// Diameters at a view zoom: 44 and 40 px at zoom 1, kept within 18..220 and 16..220.
double brushPuckDiameter(double zoom);
double colorPuckDiameter(double zoom);
// The brush face's ink: black at 82 % on colours lighter than 0.55, white on the rest.
QColor brushPuckContentColor(const QColor& colour);

// Both paint a face of the given diameter centred in the box.
void paintBrushPuckFace(QPainter& painter, const QRectF& box, double diameter, const QColor& colour,
                        const QString& label);
// `flash` is the pulse's progress 0..1, 0 while none runs.
void paintColorPuckFace(QPainter& painter, const QRectF& box, double diameter, const QColor& colour,
                        bool selected, double flash);

class InkColorPuckFace : public QWidget {
  Q_OBJECT
 public:
  InkColorPuckFace(QColor colour, double size, bool selected, QWidget* parent = nullptr);

  // A different colour starts the 260 ms pulse; the same colour does not.
  void present(QColor colour, double size, bool selected);
  bool flashing() const { return flash_.state() == QAbstractAnimation::Running; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor colour_;
  double size_;
  bool selected_;
  QVariantAnimation flash_;
};

}  // namespace orv::ui
