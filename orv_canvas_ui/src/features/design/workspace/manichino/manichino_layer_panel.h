#pragma once

// The layer panel of a mannequin zone: a 188 px card that lists the zone's layers top
// first, each as a card that selects, shows or hides, sets the opacity and the blend
// (normal or multiply), duplicates or deletes its layer; its round buttons; and the still
// page's layers button that shows and hides the panel on a narrow page. The panel keeps
// no state of its own: it reads the zone's sheets on every refresh and reports each edit.

#include <QColor>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/bridge/layer_info.h"
#include "orv_canvas_ui/src/features/mannequin/manichino_zone_sheets.h"
#include "platform/src/animation_controller.h"
#include "platform/src/base/change_notifier.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/haptics.h"

class QLabel;
class QPushButton;
class QSlider;
class QVBoxLayout;

namespace orv::ui {

// The zone's layers as the panel shows them, bottom first: id, name, visibility, opacity,
// blend name and the active one; group opacity 1 and "normal", every other part off.
std::vector<LayerInfo> manichinoLayerInfos(const ManichinoZoneSheets& sheets);
// "design.layers", " · " and the zone's label, localised.
QString manichinoLayerPanelTitle(const QString& zoneLabelKey);
// The second line of a card: the blend label, " · " and the percentage when the layer is
// visible, else "design.layer_hidden". Only multiply has a label of its own.
QString manichinoLayerSubtitle(const LayerInfo& info);
// round(opacity × 100) and "%".
QString manichinoOpacityText(double opacity);

// A 30 px round button: a glyph in the icon colour on the fill colour, with its label for
// accessibility.
class _Tondo : public QWidget {
  Q_OBJECT
 public:
  _Tondo(const QString& glyph, QColor icon, QColor fill, const QString& label, std::function<void()> onTap,
         QWidget* parent = nullptr);
  void setLook(const QString& glyph, QColor icon);
  const QString& glyph() const { return glyph_; }
  void tap();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString glyph_;
  QColor icon_;
  QColor fill_;
  std::function<void()> onTap_;
  bool pressed_ = false;
};

// The still page's layers button: a 44 px circle with the layers glyph, tinted with the
// accent while the panel is shown.
class _TastoLivelli : public QWidget {
  Q_OBJECT
 public:
  _TastoLivelli(std::uint32_t accent, bool shown, std::function<void()> onTap, QWidget* parent = nullptr);
  void setShown(bool shown);
  bool shown() const { return shown_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QColor accent_;
  bool shown_;
  std::function<void()> onTap_;
  bool pressed_ = false;
};

struct ManichinoLayerCardInputs {
  LayerInfo info;
  std::uint32_t accent = 0xFF2563EB;
  std::function<void()> onSelect{};
  std::function<void(bool)> onVisibility{};
  std::function<void(double)> onOpacity{};
  std::function<void(const QString&)> onBlend{};
  std::function<void()> onDuplicate{};
  // None while the layer cannot be deleted (the zone's last layer).
  std::function<void()> onDelete{};
};

// One layer: its name and second line with the eye button; a tap selects, a long press
// (500 ms) duplicates. The active layer's card adds the opacity slider and the blend pill,
// duplicate and delete buttons.
class _ManichinoLayerCard : public QWidget {
  Q_OBJECT
 public:
  static constexpr std::int64_t kTintMicros = 140'000;
  static constexpr std::int64_t kLongPressMicros = 500'000;

  _ManichinoLayerCard(ManichinoLayerCardInputs inputs, TimerService& timers, Haptics& haptics,
                      QWidget* parent = nullptr);
  ~_ManichinoLayerCard() override;

  // New values for the same layer and the same active state: the texts, eye and slider
  // follow without building the card again (a slider being dragged stays under the pointer).
  void update(ManichinoLayerCardInputs inputs);
  const ManichinoLayerCardInputs& inputs() const { return inputs_; }
  QSlider* opacitySlider() const { return slider_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void showTexts();

  ManichinoLayerCardInputs inputs_;
  TimerService& timers_;
  Haptics& haptics_;
  AnimationController tint_;
  ListenerSubscription tintWatch_;
  TimerHandle longPress_;
  bool pressed_ = false;
  bool longPressed_ = false;
  QLabel* name_ = nullptr;
  QLabel* subtitle_ = nullptr;
  _Tondo* eye_ = nullptr;
  QLabel* opacityValue_ = nullptr;
  QSlider* slider_ = nullptr;
  QPushButton* blend_ = nullptr;
};

// The panel: the title with the add button, then one card per layer, the top layer first.
// Every edit goes to the zone's sheets, then to `onChanged`.
class ManichinoLayerPanel : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 188;

  ManichinoLayerPanel(std::uint32_t accent, QString title, ManichinoZoneSheets* sheets,
                      std::function<void()> onChanged, TimerService& timers, Haptics& haptics,
                      QWidget* parent = nullptr);

  // Reads the sheets again (a new zone's sheets when given). Cards of the same layers with
  // the same active one are updated in place, otherwise the list is built again.
  void refresh(ManichinoZoneSheets* sheets = nullptr, std::function<void()> onChanged = {});
  // Top layer first.
  std::vector<_ManichinoLayerCard*> cards() const { return cards_; }
  _Tondo* addButton() const { return add_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ManichinoLayerCardInputs inputsFor(const LayerInfo& info, bool deletable);
  void changed();

  std::uint32_t accent_;
  ManichinoZoneSheets* sheets_;
  std::function<void()> onChanged_;
  TimerService& timers_;
  Haptics& haptics_;
  QVBoxLayout* list_ = nullptr;
  _Tondo* add_ = nullptr;
  std::vector<_ManichinoLayerCard*> cards_;
  // What the cards were built for: the layer ids top first, the active id, deletable.
  std::vector<QString> builtIds_;
  QString builtActive_;
  bool builtDeletable_ = false;
};

}  // namespace orv::ui
