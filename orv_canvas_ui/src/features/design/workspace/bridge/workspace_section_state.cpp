#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"

#include "orv_canvas_ui/src/host/canvas_host_config.h"

namespace orv::ui {

QPointF WorkspaceSectionNotifier::zoneOrigin(WorkspaceMegaSection section) {
  const QPointF base(3200, 3200);
  switch (section) {
    case WorkspaceMegaSection::editor:
      return base;
    case WorkspaceMegaSection::stencil:
      return base + QPointF(-2800, 0);
    case WorkspaceMegaSection::genera:
      return base + QPointF(2800, 0);
    case WorkspaceMegaSection::testo:
      return base + QPointF(0, -2800);
    case WorkspaceMegaSection::simulazione:
      return base + QPointF(0, 2800);
    case WorkspaceMegaSection::scuola:
      return base + QPointF(-5600, -2800);
    case WorkspaceMegaSection::portfolio:
      return base + QPointF(5600, 0);
    case WorkspaceMegaSection::manichino:
      return base + QPointF(-2800, -2800);
    case WorkspaceMegaSection::fotoInstagram:
      return base + QPointF(5600, 2800);
    case WorkspaceMegaSection::stima:
      return base + QPointF(-2800, 2800);
    // The y offset is the double product, not -1540: stored origins depend on it.
    case WorkspaceMegaSection::clientPhotos:
      return base + QPointF(-2800, -2800 * 0.55);
  }
  return base;
}

QPointF WorkspaceSectionNotifier::sceneCenter(WorkspaceMegaSection section, QSizeF size) {
  return zoneOrigin(section) + QPointF(size.width() / 2, size.height() / 2);
}

std::optional<WorkspaceMegaSection> WorkspaceSectionNotifier::zonaAlPunto(
    QPointF point, const std::map<WorkspaceMegaSection, QSizeF>& sizes) {
  const auto it = sizes.find(WorkspaceMegaSection::editor);
  if (it == sizes.end()) return std::nullopt;
  const QPointF origin = zoneOrigin(WorkspaceMegaSection::editor);
  const bool inside = origin.x() <= point.x() && point.x() < origin.x() + it->second.width() &&
                      origin.y() <= point.y() && point.y() < origin.y() + it->second.height();
  if (!inside) return std::nullopt;
  return WorkspaceMegaSection::editor;
}

const NotifierProvider<WorkspaceSectionNotifier> workspaceSectionProvider([](ProviderRef& ref) {
  ref.watch(canvasHostConfigProvider);
  return std::make_shared<WorkspaceSectionNotifier>();
});

}  // namespace orv::ui
