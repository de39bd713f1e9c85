#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_astuccio.h"

#include "orv_canvas_ui/src/features/design/brushes/pennelli_di_fabbrica.h"
#include "orv_canvas_ui/src/features/design/brushes/pennelli_miei.h"
#include "orv_canvas_ui/src/features/design/brushes/pennelli_nell_archivio.h"
#include "orv_canvas_ui/src/features/design/brushes/user_brush_prefs.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_canvas_brush_bridge.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_brush_catalog.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_brush_popup.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/astuccio_memoria.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "platform/src/preferences_provider.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

void DesignScreenAstuccio::_attivaPennelloMio(const QString& brushId) {
  const QString origin = pennelloDiOrigine(brushId);
  DesignScreenBrushPopup popup(s_);
  for (int i = 0; i < kDesignBrushPresetCount; ++i) {
    const auto preset = static_cast<DesignBrushPreset>(i);
    if (MetalCanvasBrushBridge::brushIdForPreset(preset) != origin) continue;
    popup._activateClassicBrush(preset, brushId);
    return;
  }
  popup._activateImportedBrush(brushId);
}

std::optional<QString> DesignScreenAstuccio::_brushCatalogLabel(const QString& brushId) {
  const TattooNeedlePreset needle = s_._penNeedlePreset;
  if (brushId == penBrushId(needle))
    return needleTileLabel(needleCount(needle), family(needle), S::current()->lang(),
                           s_._penNeedleDiameterMm);
  for (const DesignBrushSection& section : DesignScreenBrushCatalog(s_)._brushCatalogSections(false))
    for (const DesignBrushTileData& tile : section.tiles)
      if (tile.id == brushId) return tile.label;
  return std::nullopt;
}

void DesignScreenAstuccio::_dopoCambioMiei() {
  if (ProviderContainer* container = s_._container(); container && !container->isDisposed())
    UserBrushPrefs::scheduleSaveFromRegistry(container->read(preferencesProvider));
  const QString current = CanvasStateAccessors(s_)._brushId();
  if (!BrushRegistry::instance().byId(current) && ePennelloMio(current))
    _attivaPennelloMio(pennelloDiOrigine(current));
  DesignScreenBrushPopup(s_)._rebuildBrushPopup();
}

QCoro::Task<void> DesignScreenAstuccio::_importaNellAstuccio() {
  DesignScreenState& s = s_;
  ProviderContainer* container = s._container();
  if (!container || container->isDisposed()) co_return;
  const AliveToken alive = s._aliveToken();
  const std::shared_ptr<Preferences> store = container->read(preferencesProvider);
  const std::vector<QString> ids = co_await importBrushArchiveFormat(s._screenWidget, *container);
  if (!alive.isAlive() || ids.empty()) co_return;
  co_await UserBrushPrefs::saveFromRegistry(*store);
  if (!alive.isAlive()) co_return;
  DesignScreenBrushPopup popup(s);
  popup._activateImportedBrush(ids.front());
  AstuccioMemoria::usato(s._tenantPrefs, ids.front());
  popup._rebuildBrushPopup();
  DesignScreenLayout(s)._snack(S::current()->t(QStringLiteral("design.brush_imported_ok"),
                                               {{QStringLiteral("n"), QString::number(ids.size())}}),
                               3, true);
}

std::vector<DesignBrushTileData> DesignScreenAstuccio::_schedeDeiPennelliMiei() {
  std::vector<DesignBrushTileData> tiles;
  const QString current = CanvasStateAccessors(s_)._brushId();
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  for (const PennelloMio& own : PennelliMiei::copie().value()) {
    if (!BrushRegistry::instance().byId(own.id)) continue;
    DesignBrushTileData tile;
    tile.id = own.id;
    tile.label = own.nome;
    tile.icon = QStringLiteral("⧉");
    tile.selected = current == own.id;
    tile.hasSettings = true;
    tile.group = AstuccioGruppo::miei;
    tile.onTap = [state, alive, id = own.id] {
      if (!alive.isAlive()) return;
      DesignScreenAstuccio(*state)._attivaPennelloMio(id);
      DesignScreenBrushPopup(*state)._rebuildBrushPopup();
    };
    tiles.push_back(std::move(tile));
  }
  return tiles;
}

}  // namespace orv::ui
