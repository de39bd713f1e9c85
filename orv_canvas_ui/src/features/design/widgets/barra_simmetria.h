#pragma once

// The symmetry bar under the canvas of the symmetry tool: the radial ray count on a slider
// from 2 to 12 with its number, and the mirrored-rays pill. It stays while the tool does,
// so a slider being dragged keeps its thumb; `aggiorna` shows the editor's values.

#include <QWidget>
#include <functional>

class QLabel;
class QSlider;
class QToolButton;

namespace orv::ui {

struct BarraSimmetriaParams {
  std::function<void(int)> onRaggi{};
  // The slider is touched: radial symmetry comes on at the shown count when it is off.
  std::function<void()> onInizio{};
  std::function<void()> onSpecchiati{};
};

class BarraSimmetria final : public QWidget {
 public:
  static constexpr int kAltezzaMinima = 64;
  static constexpr int kLarghezzaSlider = 220;

  explicit BarraSimmetria(BarraSimmetriaParams params, QWidget* parent = nullptr);

  void aggiorna(int raggiMostrati, bool radialeAcceso, bool specchiati);
  int raggiMostrati() const { return mostrati_; }

 private:
  BarraSimmetriaParams params_;
  int mostrati_ = 4;
  QLabel* hub_ = nullptr;
  QSlider* raggi_ = nullptr;
  QLabel* numero_ = nullptr;
  QToolButton* specchiati_ = nullptr;
};

}  // namespace orv::ui
