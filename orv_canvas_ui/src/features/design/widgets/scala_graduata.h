#pragma once

// The fine adjustment ruler: a blue pill with the value and under it a strip of tick
// marks, one every tenth, that a sideways drag moves (0.1 every 8 pixels, leftwards up).
// It only shows its value and reports gestures; the editor applies them.

#include <QWidget>
#include <functional>

#include "orv_canvas_ui/src/features/design/selection/tipo_scala.h"

class QToolButton;

namespace orv::ui {

// The value with one decimal and a comma: "12,5°", "→ 105,0 mm", "↓ 3,2 mm".
QString testoScala(const ValoreScala& valore);

struct ScalaGraduataParams {
  std::function<void()> onInizio{};
  std::function<void(double)> onMuovi{};
  std::function<void()> onFine{};
  std::function<void()> onTocco{};
};

class ScalaGraduata final : public QWidget {
 public:
  static constexpr int kLarghezza = 320;
  static constexpr int kAltezza = 52;
  static constexpr double kPixelPerDecimo = 8;

  ScalaGraduata(ValoreScala valore, ScalaGraduataParams params, QWidget* parent = nullptr);

  // A new value shown in place, so a drag under way goes on.
  void mostra(ValoreScala valore);
  const ValoreScala& valore() const { return valore_; }

 private:
  class Tacche;

  ValoreScala valore_;
  ScalaGraduataParams params_;
  QToolButton* numero_ = nullptr;
  Tacche* tacche_ = nullptr;
};

}  // namespace orv::ui
