#pragma once

// The mannequin section's tools and zones, and the rules that follow from them alone: the
// interaction mode of each zone for a tool, the size of a photo added to the page, the
// still page's zone area, the toolbar's tool order and side-panel offset, the mesh
// overlay's depth scale and gesture step, and the file a zone's mesh path opens.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "orv_design_core/src/corpo/manichino_interact_mode.h"

namespace orv::ui {

// In toolbar order.
enum class ManichinoTool { select, orbit, light, articulate, brush, eraser, addImage };
// The built-in body, and the AI-generated or scanned one.
enum class ManichinoMotherZone { rig, mesh };

// "ManichinoMotherZone.rig", "ManichinoMotherZone.mesh".
QString manichinoMotherZoneText(ManichinoMotherZone zone);
// "rig" or "mesh": the zone's name in element keys.
QString manichinoMotherZoneName(ManichinoMotherZone zone);

ManichinoInteractMode manichinoRigInteract(ManichinoTool tool);
ManichinoInteractMode manichinoMeshInteract(ManichinoTool tool);
// While a decal is placed on a zone, that zone is in tattoo mode.
ManichinoInteractMode manichinoEffectiveInteract(ManichinoInteractMode plain, bool decalActive,
                                                 std::optional<ManichinoMotherZone> decalZone,
                                                 ManichinoMotherZone zone);

// The page every zone is drawn on.
inline constexpr QSizeF kManichinoPageSize{820, 1080};
// A photo of the given pixel size added to the page: 55 % of the page width along its
// longer side, centred; a height of 0 counts as 1.
QRectF manichinoImageOnPage(int width, int height);

// The still page's layout for an available width and height.
struct ManichinoPageLayout {
  bool narrow = false;
  QRectF zoneArea;
  // The page's display scale in the zone area.
  double scale = 0;
  // The box the 820 × 1080 page is scaled into, at the top centre of the zone area.
  QRectF pageBox;
  // The layer panel's column (196 wide, 4 from the right).
  QRectF layerColumn;
  QRectF topRow;
};
ManichinoPageLayout manichinoPageLayout(double width, double height, bool aiBar = false);

// The toolbar's tools: articulate only while the rig zone is active.
std::vector<ManichinoTool> manichinoToolOrder(bool rigActive);
// How far down the side element sits: the sections button's row while the sections are
// open, else the current tool's row.
int manichinoExpandTopOffset(ManichinoTool current, bool rigActive, bool sectionsOpen);

// The mesh overlay's size factor for a depth: 1.08 near, 0.62 far, never below 0.35.
double manichinoDepthScale(double depth);

// The mesh overlay's placement.
struct ManichinoOverlayPlacement {
  QPointF center{0.5, 0.5};
  double scale = 0.5;
  double rotation = 0;
  friend bool operator==(const ManichinoOverlayPlacement&, const ManichinoOverlayPlacement&) = default;
};
// One update of an overlay gesture begun at `start`: the live placement moved by the focal
// point's (dx, dy) over a card body of W × H, the scale and turn of the gesture applied to
// the start. None when the card has no finite, positive size (nothing changes then).
std::optional<ManichinoOverlayPlacement> manichinoOverlayStep(const ManichinoOverlayPlacement& start,
                                                              const ManichinoOverlayPlacement& live,
                                                              QPointF focalMove, QSizeF cardBody,
                                                              double gestureScale, double gestureRotation);

// The GLB a mesh zone opens for a USDZ path: the limb part beside it when that file exists,
// else the GLB beside it; none for a path with no dot after its last "/".
std::optional<QString> manichinoMeshGlbToOpen(const std::optional<QString>& usdzPath,
                                              const std::function<bool(const QString&)>& exists);

}  // namespace orv::ui
