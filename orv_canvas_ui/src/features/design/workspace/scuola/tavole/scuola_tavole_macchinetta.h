#pragma once

// Two interactive plates of the machine stage. The skin plate: a cross-section of the skin
// with a needle coming down from the top; dragging up and down sets how deep it goes, and the
// plate shows where the ink lands and whether that is outside, too shallow, right or a
// blowout. The stroke plate: a field of hand speed (across) by voltage (down) to drag a
// marker over; the dotted line across the middle shows how far apart the needle hits land,
// with the verdict in the corner and the values in the caption.

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_aghi.h"
#include "platform/src/base/change_notifier.h"

class QLabel;

namespace orv {
class Canvas;
}

namespace orv::ui {

// Where the needle tip is, from the top down.
enum class ZonaPelle { fuori, epidermide, derma, ipoderma };

// "scuola_libro.pelle_fuori", "…_poco", "…_giusto", "…_blowout".
QString esitoPelleKey(ZonaPelle zona);
// The tip's height as a share of the drawing's: 0.14 at depth 0 down to 0.90 at depth 1.
double altezzaPunta(double profondita);
// The zone of a tip at that share of the height; a band's top edge belongs to it.
ZonaPelle zonaDellaPunta(double punta);
ZonaPelle zonaPelle(double profondita);
// The depth whose tip lies at the pointer's height; none for a drawing of no height.
std::optional<double> profonditaDaTocco(double y, double altezza);

class PellePainter {
 public:
  // The names of the three layers from the top, and the four verdicts in zone order.
  PellePainter(std::shared_ptr<ValueNotifier<double>> profondita, std::uint32_t colore,
               std::array<QString, 3> strati, std::array<QString, 4> esiti);

  // Nothing for a drawing of no width or height.
  void paint(Canvas& canvas, QSizeF size) const;
  bool shouldRepaint(const PellePainter& vecchio) const;

 private:
  std::shared_ptr<ValueNotifier<double>> profondita_;
  std::uint32_t colore_;
  std::array<QString, 3> strati_;
  std::array<QString, 4> esiti_;
};

// The skin plate, keyed "libro:tavola.sezionePelle", 16:9; the depth starts at 0.47 each time.
class TavolaPelle : public QWidget {
  Q_OBJECT
 public:
  explicit TavolaPelle(std::uint32_t colore, QWidget* parent = nullptr);
  ~TavolaPelle() override;

  double profondita() const { return profondita_->value(); }
  // The drawing, which is also the pointer area "libro:tavola.sezionePelle.tocco".
  QWidget* disegno() const { return disegno_; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::shared_ptr<ValueNotifier<double>> profondita_;
  ListenerSubscription ascolto_;
  QWidget* disegno_ = nullptr;
};

// How far apart the hits land against how fast the hand goes.
enum class EsitoTratto { lento, giusto, veloce };

// "scuola_libro.tratto_lento", "…_giusto", "…_veloce".
QString esitoTrattoKey(EsitoTratto esito);
// Hand speed from 5 at the left edge to 100 at the right.
double manoDaTocco(double x);
// Volts from 10 at the top edge to 4 at the bottom.
double voltDaTocco(double y);
// Hits per second, 50 at 4 V up to 130 at 10 V.
double colpiAlSecondo(double volt);
// The hand speed over the hits per second at the point's voltage.
double spaziaturaTratto(QPointF punto);
// Too close under 0.2, too far over 0.6, right from 0.2 to 0.6.
EsitoTratto esitoTratto(double spaziatura);

class TrattoPainter {
 public:
  struct Testi {
    // The three verdicts in their order; the axis labels of 10 V, 4 V, a slow and a fast hand.
    std::shared_ptr<const std::array<QString, 3>> esiti;
    QString voltAlto, voltBasso, manoLenta, manoVeloce;
  };
  TrattoPainter(std::shared_ptr<ValueNotifier<QPointF>> punto, std::uint32_t colore, Testi testi);
  // The texts of the current string table; the axes say the plain "10" and "4".
  static Testi testi();

  // Nothing for a drawing of no width or height.
  void paint(Canvas& canvas, QSizeF size) const;
  bool shouldRepaint(const TrattoPainter& vecchio) const;

 private:
  std::shared_ptr<ValueNotifier<QPointF>> punto_;
  std::uint32_t colore_;
  Testi testi_;
};

// The stroke plate, keyed "libro:tavola.trattoMacchinetta"; the marker starts at (0.37, 0.42)
// each time.
class TavolaTratto : public _TavolaConRiga {
  Q_OBJECT
 public:
  explicit TavolaTratto(std::uint32_t colore, QWidget* parent = nullptr);
  ~TavolaTratto() override;

  QPointF punto() const { return punto_->value(); }
  // The marker under a pointer at that place of a drawing of that size, clamped to its
  // edges; a drawing of no width or height leaves it where it is.
  void _sposta(QPointF posizione, QSizeF taglia);

 private:
  void scrivi();

  std::shared_ptr<ValueNotifier<QPointF>> punto_;
  ListenerSubscription ascolto_;
};

}  // namespace orv::ui
