#pragma once

// The needle picker: a dialog dropping from the top of the editor with one strip of cards
// per needle family, each card drawing its needle grouping from the front. Picking a card
// hands its preset to the caller and closes the dialog; closing it hands nothing.

#include <QFuture>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "orv_design_core/src/brushes/tattoo_needle_preset.h"

namespace orv {
class Canvas;
}

namespace orv::ui {

// The dialog's texts, from the caller's string table.
struct NeedlePickerStrings {
  QString title;
  QString liner;
  QString shader;
  QString roundMagnum;
  QString magnum;
  QString flat;
  QString close;
};

// The sections in their order: a title and the presets offered under it.
struct NeedlePickerSectionData {
  QString title;
  std::vector<TattooNeedlePreset> presets;
};
std::vector<NeedlePickerSectionData> needlePickerSections(const NeedlePickerStrings& strings);

// The dialog's card width and greatest height on a screen of that size.
QSizeF needlePickerCardLimits(QSizeF screen);

// The front view of a needle grouping over a baseline.
class NeedleFootprintPainter {
 public:
  explicit NeedleFootprintPainter(TattooNeedlePreset preset) : preset_(preset) {}
  void paint(Canvas& canvas, QSizeF size) const;
  bool shouldRepaint(const NeedleFootprintPainter& previous) const { return previous.preset_ != preset_; }

 private:
  TattooNeedlePreset preset_;
};

// One card, keyed "needle-card-" and the preset's name.
class NeedleStripCard final : public QWidget {
  Q_OBJECT

 public:
  NeedleStripCard(TattooNeedlePreset preset, bool selected, std::function<void()> onTap,
                  QWidget* parent = nullptr);
  TattooNeedlePreset preset() const { return preset_; }
  bool selected() const { return selected_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TattooNeedlePreset preset_;
  bool selected_;
  std::function<void()> onTap_;
};

// A titled strip of cards that scrolls sideways.
class NeedlePickerSection final : public QWidget {
  Q_OBJECT

 public:
  NeedlePickerSection(const QString& title, const std::vector<TattooNeedlePreset>& presets,
                      TattooNeedlePreset selected, const std::function<void(TattooNeedlePreset)>& onPick,
                      QWidget* parent = nullptr);
};

// Every section, scrolling up and down.
class NeedlePickerSectionList final : public QWidget {
  Q_OBJECT

 public:
  NeedlePickerSectionList(TattooNeedlePreset selected, std::function<void(TattooNeedlePreset)> onPick,
                          const NeedlePickerStrings& strings, QWidget* parent = nullptr);
};

// Opens the dialog over the context's window; the answer comes when it closes. The choice
// reaches the caller only through `onPick`, called before the dialog closes.
QFuture<std::optional<bool>> showNeedlePickerBar(QWidget* context, TattooNeedlePreset current,
                                                 std::function<void(TattooNeedlePreset)> onPick,
                                                 const NeedlePickerStrings& strings);

}  // namespace orv::ui
