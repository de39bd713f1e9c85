#pragma once

// The social photo workspace's editor panel: a strip of preset tiles and ten sliders (nine
// photo sliders and the background blur). Stateless: it shows the values it is given.

#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "orv_design_core/src/photo/photo_adjustments.h"

class QLabel;
class QSlider;
class QToolButton;

namespace orv::ui {

struct FotoPresetView {
  QString key{};
  std::optional<QImage> thumbnail{};
  bool selected = false;
  std::function<void()> onTap{};
};

// One slider row: label, slider over min..1, the value with two decimals (accent when
// changed), and a reset enabled only when changed; a double tap on the row resets too.
class FotoProSlider : public QWidget {
  Q_OBJECT
 public:
  struct Dati {
    QString label{};
    double value = 0;
    double min = -1;
    double max = 1;
    double neutral = 0;
    std::function<void(double)> onChanged{};
    std::function<void()> onChangeEnd{};
    std::function<void()> onReset{};
  };
  explicit FotoProSlider(QWidget* parent = nullptr);
  void mostra(Dati dati);

  bool changed() const;
  QSlider* slider() const { return slider_; }
  QLabel* valueText() const { return value_; }
  QToolButton* resetButton() const { return reset_; }

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  static constexpr int kPassi = 1000;
  Dati dati_;
  bool filling_ = false;
  QLabel* label_;
  QSlider* slider_;
  QLabel* value_;
  QToolButton* reset_;
};

// A 54 x 54 tile with the preset's thumbnail (a dark placeholder while there is none) and
// its label under it; accent border and label when selected.
class FotoPresetThumb : public QWidget {
  Q_OBJECT
 public:
  explicit FotoPresetThumb(FotoPresetView view, QWidget* parent = nullptr);
  const FotoPresetView& view() const { return view_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  FotoPresetView view_;
};

struct FotoEditorDati {
  PhotoEditParams params{};
  double bokeh = 0;
  std::vector<FotoPresetView> presets{};
  std::function<void(PhotoEditParams)> onParams{};
  std::function<void()> onParamsEnd{};
  std::function<void(double)> onBokeh{};
  std::function<void()> onBokehEnd{};
};

class FotoEditorPanel : public QWidget {
  Q_OBJECT
 public:
  explicit FotoEditorPanel(QWidget* parent = nullptr);
  void mostra(FotoEditorDati dati);

  const std::vector<FotoProSlider*>& sliders() const { return sliders_; }
  const std::vector<FotoPresetThumb*>& presetTiles() const { return tiles_; }

 private:
  FotoEditorDati dati_;
  QWidget* presetStrip_;
  std::vector<FotoPresetThumb*> tiles_;
  std::vector<FotoProSlider*> sliders_;
};

// The label keys of the ten sliders, in order, and whether each starts at -1 (else 0).
struct FotoSliderRiga {
  const char* key{};
  double PhotoEditParams::*field;  // none for the blur
  double min{};
};
const std::vector<FotoSliderRiga>& fotoSliderRighe();

}  // namespace orv::ui
