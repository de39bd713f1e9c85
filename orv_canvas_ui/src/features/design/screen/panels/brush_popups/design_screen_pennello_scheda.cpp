#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_pennello_scheda.h"

#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/brushes/pennelli_di_fabbrica.h"
#include "orv_canvas_ui/src/features/design/brushes/pennelli_miei.h"
#include "orv_canvas_ui/src/features/design/gpu/draw_tool_uses_metal_ink.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_canvas_brush_bridge.h"
#include "orv_canvas_ui/src/features/design/gpu/regolazioni_sul_motore.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_canvas_area.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_astuccio.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_brush_popup.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_sidebar_sliders.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_preferences.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_secchiello_intelligente.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/pennello_base.h"
#include "orv_canvas_ui/src/features/design/workspace/layer_panel/nome_livello.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/brushes/impostazioni_base_pennello.h"

namespace orv::ui {
namespace {

// Pixels per centimetre of a sheet whose width is unknown.
constexpr double kPxPerCmSenzaFoglio = 40;

}  // namespace

QString millimetriDelCursore(double mm, bool english) {
  return scriviMm(english ? QStringLiteral("en") : QStringLiteral("it"), mm) + QStringLiteral(" mm");
}

std::optional<double> DesignScreenPennelloScheda::_pxPerMmDelFoglio() const {
  const double width = DesignScreenCanvasArea(s_)._activeSheetContentSize().width();
  if (!std::isfinite(width) || width <= 0) return std::nullopt;
  const double cm = DesignScreenFloatingSheets(s_)._activeDocWidthMm() / 10;
  const double perCm = std::isfinite(cm) && cm > 0 ? width / cm : kPxPerCmSenzaFoglio;
  const double perMm = perCm / 10;
  if (!std::isfinite(perMm) || perMm <= 0) return std::nullopt;
  return perMm;
}

std::optional<QString> DesignScreenPennelloScheda::_mmDelCursore() const {
  const std::optional<double> perMm = _pxPerMmDelFoglio();
  const double width = CanvasStateAccessors(s_)._penWidth();
  if (!perMm || !std::isfinite(width)) return std::nullopt;
  const std::shared_ptr<const S> strings = S::current();
  return scriviMm(strings ? strings->lang() : QString(), std::max(0.0, width) / *perMm) +
         QStringLiteral(" mm");
}

BollaMisura::Valori DesignScreenPennelloScheda::_bollaDelCursore() const {
  const CanvasStateAccessors a(s_);
  const double width = a._penWidth();
  const DesignScreenFloatingSheets sheets(s_);
  BollaMisura::Valori bubble;
  bubble.mm = width / _pxPerMmDelFoglio().value_or(1);
  bubble.diametro = width * s_._viewport().scale();
  bubble.colore = QColor::fromRgba(a._toolState().penColor);
  bubble.foglio = nomeDelFoglio(sheets._activeDocWidthMm(), sheets._activeDocHeightMm());
  return bubble;
}

PennelloScheda::Input DesignScreenPennelloScheda::_inputDellaScheda(const QString& brushId) {
  CanvasStateAccessors a(s_);
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  PennelloScheda::Input in;
  in.brushId = brushId;
  if (const StampBrushPtr brush = BrushRegistry::instance().byId(brushId)) in.brush = *brush;
  in.penColor = QColor::fromRgba(a._toolState().penColor);
  in.penWidth = a._penWidth();
  in.pxPerMm = _pxPerMmDelFoglio();
  in.penOpacity = a._penOpacity();
  in.onPenWidth = [state, alive](double width) {
    if (!alive.isAlive() || !std::isfinite(width)) return;
    CanvasStateAccessors pen(*state);
    pen._penWidth(std::clamp(width, 0.5, 200.0));
    if (pen._metalCanvasOverlayVisible() && drawToolUsesMetalInk(pen._tool()))
      DesignScreenMetalPointer(*state)._pushMetalLiveRadius();
    DesignScreenPreferences(*state)._savePenGeometryPrefs();
    DesignScreenBrushPopup(*state)._rebuildBrushPopup();
  };
  in.onOpacity = [state, alive](double opacity) {
    if (!alive.isAlive() || !std::isfinite(opacity)) return;
    DesignScreenSidebarSliders(*state).setPenOpacity(std::clamp(opacity, 0.0, 1.0));
    DesignScreenBrushPopup(*state)._rebuildBrushPopup();
  };
  in.onBrushChanged = [state, alive](const StampBrush& brush) {
    if (alive.isAlive()) DesignScreenBrushPopup(*state)._onBrushSettingChanged(brush);
  };
  in.onBack = [state, alive] {
    if (alive.isAlive()) DesignScreenBrushPopup(*state)._closeBrushSettings();
  };
  in.onDone = [state, alive] {
    if (alive.isAlive()) DesignScreenBrushPopup(*state)._hideBrushPopup();
  };
  in.onReset = [state, alive, brushId] {
    if (!alive.isAlive()) return;
    const StampBrushPtr factory = PennelliDiFabbrica::di(brushId);
    ImpostazioniBasePennello::instance().ripristina(brushId);
    DesignScreenBrushPopup popup(*state);
    if (factory)
      popup._onBrushSettingChanged(*factory);
    else
      popup._rebuildBrushPopup();
  };
  if (puoDuplicare(brushId))
    in.onDuplicate = [state, alive, brushId] {
      if (alive.isAlive()) DesignScreenPennelloScheda(*state)._duplicaDallaScheda(brushId);
    };
  in.showSize = !brushId.startsWith(QLatin1String("pen.tip."));
  in.taraturaFissa =
      MetalCanvasBrushBridge::hasTunedGpuPreset(pennelloDiOrigine(brushId)) && !regolazioniColTratto(brushId);
  in.spaziaturaAgisce = spaziaturaAgisce(brushId);
  return in;
}

QWidget* DesignScreenPennelloScheda::_schedaPennello(const QString& brushId) {
  auto* padding = new QWidget;
  padding->setObjectName(QStringLiteral("scheda-") + brushId);
  auto* layout = new QVBoxLayout(padding);
  layout->setContentsMargins(12, 4, 12, 12);
  layout->addWidget(new PennelloScheda(_inputDellaScheda(brushId), padding));
  return padding;
}

void DesignScreenPennelloScheda::_duplicaDallaScheda(const QString& brushId) {
  if (!s_._tenantPrefs) return;
  QString label = DesignScreenAstuccio(s_)._brushCatalogLabel(brushId).value_or(QString());
  if (label.isEmpty())
    if (const StampBrushPtr brush = BrushRegistry::instance().byId(brushId)) label = brush->name;
  const std::optional<QString> copy = PennelliMiei::duplica(
      *s_._tenantPrefs, brushId,
      S::current()->t(QStringLiteral("design.astuccio_copia_di"), {{QStringLiteral("nome"), label}}));
  if (!copy) return;
  DesignScreenAstuccio astuccio(s_);
  astuccio._attivaPennelloMio(*copy);
  astuccio._dopoCambioMiei();
  DesignScreenBrushPopup(s_)._openBrushSettings(*copy);
}

PannelloSecchiello::Props DesignScreenPennelloScheda::_propsDelSecchiello() {
  const CanvasStateAccessors a(s_);
  const DesignLayerListPtr layers = a._docLayers();
  const int count = layers ? static_cast<int>(layers->length()) : 0;
  const int active = std::clamp(a._docActiveLayerIdx(), 0, std::max(0, count - 1));
  const QString activeId = count > 0 ? (*layers)[static_cast<std::size_t>(active)]->id : QString();
  PannelloSecchiello::Props props;
  for (int i = count - 1; i >= 0; --i) {
    if (i == active) continue;
    const DesignLayerPtr& layer = (*layers)[static_cast<std::size_t>(i)];
    props.livelli.push_back({layer->id, nomeLivelloMostrato(layer->name)});
  }
  const QString guide = DesignScreenSecchielloIntelligente(s_)._livelloLineeSecchiello();
  if (!guide.isEmpty() && guide != activeId) props.guida = guide;
  props.chiudiBuchi = s_._statoSecchiello.chiudiBuchi;
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  props.onGuida = [state, alive](std::optional<QString> id) {
    if (!alive.isAlive()) return;
    state->_statoSecchiello.livelloLineeId = std::move(id);
    DesignScreenBrushPopup(*state)._rebuildBrushPopup();
    DesignScreenBridgeSelectionSync(*state)._syncUnifiedSelectionBridge();
  };
  props.onChiudiBuchi = [state, alive](bool close) {
    if (!alive.isAlive()) return;
    state->_statoSecchiello.chiudiBuchi = close;
    DesignScreenBrushPopup(*state)._rebuildBrushPopup();
  };
  return props;
}

QWidget* DesignScreenPennelloScheda::_pannelloSecchiello() {
  return PannelloSecchiello::build(_propsDelSecchiello());
}

}  // namespace orv::ui
