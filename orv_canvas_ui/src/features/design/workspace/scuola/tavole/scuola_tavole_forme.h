#pragma once

// The drawing stage's plates of tone, solids and figures: the five-step value scale three
// ways, the lit sphere whose lamp the learner drags around, the four basic solids, three
// subjects built from simple shapes, the head from the front and turned, the hand and the
// foot reduced to blocks, three poses by their line of action, and one silhouette from a
// busy photo to a clean mass. Each painter works in fractions of the size it is given and
// paints nothing at a size of zero.

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_vista.h"
#include "platform/src/base/change_notifier.h"

namespace orv::ui {

class ValoriPainter : public PittoreColore {
 public:
  using PittoreColore::PittoreColore;
  void paint(Canvas& canvas, QSizeF size) const override;
  // The five tones of the scale, darkest last.
  static const std::array<double, 5>& toni();
};

using DirezioneLuce = ValueNotifier<QPointF>;

// The light from the upper left at 45°.
QPointF direzioneLuceIniziale();
// The light's direction for a pointer at p over a sphere centred on c: on the pointer's side,
// never lower than 0.2 above the horizontal; the start direction on the centre itself.
QPointF direzioneLuce(QPointF p, QPointF c);

class LucePainter : public PittoreTavola {
 public:
  // The labels of light, half-tone, form shadow, reflected light and cast shadow.
  LucePainter(std::shared_ptr<const DirezioneLuce> direzione, std::uint32_t colore,
              std::vector<QString> etichette);
  void paint(Canvas& canvas, QSizeF size) const override;
  bool ridipingi(const PittoreTavola& vecchio) const override;

  static double raggio(QSizeF size);
  static QPointF centro(QSizeF size);
  // How long the cast shadow is, and where it lies on the ground.
  static double lunghezzaOmbra(QSizeF size, QPointF luce);
  static QPointF centroOmbra(QSizeF size, QPointF luce);
  // The five zones' anchors in label order.
  static std::array<QPointF, 5> ancore(QSizeF size, QPointF luce);
  // The label of each row from the top: the anchors sorted by their height, ties in order.
  static std::array<int, 5> ordineRighe(const std::array<QPointF, 5>& ancore);

 private:
  std::shared_ptr<const DirezioneLuce> direzione_;
  std::uint32_t colore_;
  std::vector<QString> etichette_;
};

// The light plate, keyed "libro:tavola.luce", 16:9; a press or a drag on its drawing
// "libro:tavola.luce.tocco" moves the light, which starts at the upper left each time.
class TavolaLuce : public QWidget {
  Q_OBJECT
 public:
  explicit TavolaLuce(std::uint32_t colore, QWidget* parent = nullptr);
  ~TavolaLuce() override;

  QPointF direzione() const { return direzione_->value(); }
  void _sposta(QPointF posizione, QSizeF taglia);
  QWidget* disegno() const { return disegno_; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::shared_ptr<DirezioneLuce> direzione_;
  ListenerSubscription ascolto_;
  QWidget* disegno_ = nullptr;
};

class SolidiPainter : public PittoreEtichette {
 public:
  // The names of the cube, the cylinder, the cone and the sphere.
  using PittoreEtichette::PittoreEtichette;
  void paint(Canvas& canvas, QSizeF size) const override;
};

class OggettiInFormePainter : public PittoreColore {
 public:
  using PittoreColore::PittoreColore;
  void paint(Canvas& canvas, QSizeF size) const override;
};

class VoltoPainter : public PittoreColore {
 public:
  using PittoreColore::PittoreColore;
  void paint(Canvas& canvas, QSizeF size) const override;
};

class ManiPiediPainter : public PittoreColore {
 public:
  using PittoreColore::PittoreColore;
  void paint(Canvas& canvas, QSizeF size) const override;
};

class MovimentoPainter : public PittoreColore {
 public:
  using PittoreColore::PittoreColore;
  void paint(Canvas& canvas, QSizeF size) const override;
};

class DaReferencePainter : public PittoreEtichette {
 public:
  // The names of the photo, the simplified mass and the figure at a distance.
  using PittoreEtichette::PittoreEtichette;
  void paint(Canvas& canvas, QSizeF size) const override;
};

}  // namespace orv::ui
