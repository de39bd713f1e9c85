#pragma once

// The dark bubble that tells how large the brush really is while its size slider is
// dragged: a dot of the brush's size on screen in its colour, its width in millimetres on
// the sheet, and notes naming the paper the sheet matches and the liner as wide as the brush.

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

namespace orv::ui {

// "A5", "A4", "A3" or "A2" when both sides, in either orientation, are within 1.5 mm of it.
std::optional<QString> nomeDelFoglio(double widthMm, double heightMm);
// The round-liner count (1, 3, 5, 7, 9, 11, 14) whose line is nearest the size, when it is at
// most 25 % away.
std::optional<int> linerVicino(double sizeMm);

class BollaMisura final : public QWidget {
  Q_OBJECT

 public:
  struct Valori {
    double mm = 0;
    double diametro = 0;
    QColor colore = Qt::black;
    std::optional<QString> foglio;
  };

  explicit BollaMisura(Valori valori, QWidget* parent = nullptr);
  // The dot as drawn, kept within 1..96.
  double diametroPunto() const;
  QString rigaPrincipale() const;
  // The notes joined by " · "; none without any.
  std::optional<QString> note() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Valori valori_;
};

}  // namespace orv::ui
