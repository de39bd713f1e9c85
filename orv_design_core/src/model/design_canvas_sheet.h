#pragma once

// One sheet of the canvas scene: its layers, placement, sizes, print settings and saved
// selection zones, and the header the project file stores for it. Held by shared reference.

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "orv_design_core/src/id_unico.h"
#include "orv_design_core/src/model/design_layer.h"
#include "orv_design_core/src/model/zona_salvata.h"
#include "platform/src/json/json_fwd.h"

namespace orv {

using DesignLayerListPtr = std::shared_ptr<DesignLayerList>;
using ZoneSalvateList = std::shared_ptr<std::vector<ZonaSalvata>>;

// A plain list with one new draft layer named "Layer 1".
DesignLayerListPtr listaConUnLivello();

struct DesignCanvasSheet {
  QString id = idUnico(QStringLiteral("sheet"));
  QString name{};
  // Bottom first. A plain list until the document first hands it out, which replaces it by
  // a wrapper that reports every change.
  DesignLayerListPtr layers = listaConUnLivello();
  int activeLayerIndex = 0;
  std::optional<QPointF> sceneOrigin{};
  std::optional<QSizeF> frameSize{};
  // The drawing surface in logical pixels.
  std::optional<QSizeF> logicalPaintSize{};
  std::optional<double> docWidthMm{};
  std::optional<double> docHeightMm{};
  std::optional<int> puntiPerPollice{};
  bool freeCanvas = false;
  // Changed in place.
  ZoneSalvateList zoneSalvate = std::make_shared<std::vector<ZonaSalvata>>();

  // A new sheet with the same id that shares this one's layer list and saved zones.
  std::shared_ptr<DesignCanvasSheet> copyWith(std::optional<QPointF> sceneOrigin = std::nullopt,
                                              std::optional<QSizeF> frameSize = std::nullopt,
                                              std::optional<QSizeF> logicalPaintSize = std::nullopt) const;

  // The header the project file stores per sheet (the codec adds the layers).
  Json toJson() const;
  // Nothing when a value has the wrong type or a point or size list holds a non-number in
  // its first two entries. The active layer index is kept inside the given layers, and
  // sheet millimetres and dpi that are not positive read as unset.
  static std::optional<std::shared_ptr<DesignCanvasSheet>> fromJsonHeader(const Json& header,
                                                                          std::vector<DesignLayerPtr> layers);
};

using DesignCanvasSheetPtr = std::shared_ptr<DesignCanvasSheet>;

// Raises the id counter past every sheet, layer, image and text id of loaded content, so
// ids made afterwards never repeat a loaded one.
void idUnicoDopoIlCaricamento(const std::vector<DesignCanvasSheetPtr>& sheets,
                              const std::vector<DesignLayerPtr>& otherLayers = {});

}  // namespace orv
