#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_genera_chrome.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "orv_canvas_ui/src/features/design/ai/listino_ai.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_componi.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_settings_ai_apply.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_style_vision.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_preferences.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/genera/style_editor_page.h"
#include "orv_canvas_ui/src/features/design/workspace/genera/styles_sheet.h"
#include "orv_canvas_ui/src/features/design/workspace/genera/unified_genera_side_panel.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/theme/orv_colors.h"
#include "orv_canvas_ui/src/widgets/popups/show_canvas_dialog.h"
#include "platform/src/async.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

struct GeneraChromeRecord {
  std::shared_ptr<TextEditController> prompt = std::make_shared<TextEditController>();
};

QString t(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

// The quality and proportions block: it builds its chips again after every choice.
class QualitaProporzioni : public QWidget {
 public:
  QualitaProporzioni(DesignScreenState* state, AliveToken alive, QWidget* parent)
      : QWidget(parent), state_(state), alive_(std::move(alive)) {
    setObjectName(QStringLiteral("genera-qualita-proporzioni"));
    new QVBoxLayout(this);
    layout()->setContentsMargins(0, 0, 0, 0);
    rebuild();
  }

  void rebuild() {
    while (QLayoutItem* item = layout()->takeAt(0)) {
      if (QWidget* w = item->widget()) w->deleteLater();
      delete item;
    }
    if (!alive_.isAlive()) return;
    ProviderContainer* container = state_->_container();
    if (!container || container->isDisposed()) return;
    const EditorImageGenState gen = container->notifier(editorImageGenProvider)->state();
    layout()->addWidget(new QLabel(t("genera_pannello.qualita"), this));
    auto* tiers = new QWidget(this);
    auto* row = new QHBoxLayout(tiers);
    row->setContentsMargins(0, 0, 0, 0);
    for (const ImageGenTier tier : {ImageGenTier::draft, ImageGenTier::finalDrawing}) {
      const bool draft = tier == ImageGenTier::draft;
      QPushButton* chip = generaChip(t(draft ? "design.gen_tier_draft" : "design.gen_tier_final"),
                                     QStringLiteral("genera-qualita-") + imageGenTierName(tier),
                                     gen.imageGen.tier == tier, tiers);
      connect(chip, &QPushButton::clicked, this, [this, tier] {
        if (!alive_.isAlive()) return;
        const auto notifier = state_->_container()->notifier(editorImageGenProvider);
        EditorImageGenState next = notifier->state();
        next.imageGen.tier = tier;
        notifier->setState(next);
        rebuild();
      });
      row->addWidget(chip);
    }
    layout()->addWidget(tiers);
    QStringList sizes;
    for (const QString& size : gen.toolSettings.sizesFor(gen.imageGen.model)) {
      if (nomeProporzione(size)) sizes.push_back(size);
    }
    if (gen.imageGen.tier != ImageGenTier::finalDrawing || sizes.size() < 2) return;
    const QString shown = sizes.contains(gen.imageGen.size) ? gen.imageGen.size : sizes.front();
    layout()->addWidget(new QLabel(t("genera_pannello.proporzioni"), this));
    auto* shapes = new QWidget(this);
    auto* shapeRow = new QHBoxLayout(shapes);
    shapeRow->setContentsMargins(0, 0, 0, 0);
    for (const QString& size : sizes) {
      QPushButton* chip = generaChip(*nomeProporzione(size), QStringLiteral("genera-proporzione-") + size,
                                     size == shown, shapes);
      connect(chip, &QPushButton::clicked, this, [this, size] {
        if (!alive_.isAlive()) return;
        DesignScreenPreferences(*state_)._setImageGenSize(size);
        rebuild();
      });
      shapeRow->addWidget(chip);
    }
    layout()->addWidget(shapes);
  }

 private:
  DesignScreenState* state_;
  AliveToken alive_;
};

// Keeps the panel's watches for as long as the panel lives.
class GeneraPanelWatches : public QObject {
 public:
  using QObject::QObject;
  std::vector<ProviderSubscription> watches;
  std::vector<ListenerSubscription> listeners;
};

}  // namespace

std::optional<QString> nomeProporzione(const QString& size) {
  const QStringList parts = size.split(QLatin1Char('x'));
  if (parts.size() != 2) return std::nullopt;
  bool okWidth = false, okHeight = false;
  const int width = parts[0].toInt(&okWidth);
  const int height = parts[1].toInt(&okHeight);
  if (!okWidth || !okHeight) return std::nullopt;
  if (width == height) return t("genera_pannello.quadrato");
  return t(width < height ? "genera_pannello.verticale" : "genera_pannello.orizzontale");
}

std::shared_ptr<TextEditController> DesignScreenGeneraChrome::_generaPrompt() const {
  return editorSideRecord<GeneraChromeRecord>(s_)->prompt;
}

QString DesignScreenGeneraChrome::_shownStyle() const {
  ProviderContainer* container = s_._container();
  if (!container || container->isDisposed()) return QStringLiteral("fineline");
  const QString selected = container->notifier(designSelectedStyleProvider)->state();
  const QStringList& styles = container->notifier(editorImageGenProvider)->state().toolSettings.styles;
  if (styles.contains(selected) || mainGeneraStyles().contains(selected) || styles.isEmpty()) return selected;
  return styles.front();
}

QWidget* DesignScreenGeneraChrome::_generaQualitaEProporzioni(QWidget* parent) {
  return new QualitaProporzioni(&s_, s_._aliveToken(), parent);
}

QWidget* DesignScreenGeneraChrome::_buildUnifiedGeneraChromePanel(QWidget* parent) {
  ProviderContainer* container = s_._container();
  if (!container || container->isDisposed()) return nullptr;
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  const std::shared_ptr<DesignScreenBridge> bridge = container->read(designScreenBridgeProvider);
  const std::shared_ptr<TextEditController> prompt = _generaPrompt();
  auto inputs = [state, alive, container, bridge, prompt]() {
    GeneraPanelInputs in;
    in.prompt = prompt;
    in.notifiersOwner = bridge;
    in.risultati = &bridge->generaRisultati;
    in.opzioni = &bridge->generaOpzioni;
    in.generateLabel = conCosto(
        t("design.generate"),
        container->isDisposed() ? std::nullopt : container->notifier(listinoAiProvider)->state().listino,
        VoceAi::genera);
    if (!alive.isAlive() || container->isDisposed()) return in;
    const EditorImageGenState gen = container->notifier(editorImageGenProvider)->state();
    in.api = container->read(canvasApiProvider);
    in.models = gen.toolSettings.models;
    in.selectedModel = in.models.contains(gen.imageGen.model) || in.models.isEmpty() ? gen.imageGen.model
                                                                                     : in.models.front();
    in.styles = gen.toolSettings.styles;
    in.selectedStyle = DesignScreenGeneraChrome(*state)._shownStyle();
    in.onModel = [state, alive](const QString& model) {
      if (alive.isAlive()) DesignScreenPreferences(*state)._setImageGenModel(model);
    };
    in.onStyle = [container, alive](const QString& id) {
      if (alive.isAlive() && !container->isDisposed())
        container->notifier(designSelectedStyleProvider)->setState(id);
    };
    in.onOpenStyles = [state, alive] {
      if (alive.isAlive()) DesignScreenGeneraChrome(*state)._openWorkspaceStylesSheet();
    };
    in.onGenerate = [state, alive, prompt] {
      if (!alive.isAlive()) return;
      DesignScreenSettingsAiApply(*state)._applyCanvasAiGenerate(
          prompt->text().trimmed(), DesignScreenGeneraChrome(*state)._shownStyle());
    };
    in.onResult = [state, alive](const QString& url) {
      if (!alive.isAlive()) return;
      startUnawaited(u"ZR Design: ",
                     DesignScreenSettingsAiApply(*state)._addAiResultLayer(url, t("design.generate"), true));
    };
    in.qualitaEProporzioni = [state, alive](QWidget* parent) -> QWidget* {
      if (!alive.isAlive()) return new QWidget(parent);
      return DesignScreenGeneraChrome(*state)._generaQualitaEProporzioni(parent);
    };
    return in;
  };
  auto* panel = new UnifiedGeneraSidePanel(inputs, false, parent);
  auto* watches = new GeneraPanelWatches(panel);
  const auto refresh = [panel](const auto&) { panel->refresh(); };
  watches->watches.push_back(container->watch(designSelectedStyleProvider, refresh));
  watches->watches.push_back(container->watch(editorImageGenProvider, refresh));
  watches->watches.push_back(container->watch(listinoAiProvider, refresh));
  return panel;
}

void DesignScreenGeneraChrome::_registerGeneraChrome(DesignScreenBridge& bridge) {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  bridge.buildGeneraChromePanel = [state, alive](QWidget* parent) -> QWidget* {
    return alive.isAlive() ? DesignScreenGeneraChrome(*state)._buildUnifiedGeneraChromePanel(parent)
                           : nullptr;
  };
}

QWidget* DesignScreenGeneraChrome::_buildSheetStyleEditor(const QString& style, std::function<void()> back,
                                                          std::function<void()> refresh, QWidget* parent) {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  const std::shared_ptr<StyleVisionRecord> record = StyleVisionRecord::of(s_);
  StyleEditorInputs in;
  in.style = style;
  in.paths = DesignScreenStyleVision(s_)._styleVisionPaths(style);
  in.accuracy = DesignScreenStyleVision(s_)._styleAccuracy(style);
  in.generating = record->generatingPrompt;
  in.prompt = record->stylePrompt;
  in.onBack = back;
  // Each action reaches the editor only while it is there; the sheet follows the record.
  const auto run = [state, alive](auto action) {
    return [state, alive, action] {
      if (alive.isAlive()) action(DesignScreenStyleVision(*state));
    };
  };
  in.onImport = run([style](DesignScreenStyleVision v) {
    startUnawaited(u"ZR Design: ", v._importPortfolioReferencesForStyle(style));
  });
  in.onAdd = run(
      [style](DesignScreenStyleVision v) { startUnawaited(u"ZR Design: ", v._addStyleVisionImage(style)); });
  in.onGenerate = run([style](DesignScreenStyleVision v) {
    startUnawaited(u"ZR Design: ", v._generateStylePromptFromVision(style));
  });
  in.onRemove = [state, alive, style](int index) {
    if (alive.isAlive()) DesignScreenStyleVision(*state)._removeStyleVisionImage(style, index);
  };
  in.onSave = [state, alive, style, back](const QString& prompt) {
    if (!alive.isAlive()) return;
    DesignScreenPreferences(*state)._saveStylePrompt(style, prompt);
    DesignScreenLayout(*state)._snack(t("design.style_saved"), 3, true);
    back();
  };
  (void)refresh;
  return new StyleEditorPage(std::move(in), parent);
}

void DesignScreenGeneraChrome::_openWorkspaceStylesSheet() {
  ProviderContainer* container = s_._container();
  if (!container || container->isDisposed() || !s_._screenWidget) return;
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  const std::shared_ptr<StyleVisionRecord> record = StyleVisionRecord::of(s_);
  StylesSheetInputs in;
  in.rows = [state, alive, container] {
    std::vector<StylesSheetRow> rows;
    if (!alive.isAlive() || container->isDisposed()) return rows;
    const EditorImageGenState gen = container->notifier(editorImageGenProvider)->state();
    const QString selected = container->notifier(designSelectedStyleProvider)->state();
    for (const QString& id : gen.toolSettings.styles) {
      const auto prompt = gen.stylePrompts.find(id);
      rows.push_back({id, id == selected, prompt != gen.stylePrompts.end() && !prompt->second.isEmpty(),
                      DesignScreenStyleVision(*state)._styleAccuracy(id)});
    }
    return rows;
  };
  in.onSelect = [alive, container](const QString& id) {
    if (alive.isAlive() && !container->isDisposed())
      container->notifier(designSelectedStyleProvider)->setState(id);
  };
  in.onEdit = [alive, container, record](const QString& id) {
    if (!alive.isAlive() || container->isDisposed()) return;
    const EditorImageGenState gen = container->notifier(editorImageGenProvider)->state();
    const auto prompt = gen.stylePrompts.find(id);
    record->stylePrompt->setText(prompt == gen.stylePrompts.end() ? QString() : prompt->second);
  };
  in.buildEditor = [state, alive](const QString& id, std::function<void()> back,
                                  std::function<void()> refresh, QWidget* parent) -> QWidget* {
    if (!alive.isAlive()) return nullptr;
    return DesignScreenGeneraChrome(*state)._buildSheetStyleEditor(id, std::move(back), std::move(refresh),
                                                                   parent);
  };
  const auto build = [&](CanvasDialogClose<bool>) -> QWidget* {
    auto* sheet = new StylesSheet(std::move(in));
    const QPointer<StylesSheet> shown(sheet);
    auto* watches = new GeneraPanelWatches(sheet);
    // A rebuild of the editor rebuilds the sheet, the page of the style being edited too.
    watches->listeners.emplace_back(record->revision, [shown] {
      if (shown) shown->refresh();
    });
    const auto refresh = [shown](const auto&) {
      if (shown) shown->refresh();
    };
    watches->watches.push_back(container->watch(editorImageGenProvider, refresh));
    return sheet;
  };
  startUnawaited(u"ZR Design: ",
                 showCanvasSheet<bool>(s_._screenWidget, build, OrvColors::orvCard(s_._screenWidget), 16));
}

}  // namespace orv::ui
