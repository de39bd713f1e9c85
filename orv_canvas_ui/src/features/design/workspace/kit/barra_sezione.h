#pragma once

// What the full-screen sections share: the white bar on their top and the fly-in with
// which they appear, fading in while growing from 97 %.

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

class QGraphicsEffect;

namespace orv::ui {

// The white bar on top of a full-screen section: the back arrow (when shown), the accent
// dot and the section's title (a string-table key).
class _TopBar : public QWidget {
  Q_OBJECT
 public:
  _TopBar(std::uint32_t colore, std::function<void()> indietro, bool mostraIndietro, int altoSicuro,
          QWidget* parent = nullptr, const QString& titolo = QStringLiteral("workspace.zone_scuola"));

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::uint32_t colore_;
};

// Ease-out: the cubic Bézier (0, 0) (0.58, 1).
double easeOut(double t);
// Draws its widget at the fly-in value's opacity v and scale 0.97 + 0.03 × v, about the
// widget's centre.
QGraphicsEffect* effettoEntrata(std::function<double()> valore);

}  // namespace orv::ui
