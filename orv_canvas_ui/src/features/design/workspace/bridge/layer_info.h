#pragma once

// One row of the workspace's layer panel, made fresh at every publication of the editor,
// and the rules that turn a layer list into rows.

#include <QHash>
#include <QImage>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

#include "orv_design_core/src/model/design_layer.h"
#include "orv_design_core/src/model/draw_stroke.h"

namespace orv::ui {

// What the panel shows of a layer's mask.
struct MascheraInfo {
  bool accesa = true;
  bool invertita = false;
  bool inModifica = false;
  bool inCancellazione = false;
  int tratti = 0;
  QSizeF paintSize;
  // The mask's strokes, for its preview.
  std::vector<DrawStrokePtr> strokes;
  friend bool operator==(const MascheraInfo&, const MascheraInfo&) = default;
};

struct LayerInfo {
  QString id;
  QString name;
  bool visible = true;
  double opacity = 1;
  bool isActive = false;
  QString blendMode;
  bool hasText = false;
  bool picked = false;
  std::optional<QImage> thumbnail;
  std::optional<QString> groupId;
  double groupOpacity = 1;
  QString groupBlendMode;
  bool inMultiSelection = false;
  bool alphaLock = false;
  bool clipped = false;
  std::optional<MascheraInfo> mask;
  bool bucketGuide = false;
  bool isBody3d = false;
};

// What a list's rows are built from besides its layers.
struct LayerRowsInput {
  int activeIndex = 0;
  QSizeF paintSize{};
  // The main list carries every field; zone and floating-sheet lists leave the group,
  // lock, clip, mask, guide and body fields at their defaults.
  bool mainList = true;
  QSet<QString> picked{};
  QSet<QString> multiSelection{};
  std::optional<QString> bucketGuideLayerId{};
  std::optional<QString> activeLayerId{};
  const QHash<QString, QImage>* thumbnails = nullptr;
};

// A layer with content none of which lies on its sheet, and not the active one, is left
// out of the rows; a layer with text always counts as on the sheet.
bool layerLeftOutOfRows(const DesignLayerPtr& layer, int index, int activeIndex, QSizeF paintSize);
std::vector<LayerInfo> buildLayerRows(const std::vector<DesignLayerPtr>& layers, const LayerRowsInput& input);
// A frame size with a side below 8 is no frame: the fallback (the last layout's canvas
// size, else 595 x 842) stands in.
QSizeF floatingSheetFrameSize(const std::optional<QSizeF>& frame,
                              const std::optional<QSizeF>& activeCanvasSize);
// An active index clamped into a list of n layers.
int clampedActiveIndex(int index, int n);

}  // namespace orv::ui
