#pragma once

// The client's signature: the strokes drawn on the pad of the proposal card, in the pad's
// own coordinates, and the PNG made from them at twice the pad's size. FirmaCampo is the
// pad that fills it.

#include <QByteArray>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "platform/src/base/change_notifier.h"

namespace orv {
class Canvas;
}

namespace orv::ui {

using TrattoFirma = std::vector<QPointF>;

class FirmaController : public ChangeNotifier {
 public:
  static constexpr uint32_t kInchiostro = 0xFF141414;
  static constexpr double kSpessore = 2.6;

  void _inizia(QPointF point);
  // Nothing without a stroke.
  void _continua(QPointF point);
  void cancella();
  const std::vector<TrattoFirma>& tratti() const { return tratti_; }
  // True while no stroke has two points: taps alone sign nothing.
  bool vuota() const;
  // The size the pad had at its last layout; zero before.
  QSizeF padSize() const { return padSize_; }
  void setPadSize(QSizeF size) { padSize_ = size; }
  // The strokes at twice the pad's size on a clear background; none while empty or
  // before the pad was laid out.
  std::optional<QByteArray> png() const;

 private:
  std::vector<TrattoFirma> tratti_;
  QSizeF padSize_;
};

// Draws the strokes of two points or more as quadratic curves through the midpoints of
// their samples; the pad and the PNG draw alike.
void _dipingi(Canvas& canvas, const std::vector<TrattoFirma>& tratti);

// The signing pad: any drag on it (finger, pen or mouse) is a stroke; the hint stays at its
// bottom right.
class FirmaCampo final : public QWidget {
  Q_OBJECT

 public:
  FirmaCampo(std::shared_ptr<FirmaController> controller, QString hint, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::shared_ptr<FirmaController> controller_;
  QString hint_;
  ListenerSubscription subscription_;
  bool drawing_ = false;
};

}  // namespace orv::ui
