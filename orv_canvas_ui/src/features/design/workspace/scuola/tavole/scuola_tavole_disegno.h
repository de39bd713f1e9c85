#pragma once

// The plates of the drawing stage's first pages: sure against unsure strokes, the three
// basic shapes with their construction points numbered, the one-point perspective plate
// whose vanishing point the learner drags, and three boxes between two vanishing points.

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/tavole/scuola_tavole_vista.h"
#include "platform/src/base/change_notifier.h"

namespace orv::ui {

class _LineaSicuraPainter : public PittoreTavola {
 public:
  _LineaSicuraPainter(std::uint32_t colore, QString testoSi, QString testoNo)
      : colore_(colore), testoSi_(std::move(testoSi)), testoNo_(std::move(testoNo)) {}
  void paint(Canvas& canvas, QSizeF size) const override;
  bool ridipingi(const PittoreTavola& vecchio) const override;

 private:
  std::uint32_t colore_;
  QString testoSi_;
  QString testoNo_;
};

class _FormeBasePainter : public PittoreColore {
 public:
  using PittoreColore::PittoreColore;
  void paint(Canvas& canvas, QSizeF size) const override;
};

using FugaProspettiva = ValueNotifier<QPointF>;

// The horizon at the vanishing point's height, four boxes receding toward it and the point
// itself; the point is in plate fractions.
class ProspettivaPainter : public PittoreTavola {
 public:
  ProspettivaPainter(std::shared_ptr<const FugaProspettiva> fuga, std::uint32_t colore,
                     QString testoOrizzonte, QString testoFuga);
  void paint(Canvas& canvas, QSizeF size) const override;
  bool ridipingi(const PittoreTavola& vecchio) const override;

 private:
  std::shared_ptr<const FugaProspettiva> fuga_;
  std::uint32_t colore_;
  QString testoOrizzonte_;
  QString testoFuga_;
};

class DuePuntiPainter : public PittoreColore {
 public:
  using PittoreColore::PittoreColore;
  void paint(Canvas& canvas, QSizeF size) const override;
};

// The one-point plate: a press or a drag anywhere on it moves the vanishing point, which
// starts at (0.5, 0.42) for every new plate.
class TavolaProspettiva : public QWidget {
  Q_OBJECT
 public:
  explicit TavolaProspettiva(std::uint32_t colore, QWidget* parent = nullptr);
  ~TavolaProspettiva() override;

  const FugaProspettiva& fuga() const { return *fuga_; }
  CorniceTavola* cornice() const { return cornice_; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  bool eventFilter(QObject* oggetto, QEvent* evento) override;

 private:
  std::shared_ptr<FugaProspettiva> fuga_;
  CorniceTavola* cornice_;
  ListenerSubscription ascolto_;
};

// The painter of a plate drawn in the frame: its own once written, else the empty one.
std::unique_ptr<PittoreTavola> pittoreTavola(TavolaScuola tavola, std::uint32_t colore,
                                             std::vector<QString> etichette);

}  // namespace orv::ui
