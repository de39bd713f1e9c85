#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_brush_catalog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>

#include "orv_canvas_ui/src/features/design/brushes/pennelli_di_fabbrica.h"
#include "orv_canvas_ui/src/features/design/brushes/pennelli_importati_salvati.h"
#include "orv_canvas_ui/src/features/design/brushes/user_brush_prefs.h"
#include "orv_canvas_ui/src/features/design/gpu/finestra_gpu.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_canvas_brush_bridge.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_astuccio.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_brush_popup.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_preferences.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_brushes.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_section_parts.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "platform/src/async.h"
#include "platform/src/preferences_provider.h"
#include "platform/src/provider_container.h"

namespace orv::ui {
namespace {

using P = DesignBrushPreset;

struct PresetTile {
  DesignBrushPreset preset;
  const char* labelKey;
  const char* icon;
};

constexpr std::array<PresetTile, 4> kBrushes{{{P::airbrush, "design.brush_airbrush", "◌"},
                                              {P::inker, "design.brush_inker", "✒"},
                                              {P::wetBrush, "design.brush_wet", "≋"},
                                              {P::watercolor, "design.brush_watercolor", "◐"}}};
constexpr std::array<PresetTile, 4> kPencils{{{P::technicalLine, "design.brush_technical", "⟋"},
                                              {P::pencil6B, "design.brush_pencil_6b", "✏"},
                                              {P::charcoal, "design.brush_charcoal", "✍"},
                                              {P::dryInk, "design.brush_dryink", "✎"}}};
constexpr std::array<PresetTile, 6> kStyles{{{P::lavaggio, "design.brush_lavaggio", "▤"},
                                             {P::pennarello, "design.brush_pennarello", "▭"},
                                             {P::pennarelloPelle, "design.brush_pennarello_pelle", "✚"},
                                             {P::pennino, "design.brush_pennino", "¶"},
                                             {P::sumi, "design.brush_sumi", "≈"},
                                             {P::motivo, "design.brush_motivo", "▦"}}};
constexpr std::array<PresetTile, 2> kEngineStyles{
    {{P::secchiello, "design.brush_secchiello", "▣"}, {P::sfumino, "design.brush_sfumino", "◌"}}};
constexpr std::array<PresetTile, 4> kDots{{{P::puntini, "design.brush_puntini", "∴"},
                                           {P::frusta, "design.brush_frusta", "⋰"},
                                           {P::schizzi, "design.brush_schizzi", "✶"},
                                           {P::graffio, "design.brush_graffio", "⁄"}}};
constexpr std::array<NeedleFamily, 5> kFamilies{NeedleFamily::rl, NeedleFamily::rs, NeedleFamily::rm,
                                                NeedleFamily::mg, NeedleFamily::fl};
constexpr std::array<double, 5> kDiameters{0.16, 0.20, 0.25, 0.30, 0.35};

QString catalogText(const QString& key) {
  return S::current()->t(key);
}

QString familyName(NeedleFamily family) {
  static const std::array<const char*, 5> kNames{"rl", "rs", "rm", "mg", "fl"};
  return QString::fromLatin1(kNames[static_cast<std::size_t>(familyIndex(family))]);
}

// The pen takes the needle; the popup follows once the switch has finished.
QCoro::Task<void> applyNeedleThenRebuild(DesignScreenState& s, TattooNeedlePreset preset,
                                         std::optional<double> diameterMm) {
  const AliveToken alive = s._aliveToken();
  co_await DesignScreenSettingsBrushes(s)._applyPenNeedle(preset, diameterMm);
  if (alive.isAlive()) DesignScreenBrushPopup(s)._rebuildBrushPopup();
}

}  // namespace

std::vector<DesignBrushSection> DesignScreenBrushCatalog::_brushCatalogSections(bool simulation) {
  const ToolState& tool = CanvasStateAccessors(s_)._toolState();
  const bool penTip = tool.brushId.startsWith(QLatin1String("pen.tip."));
  const TattooNeedlePreset penNeedle = s_._penNeedlePreset;
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  std::vector<DesignBrushSection> sections;

  DesignBrushSection needles{catalogText(QStringLiteral("design.brush_cat_needles")), {}};
  for (const NeedleFamily f : kFamilies) {
    const bool selected = penTip && f == family(penNeedle);
    const int shown = selected ? needleCount(penNeedle) : needleTileCount(f, simulation);
    const std::vector<int> counts = availableCounts(f);
    if (counts.empty()) continue;
    DesignBrushTileData tile;
    tile.id = penBrushId(presetForCount(f, counts.front()));
    tile.label = needleTileLabel(shown, f, S::current()->lang(), s_._penNeedleDiameterMm);
    tile.description = catalogText(QStringLiteral("design.needle_family_name_") + familyName(f));
    tile.icon = QStringLiteral("∷");
    tile.selected = selected;
    tile.hasSettings = true;
    tile.group = AstuccioGruppo::aghi;
    tile.onTap = [state, alive, preset = presetForCount(f, shown)] {
      if (alive.isAlive())
        startUnawaited(u"ZR Design: ", applyNeedleThenRebuild(*state, preset, std::nullopt));
    };
    needles.tiles.push_back(std::move(tile));
  }
  sections.push_back(std::move(needles));
  if (simulation) return sections;

  const BrushRegistry& registry = BrushRegistry::instance();
  const auto presetSection = [&](const char* titleKey, auto const&... groups) {
    DesignBrushSection section{catalogText(QString::fromLatin1(titleKey)), {}};
    const auto add = [&](const PresetTile& row) {
      DesignBrushTileData tile;
      tile.id = MetalCanvasBrushBridge::brushIdForPreset(row.preset);
      tile.label = catalogText(QString::fromLatin1(row.labelKey));
      if (const std::optional<QString> key = astuccioDescrizioneChiave(row.preset))
        tile.description = catalogText(*key);
      tile.icon = QString::fromUtf8(row.icon);
      tile.group = astuccioGruppoDelPreset(row.preset);
      tile.selected = !penTip && tool.brushId == tile.id;
      tile.hasSettings = registry.byId(tile.id) != nullptr;
      tile.onTap = [state, alive, preset = row.preset] {
        if (!alive.isAlive()) return;
        DesignScreenBrushPopup popup(*state);
        popup._activateClassicBrush(preset);
        popup._rebuildBrushPopup();
      };
      section.tiles.push_back(std::move(tile));
    };
    (std::for_each(groups.begin(), groups.end(), add), ...);
    return section;
  };
  sections.push_back(presetSection("design.brush_cat_brushes", kBrushes));
  sections.push_back(presetSection("design.brush_cat_pencils", kPencils));
  if (finestraGpuDisponibile()) {
    sections.push_back(presetSection("design.brush_cat_styles", kStyles, kEngineStyles));
  } else {
    sections.push_back(presetSection("design.brush_cat_styles", kStyles));
  }
  sections.push_back(presetSection("design.brush_cat_dots", kDots));

  DesignBrushSection imported{catalogText(QStringLiteral("design.brush_cat_imported")), {}};
  for (const StampBrushPtr& brush : registry.all()) {
    if (!ePennelloImportato(brush->id) || ePennelloMio(brush->id)) continue;
    DesignBrushTileData tile;
    tile.id = brush->id;
    tile.label = brush->name;
    tile.icon = QStringLiteral("⤓");
    tile.selected = tool.brushId == brush->id;
    tile.hasSettings = true;
    tile.group = AstuccioGruppo::miei;
    tile.onTap = [state, alive, id = brush->id] {
      if (!alive.isAlive()) return;
      DesignScreenBrushPopup popup(*state);
      popup._activateImportedBrush(id);
      popup._rebuildBrushPopup();
    };
    imported.tiles.push_back(std::move(tile));
  }
  if (!imported.tiles.empty()) sections.push_back(std::move(imported));

  std::vector<DesignBrushTileData> own = DesignScreenAstuccio(s_)._schedeDeiPennelliMiei();
  if (!own.empty())
    sections.push_back({catalogText(QStringLiteral("design.astuccio_gruppo_miei")), std::move(own)});
  return sections;
}

QWidget* DesignScreenBrushCatalog::_brushChip(bool lightCard, const QString& label,
                                              std::function<void()> onTap, bool selected) {
  return new DesignBrushChip(lightCard, label, std::move(onTap), selected);
}

QWidget* DesignScreenBrushCatalog::_brushSectionLabel(const QString& label, bool lightCard) {
  if (lightCard) return new SettingsSectionLabel(label);
  auto* text = new QLabel(label);
  QFont font = text->font();
  font.setPointSizeF(8);
  font.setBold(true);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
  text->setFont(font);
  return text;
}

QWidget* DesignScreenBrushCatalog::_buildSimNeedleSizeControls() {
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("brush-sim-needle-size"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 8, 0, 0);
  column->setSpacing(6);
  column->addWidget(_brushSectionLabel(catalogText(QStringLiteral("design.needle_count_label")), true));
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  const TattooNeedlePreset current = s_._penNeedlePreset;
  auto* counts = new QHBoxLayout;
  counts->setSpacing(6);
  for (const int count : availableCounts(family(current))) {
    counts->addWidget(_brushChip(
        true, QString::number(count),
        [state, alive, preset = presetForCount(family(current), count)] {
          if (alive.isAlive())
            startUnawaited(u"ZR Design: ", applyNeedleThenRebuild(*state, preset, std::nullopt));
        },
        count == needleCount(current)));
  }
  column->addLayout(counts);
  auto* diameters = new QHBoxLayout;
  diameters->setSpacing(6);
  for (const double mm : kDiameters) {
    diameters->addWidget(_brushChip(
        true, QString::number(mm, 'f', 2),
        [state, alive, mm] {
          if (alive.isAlive())
            startUnawaited(u"ZR Design: ", applyNeedleThenRebuild(*state, state->_penNeedlePreset, mm));
        },
        std::abs(mm - s_._penNeedleDiameterMm) < 0.01));
  }
  column->addLayout(diameters);
  return box;
}

QWidget* DesignScreenBrushCatalog::_buildPenLineCorrection() {
  auto* box = new QWidget;
  box->setObjectName(QStringLiteral("brush-pen-line-correction"));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 8, 0, 0);
  column->setSpacing(4);
  column->addWidget(_brushSectionLabel(catalogText(QStringLiteral("design.pen_line_correction")), true));
  auto* row = new QHBoxLayout;
  auto* slider = new QSlider(Qt::Horizontal);
  slider->setObjectName(QStringLiteral("brush-line-correction-slider"));
  slider->setRange(0, 950);
  slider->setValue(static_cast<int>(std::round(_lineCorrectionSlider() * 1000)));
  auto* value = new QLabel(lineCorrectionPercent(_lineCorrectionSlider()));
  value->setObjectName(QStringLiteral("brush-line-correction-value"));
  value->setFixedWidth(36);
  value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->addWidget(slider, 1);
  row->addWidget(value);
  column->addLayout(row);
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  // The percentage follows in place: building the popup again would end the slider's drag.
  QObject::connect(slider, &QSlider::valueChanged, value, [state, alive, value](int v) {
    if (!alive.isAlive()) return;
    DesignScreenBrushCatalog catalog(*state);
    catalog._lineCorrectionSlider(v / 1000.0);
    DesignScreenPreferences(*state)._savePenGeometryPrefs();
    if (ProviderContainer* container = state->_container(); container && !container->isDisposed())
      UserBrushPrefs::scheduleSaveFromRegistry(container->read(preferencesProvider));
    value->setText(lineCorrectionPercent(catalog._lineCorrectionSlider()));
  });
  return box;
}

double DesignScreenBrushCatalog::_lineCorrectionSlider() const {
  CanvasStateAccessors a(s_);
  return a._activeMachineSimulation() ? s_._machineLineCorrection : a._penStabilization();
}

void DesignScreenBrushCatalog::_lineCorrectionSlider(double value) {
  const double v = std::clamp(std::isfinite(value) ? value : 0.0, 0.0, 0.95);
  CanvasStateAccessors a(s_);
  if (a._activeMachineSimulation()) {
    s_._machineLineCorrection = v;
  } else {
    a._penStabilization(v);
  }
}

}  // namespace orv::ui
