#pragma once

// The four needle groupings of the course (round liner, round shader, curved and straight
// magnum) and their plate: four columns to pick one from by touch or drag, a sample
// stroke of the picked one along the bottom and a caption naming it and its use. Also the
// frame and caption line the interactive plates share, and the way plates and exercises
// write a number.

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/src/base/change_notifier.h"

class QLabel;
class QPainter;

namespace orv {
class Canvas;
}

namespace orv::ui {

// In column order on the plate and chip order in the machine practice.
enum class AgoScuola { rl7, rs9, rm9, mg7 };
inline constexpr int kAghiScuola = 4;

const std::array<AgoScuola, kAghiScuola>& tuttiGliAghi();
// The fixed label, "RL 7".
QString etichettaAgo(AgoScuola ago);
// "scuola_libro.aghi_rl" and its use, "scuola_libro.aghi_rl_serve".
QString nomeAgoKey(AgoScuola ago);
QString serveAgoKey(AgoScuola ago);

// The centre needle, then n on a ring of radius r starting to the right, clockwise on screen.
std::vector<QPointF> _inCerchio(int n, double r);
// Two staggered rows of (n + 1) / 2 and n / 2 needles at y −0.2 and +0.2, 0.42 apart, bent
// up at the ends when curved.
std::vector<QPointF> _aDueFile(int n, bool curvo);
// The grouping's needles in units of its radius.
std::vector<QPointF> aghiDi(AgoScuola ago);

// The column under a pointer: floor(x / width × 4) in 0..3; 0 for no width.
int gruppoDaTocco(double x, double larghezza);

// A number as the course writes it: whole when within 0.05 of a whole, else one decimal,
// with a decimal comma in Italian.
QString numeroScuola(double x);

// Fills the interactive plates' frame (paper, corners of 12) and draws its rule border.
void _cornice(QPainter& painter, const QRectF& riquadro);
// The caption line under an interactive plate: the name in the accent colour, " · ", the
// use; 13 px, line height 1.3, inset 14 at the sides and 12 below.
QLabel* _rigaTavola(const QString& chiave, QWidget* parent);
void _scriviRiga(QLabel& riga, const QString& nome, const QString& uso, std::uint32_t colore);

// An interactive plate in that frame: its drawing over its caption line, as tall as both at
// the width offered.
class _TavolaConRiga : public QWidget {
  Q_OBJECT
 public:
  QWidget* disegno() const { return disegno_; }
  QLabel* testo() const { return testo_; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  // Keyed `chiave`, its caption line `chiave` + ".testo".
  _TavolaConRiga(const QString& chiave, std::uint32_t colore, QWidget* parent);
  // Puts the drawing over the caption line; once, from the plate's constructor.
  void monta(QWidget* disegno);
  // The caption: the name in the plate's accent colour, then the use.
  void scriviRiga(const QString& nome, const QString& uso);
  void paintEvent(QPaintEvent* event) override;

 private:
  std::uint32_t colore_;
  QWidget* disegno_ = nullptr;
  QLabel* testo_ = nullptr;
};

class AghiPainter {
 public:
  AghiPainter(std::shared_ptr<ValueNotifier<int>> gruppo, std::uint32_t colore,
              std::shared_ptr<const std::vector<QString>> etichette);

  // Nothing for a drawing of no width or height.
  void paint(Canvas& canvas, QSizeF size) const;
  bool shouldRepaint(const AghiPainter& vecchio) const;

 private:
  std::shared_ptr<ValueNotifier<int>> gruppo_;
  std::uint32_t colore_;
  std::shared_ptr<const std::vector<QString>> etichette_;
};

// The sample stroke of a grouping along the band from (0.12 w, 0.82 h) to (0.88 w, 0.96 h).
void _tratto(Canvas& canvas, AgoScuola ago, QSizeF size);

// The needle plate, keyed "libro:tavola.gruppiAghi"; the selection starts at RL 7 each time.
class TavolaAghi : public _TavolaConRiga {
  Q_OBJECT
 public:
  explicit TavolaAghi(std::uint32_t colore, QWidget* parent = nullptr);
  ~TavolaAghi() override;

  int gruppo() const { return gruppo_->value(); }

 private:
  void scrivi();

  std::shared_ptr<ValueNotifier<int>> gruppo_;
  ListenerSubscription ascolto_;
};

}  // namespace orv::ui
