#pragma once

// The bar under the canvas while a quick shape is on trial: a hint, the fluidity slider,
// apply and cancel. It holds no state: the canvas stack makes it anew from the editor's.

#include <QString>
#include <QWidget>
#include <functional>

class QSlider;

namespace orv::ui {

class BarraFormaInProva : public QWidget {
 public:
  // The editor's string table: the text of a key.
  using Testi = std::function<QString(const QString& key)>;

  BarraFormaInProva(double fluidity, std::function<void(double)> onFluidity, std::function<void()> onApply,
                    std::function<void()> onCancel, const Testi& testi, QWidget* parent = nullptr);

  static constexpr int kSliderSteps = 1000;
  // The slider's position for a fluidity, kept to 0..1.
  static int sliderValue(double fluidity);

 private:
  QSlider* slider_ = nullptr;
};

}  // namespace orv::ui
