#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_workspace_modes.h"

#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_zone_toolbar.h"
#include "orv_canvas_ui/src/services/file_della_maglia.h"

namespace orv::ui {

QString manichinoMotherZoneName(ManichinoMotherZone zone) {
  return zone == ManichinoMotherZone::rig ? QStringLiteral("rig") : QStringLiteral("mesh");
}

QString manichinoMotherZoneText(ManichinoMotherZone zone) {
  return QStringLiteral("ManichinoMotherZone.") + manichinoMotherZoneName(zone);
}

ManichinoInteractMode manichinoRigInteract(ManichinoTool tool) {
  switch (tool) {
    case ManichinoTool::orbit:
    case ManichinoTool::light:
      return ManichinoInteractMode::orbit3d;
    case ManichinoTool::articulate:
      return ManichinoInteractMode::pose;
    default:
      return ManichinoInteractMode::draw;
  }
}

ManichinoInteractMode manichinoMeshInteract(ManichinoTool tool) {
  switch (tool) {
    case ManichinoTool::orbit:
    case ManichinoTool::light:
    case ManichinoTool::articulate:
      return ManichinoInteractMode::orbit3d;
    default:
      return ManichinoInteractMode::draw;
  }
}

ManichinoInteractMode manichinoEffectiveInteract(ManichinoInteractMode plain, bool decalActive,
                                                 std::optional<ManichinoMotherZone> decalZone,
                                                 ManichinoMotherZone zone) {
  return decalActive && decalZone == zone ? ManichinoInteractMode::tattoo : plain;
}

QRectF manichinoImageOnPage(int width, int height) {
  const double aspect = double(width) / double(std::max(height, 1));
  const double lato = kManichinoPageSize.width() * 0.55;
  const QSizeF size = aspect >= 1 ? QSizeF(lato, lato / aspect) : QSizeF(lato * aspect, lato);
  return QRectF(QPointF((kManichinoPageSize.width() - size.width()) / 2,
                        (kManichinoPageSize.height() - size.height()) / 2),
                size);
}

ManichinoPageLayout manichinoPageLayout(double width, double height, bool aiBar) {
  ManichinoPageLayout out;
  out.narrow = width < 720;
  const double a = 52 + (aiBar ? 80 : 0);
  const double c = height >= 520 ? 84 : 8;
  const double d = out.narrow ? std::max(53.0, width - 8) : std::max(53.0, width - 204);
  const double e = std::max(a + 1, height - c);
  out.zoneArea = QRectF(QPointF(52, a), QPointF(d, e));
  out.scale = std::min((d - 52) / kManichinoPageSize.width(), (e - a) / kManichinoPageSize.height());
  const QSizeF page = kManichinoPageSize * out.scale;
  out.pageBox = QRectF(QPointF(out.zoneArea.center().x() - page.width() / 2, a), page);
  const double top = out.narrow ? a : 52;
  out.layerColumn = QRectF(width - 4 - 196, top, 196, std::max(0.0, height - c - top));
  out.topRow = QRectF(52, 4, std::max(0.0, width - 8 - 52), 44);
  return out;
}

std::vector<ManichinoTool> manichinoToolOrder(bool rigActive) {
  std::vector<ManichinoTool> order{ManichinoTool::select, ManichinoTool::orbit, ManichinoTool::light};
  if (rigActive) order.push_back(ManichinoTool::articulate);
  order.insert(order.end(), {ManichinoTool::brush, ManichinoTool::eraser, ManichinoTool::addImage});
  return order;
}

int manichinoExpandTopOffset(ManichinoTool current, bool rigActive, bool sectionsOpen) {
  const std::vector<ManichinoTool> order = manichinoToolOrder(rigActive);
  const int n = int(order.size());
  if (sectionsOpen) return (n + 3) * kManichinoToolbarRow;
  const auto at = std::find(order.begin(), order.end(), current);
  const int i = at == order.end() ? -1 : int(at - order.begin());
  return (std::clamp(i, 0, n - 1) + 1) * kManichinoToolbarRow;
}

double manichinoDepthScale(double depth) {
  const double t = std::clamp(depth, 0.0, 1.0);
  return std::max(1.08 + (0.62 - 1.08) * t, 0.35);
}

std::optional<ManichinoOverlayPlacement> manichinoOverlayStep(const ManichinoOverlayPlacement& start,
                                                              const ManichinoOverlayPlacement& live,
                                                              QPointF focalMove, QSizeF cardBody,
                                                              double gestureScale, double gestureRotation) {
  const double w = cardBody.width();
  const double h = cardBody.height();
  // A size that is not a number would put NaN into the placement and from there into the
  // session, which then cannot be saved.
  if (!std::isfinite(w) || !std::isfinite(h) || w <= 0 || h <= 0) return std::nullopt;
  if (!std::isfinite(focalMove.x()) || !std::isfinite(focalMove.y()) || !std::isfinite(gestureScale) ||
      !std::isfinite(gestureRotation))
    return std::nullopt;
  ManichinoOverlayPlacement next;
  next.center = QPointF(std::clamp(live.center.x() + focalMove.x() / w, -0.5, 1.5),
                        std::clamp(live.center.y() + focalMove.y() / h, -0.5, 1.5));
  next.scale = std::clamp(start.scale * gestureScale, 0.05, 3.0);
  next.rotation = start.rotation + gestureRotation;
  return next;
}

std::optional<QString> manichinoMeshGlbToOpen(const std::optional<QString>& usdzPath,
                                              const std::function<bool(const QString&)>& exists) {
  if (!usdzPath) return std::nullopt;
  const std::optional<QString> parte = FileDellaMaglia::glbParteAccanto(usdzPath);
  if (!parte) return std::nullopt;
  if (exists(*parte)) return parte;
  return FileDellaMaglia::glbAccanto(*usdzPath);
}

}  // namespace orv::ui
