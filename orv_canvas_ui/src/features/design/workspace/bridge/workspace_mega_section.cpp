#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_mega_section.h"

namespace orv::ui {

std::vector<WorkspaceMegaSection> sidebarNavSectionsExcluding(WorkspaceMegaSection excluded) {
  using S = WorkspaceMegaSection;
  std::vector<WorkspaceMegaSection> sections;
  for (const S section : {S::editor, S::scuola, S::portfolio, S::manichino})
    if (section != excluded) sections.push_back(section);
  return sections;
}

bool sezioneCopreLEditor(WorkspaceMegaSection section) {
  using S = WorkspaceMegaSection;
  return section == S::portfolio || section == S::scuola || section == S::manichino ||
         section == S::fotoInstagram;
}

QString workspaceSectionLabelKey(WorkspaceMegaSection section) {
  switch (section) {
    case WorkspaceMegaSection::editor:
      return QStringLiteral("design.tab_editor");
    case WorkspaceMegaSection::stencil:
      return QStringLiteral("design.tab_stencil");
    case WorkspaceMegaSection::genera:
      return QStringLiteral("design.tab_genera");
    case WorkspaceMegaSection::testo:
      return QStringLiteral("workspace.zone_testo");
    case WorkspaceMegaSection::simulazione:
      return QStringLiteral("workspace.zone_simulazione");
    case WorkspaceMegaSection::scuola:
      return QStringLiteral("workspace.zone_scuola");
    case WorkspaceMegaSection::portfolio:
      return QStringLiteral("workspace.zone_portfolio");
    case WorkspaceMegaSection::manichino:
      return QStringLiteral("workspace.zone_manichino");
    case WorkspaceMegaSection::fotoInstagram:
      return QStringLiteral("workspace.zone_foto_instagram");
    case WorkspaceMegaSection::stima:
      return QStringLiteral("design.tab_stima");
    case WorkspaceMegaSection::clientPhotos:
      return QStringLiteral("workspace.zone_client_photos");
  }
  return {};
}

QString workspaceSectionIcon(WorkspaceMegaSection section) {
  switch (section) {
    case WorkspaceMegaSection::editor:
      return QStringLiteral("\u270E");
    case WorkspaceMegaSection::stencil:
      return QStringLiteral("\u2702");
    case WorkspaceMegaSection::genera:
      return QStringLiteral("\u2726");
    case WorkspaceMegaSection::testo:
      return QStringLiteral("T");
    case WorkspaceMegaSection::simulazione:
      return QStringLiteral("\u26A1");
    case WorkspaceMegaSection::scuola:
      return QStringLiteral("\U0001F393");
    case WorkspaceMegaSection::portfolio:
      return QStringLiteral("\U0001F5BC");
    case WorkspaceMegaSection::manichino:
      return QStringLiteral("\U0001F6B6");
    case WorkspaceMegaSection::fotoInstagram:
      return QStringLiteral("\U0001F4F7");
    case WorkspaceMegaSection::stima:
      return QStringLiteral("\u2211");
    case WorkspaceMegaSection::clientPhotos:
      return QStringLiteral("\U0001F4F8");
  }
  return {};
}

}  // namespace orv::ui
