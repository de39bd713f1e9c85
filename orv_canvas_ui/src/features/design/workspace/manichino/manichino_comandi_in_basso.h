#pragma once

// The mannequin section's bottom controls: while a picture is being placed on a body, the
// decal bar (the placement's opacity, cancel and apply); otherwise the extract button, when
// the section offers one. Stateless: the canvas hands them their inputs on every rebuild
// and places them over its bottom edge.

#include <QWidget>
#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;
class QSlider;

namespace orv::ui {

// Whether the decal bar's two groups share one line in the available width at a text scale
// (the font's size over 14 px): from 516 × scale.
bool manichinoDecalBarOneLine(double width, double textScale);

struct ManichinoDecalBarInputs {
  std::uint32_t accent = 0xFF2563EB;
  double opacity = 0.9;
  std::function<void(double)> onOpacity{};
  std::function<void()> onApply{};
  std::function<void()> onCancel{};
  // Applying: the slider and both buttons wait, the apply button says so.
  bool busy = false;
};

// The opacity group (icon, "Opacità" and a slider from 0.05 to 1) and the button group
// (cancel, apply in the accent colour), on one line when they fit, else the buttons below.
class ManichinoDecalBar : public QWidget {
  Q_OBJECT
 public:
  explicit ManichinoDecalBar(ManichinoDecalBarInputs inputs, QWidget* parent = nullptr);
  void setInputs(ManichinoDecalBarInputs inputs);
  // The bar's height for a width: one line or two.
  int heightFor(int width) const;
  bool oneLine(int width) const;

  QSlider* opacitySlider() const { return slider_; }
  QPushButton* applyButton() const { return apply_; }
  QPushButton* cancelButton() const { return cancel_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void show_();
  void dispone();
  double textScale() const;

  ManichinoDecalBarInputs inputs_;
  QLabel* icon_ = nullptr;
  QLabel* label_ = nullptr;
  QSlider* slider_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* apply_ = nullptr;
};

struct ManichinoComandiInputs {
  std::uint32_t accent = 0xFF2563EB;
  // A picture is being placed (a native decal, or a design on an in-process body).
  bool placing = false;
  double opacity = 0.9;
  bool busy = false;
  std::function<void(double)> onOpacity{};
  std::function<void()> onApply{};
  std::function<void()> onCancel{};
  // None: no extract button.
  std::function<void()> onExtract{};
};

class ManichinoComandiInBasso : public QWidget {
  Q_OBJECT
 public:
  explicit ManichinoComandiInBasso(QWidget* parent = nullptr);

  void setInputs(ManichinoComandiInputs inputs);
  // Over the bottom of a canvas of that size: the decal bar centred, at most 560 wide, 12
  // from the sides and 24 above the bottom; or the extract button 16 from the right and 20
  // above the bottom.
  void place(QSize canvas);

  ManichinoDecalBar* decalBar() const { return bar_; }
  QPushButton* extractButton() const { return extract_; }

 private:
  ManichinoComandiInputs inputs_;
  ManichinoDecalBar* bar_ = nullptr;
  QPushButton* extract_ = nullptr;
};

}  // namespace orv::ui
