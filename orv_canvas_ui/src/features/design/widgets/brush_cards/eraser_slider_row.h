#pragma once

// A slider row of the eraser popup: a thin track over a position from 0 to 1, linear or
// logarithmic between its ends, with the value's text in a box to its right. Every move
// reports the value; the end of a drag is reported once, for saving.

#include <QLabel>
#include <QString>
#include <QWidget>
#include <functional>

namespace orv::ui {

// The slider position of `value`: clamped into min..max, then placed linearly or on the
// logarithm of the value; always 0..1.
double eraserSliderPosition(double value, double min, double max, bool logScale);
// The value at position `t` (0..1), clamped into min..max.
double eraserSliderValue(double t, double min, double max, bool logScale);

struct EraserSliderProps {
  bool lightCard = true;
  // The text beside the track for a value ("240 px", "80%").
  std::function<QString(double)> valueLabel;
  std::function<void(double)> onChanged;
  std::function<void()> onDragEnd;
  double max = 1;
  double min = 0;
  double value = 0;
  bool logScale = false;
};

class EraserSliderTrack;

class EraserSliderRow final : public QWidget {
  Q_OBJECT

 public:
  explicit EraserSliderRow(EraserSliderProps props, QWidget* parent = nullptr);

  double value() const { return value_; }
  double position() const;
  QString valueText() const { return label_->text(); }
  bool dragging() const;
  // Shows an outside change of the value unless the thumb is held.
  void present(double value);

  // The track's moves, as a pointer dragging the thumb makes them.
  void _dragTo(double t);
  void _endDrag();

 private:
  EraserSliderProps props_;
  double value_;
  EraserSliderTrack* track_;
  QLabel* label_;
};

}  // namespace orv::ui
