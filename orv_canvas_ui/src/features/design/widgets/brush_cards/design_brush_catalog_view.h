#pragma once

// The brush catalogue as the choosers show it: titled sections of brush tiles, the plain
// list view of them, the chips and section labels of the brush and eraser popups, and the
// small texts of needle tiles.

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_brush_section.h"
#include "orv_design_core/src/brushes/tattoo_needle_preset.h"

namespace orv::ui {

// Every tile keeps its id, label, description, icon and group; selection comes from the
// test, a tap picks the tile's id, and no tile offers settings.
std::vector<DesignBrushSection> remapDesignBrushSections(const std::vector<DesignBrushSection>& sections,
                                                         const std::function<bool(const QString&)>& selected,
                                                         const std::function<void(const QString&)>& pick);

// "0,35 mm", or "0.35 mm" when the language is English ("en", "en-GB", "en_US").
QString formatNeedleMm(const QString& languageCode, double diameterMm);
// "RL 7 · 0,35 mm"; flats read "F".
QString needleTileLabel(int count, NeedleFamily family, const QString& languageCode, double diameterMm);
// The first available count, or the middle one in machine simulation.
int needleTileCount(NeedleFamily family, bool simulation);
// The line correction as the slider shows it: 0.95 reads "95%".
QString lineCorrectionPercent(double value);

// The plain list of sections: headings, then rows with icon, label and description, a check
// mark when selected and a settings button when the tile has settings. A tap runs the
// tile's action; a long press or the settings button opens the brush's settings.
class DesignBrushCatalogView final : public QWidget {
  Q_OBJECT

 public:
  struct Props {
    std::vector<DesignBrushSection> sections;
    std::function<void(const QString& brushId)> onOpenSettings;
    QString settingsTooltip;
    // Fixed dark text for the light cards of the editor's popups; else the theme's colours.
    bool lightCard = false;
  };

  explicit DesignBrushCatalogView(Props props, QWidget* parent = nullptr);
};

// A row of the catalogue, keyed "brush-tile-" and the brush id; with settings, its right
// 44 pixels are the settings button.
class DesignBrushTile final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kLongPressMs = 500;
  static constexpr int kSettingsSide = 44;

  DesignBrushTile(DesignBrushTileData tile, std::function<void(const QString&)> onOpenSettings,
                  const QString& settingsTooltip, bool lightCard, QWidget* parent = nullptr);
  const DesignBrushTileData& tile() const { return tile_; }
  QSize sizeHint() const override;
  bool onSettingsButton(QPointF at) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  DesignBrushTileData tile_;
  std::function<void(const QString&)> onOpenSettings_;
  bool lightCard_;
  qint64 pressedAtMs_ = -1;
};

// A chip of the brush and eraser popups: at least 34 high, bold and outlined in the accent
// colour when selected.
class DesignBrushChip final : public QWidget {
  Q_OBJECT

 public:
  DesignBrushChip(bool lightCard, QString label, std::function<void()> onTap, bool selected,
                  QWidget* parent = nullptr);
  bool selected() const { return selected_; }
  const QString& label() const { return label_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool lightCard_;
  QString label_;
  std::function<void()> onTap_;
  bool selected_;
};

}  // namespace orv::ui
