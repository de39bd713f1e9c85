#pragma once

// The pencil's radial quick menu: a 200 × 200 ring of round item buttons around a disc in
// the pen colour.

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "orv_canvas_ui/src/features/design/input/matita_preferenze.h"

namespace orv::ui {

class MenuRapidoMatita : public QWidget {
 public:
  using Testi = std::function<QString(const QString& key)>;

  static constexpr int kLato = 200;
  static constexpr int kDisco = 34;
  static constexpr int kBottone = 46;
  static constexpr double kRaggio = 69;
  // The centre stays this far inside the area on each axis.
  static constexpr double kMargine = 108;

  // The first item stands at the top, the rest follow clockwise.
  MenuRapidoMatita(const std::vector<VoceMenuMatita>& voci, quint32 penColor,
                   std::function<void(VoceMenuMatita)> onVoce, const Testi& testi, QWidget* parent = nullptr);

  // The centre kept at least 108 inside the area on each axis; on an axis of 216 or less,
  // the middle of that axis.
  static QPointF centroDentro(QPointF point, QSizeF size);
  // Where the item's button centre lies in the ring, of `count` items.
  static QPointF centroDelBottone(int index, int count);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  quint32 penColor_;
};

}  // namespace orv::ui
