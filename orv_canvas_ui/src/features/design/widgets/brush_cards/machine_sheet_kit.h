#pragma once

// The small pieces the machine sheets are laid out with: labels, score bars, the grade
// box and tinted boxes, all on the sheets' dark background.

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace orv::ui::machine_sheet {

// The dark background both sheets sit on.
inline constexpr QRgb kSheetBackground = 0xFF1A1A26;

// `size` in logical pixels.
QLabel* label(const QString& text, double size, QFont::Weight weight, const QColor& colour, QWidget* parent);

// A bar of height 8 with rounded ends, filled to `fraction` (0..1) over its track.
class ScoreBar final : public QWidget {
 public:
  ScoreBar(double fraction, QColor track, QColor fill, QWidget* parent);
  double fraction() const { return fraction_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  double fraction_;
  QColor track_, fill_;
};

// The grade letter in a rounded square with a 2.5-pixel border of its colour.
class GradeBox final : public QWidget {
 public:
  GradeBox(const QString& grade, QColor colour, int side, double letterSize, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor colour_;
};

// A rounded box filled with a colour, bordered by the same colour when `border` is valid.
class TintedBox final : public QWidget {
 public:
  TintedBox(QColor fill, QWidget* parent, QColor border = QColor());

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor fill_, border_;
};

}  // namespace orv::ui::machine_sheet
