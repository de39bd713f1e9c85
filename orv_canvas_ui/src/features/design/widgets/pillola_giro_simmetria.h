#pragma once

// The dark pill beside the symmetry centre: the axes' angle in whole degrees and the
// button that puts the centre back in the middle of the sheet.

#include <QWidget>
#include <functional>

class QLabel;

namespace orv::ui {

class PillolaGiroSimmetria final : public QWidget {
 public:
  // From the centre's screen position to the pill's top-left corner.
  static constexpr QPoint kDalCentro{22, -18};

  PillolaGiroSimmetria(std::function<void()> onCentra, QWidget* parent = nullptr);

  void mostra(int gradi);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* gradi_ = nullptr;
};

}  // namespace orv::ui
