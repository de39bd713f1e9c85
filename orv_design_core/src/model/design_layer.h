#pragma once

// A layer: its compositing and group settings and its strokes, machine strokes, texts,
// images and mask. Held by shared reference; copyStructure and duplicateShallow say what
// a copy shares.

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "orv_design_core/src/id_unico.h"
#include "orv_design_core/src/model/design_layer_kind.h"
#include "orv_design_core/src/model/draw_stroke.h"
#include "orv_design_core/src/model/image_element.h"
#include "orv_design_core/src/model/machine_stroke.h"
#include "orv_design_core/src/model/maschera_livello.h"
#include "orv_design_core/src/model/revision_list.h"
#include "orv_design_core/src/surface/image_blend_mode.h"
#include "orv_design_core/src/text/text_element.h"

namespace orv {

struct DesignLayer {
  QString name{};
  bool visible = true;
  double opacity = 1;
  ImageBlendMode blendMode = ImageBlendMode::normal;
  // New ink only paints where the layer already has ink.
  bool alphaLock = false;
  // The layer shows only where the layer beneath has content.
  bool clippingMask = false;
  bool isReferenceLayer = false;
  // Groups are flat: the layers of one list that share a group id. An empty id is none.
  std::optional<QString> groupId{};
  // The group's opacity and blend, held by every member.
  double opacitaGruppo = 1;
  ImageBlendMode fusioneGruppo = ImageBlendMode::normal;
  DesignLayerKind layerKind = DesignLayerKind::draft;
  // The layer this one was derived from (an AI variant's source).
  std::optional<QString> parentLayerId{};
  // Bottom first; changed in place.
  std::vector<DrawStrokePtr> strokes{};
  std::vector<MachineStrokePtr> machineStrokes{};
  std::vector<TextElementPtr> texts{};
  std::vector<ImageElementPtr> images{};
  QString id = idUnico(QStringLiteral("layer"));
  MascheraLivelloPtr maschera{};

  // A deep copy with the same id (undo snapshots): new strokes with new sample lists, new
  // machine strokes with new hit lists, texts and images copied with new ids, mask copied.
  std::shared_ptr<DesignLayer> copyStructure(std::optional<QString> newName = std::nullopt) const;
  // The layer panel's duplicate: new id, the name with " copy", the same stroke and machine
  // stroke objects in new lists, texts and images copied 12 px down-right with new ids.
  std::shared_ptr<DesignLayer> duplicateShallow() const;

  bool inUnGruppo() const { return groupId && !groupId->isEmpty(); }
};

using DesignLayerPtr = std::shared_ptr<DesignLayer>;
using DesignLayerList = RevisionList<DesignLayerPtr>;

// The layers of the group (none: the layers in no group), in list order.
std::vector<DesignLayerPtr> livelliDelGruppo(const std::vector<DesignLayerPtr>& layers,
                                             const std::optional<QString>& groupId);
// Gathers the chosen layers into one contiguous group whose top member takes the place
// of the topmost chosen layer; answers the new order. The chosen layers are changed.
std::vector<DesignLayerPtr> raggruppa(const std::vector<DesignLayerPtr>& layers,
                                      const std::vector<QString>& ids, const QString& groupId);
void sciogliGruppo(const std::vector<DesignLayerPtr>& layers, const QString& groupId);
void impostaGruppo(const std::vector<DesignLayerPtr>& layers, const QString& groupId,
                   std::optional<ImageBlendMode> blend = std::nullopt,
                   std::optional<double> opacity = std::nullopt);
void mostraGruppo(const std::vector<DesignLayerPtr>& layers, const QString& groupId, bool visible);
// The renderers composite such a group as a unit before blending it.
bool gruppoConEffetto(const DesignLayer& layer);

// Whether the list holds this very layer (the same record, not an equal one).
bool holdsLayer(const DesignLayerList& list, const DesignLayerPtr& layer);

// Out-of-range from indices change nothing; the to index is clamped.
void moveDesignLayer(DesignLayerList& list, int from, int to);
// A drag-to-reorder move whose new index counts the dragged layer as still in place;
// answers the active layer's index after the move (0 when it is not in the list).
int reorderDesignLayers(const QString& activeLayerId, DesignLayerList& list, int newIndex, int oldIndex);

}  // namespace orv
