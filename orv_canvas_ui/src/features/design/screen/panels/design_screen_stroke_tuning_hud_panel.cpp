// The tuning HUD's pieces over the canvas: its toggle, the panel with everything its
// controls change, and the styles tab's body.

#include <qcoro/qcorotask.h>

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_stroke_tuning_hud.h"
#include "orv_canvas_ui/src/features/design/screen/screen_repaint_ticks.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/design_tip_calibration_overlay.h"
#include "orv_canvas_ui/src/features/design/widgets/design_stroke_tuning_hud.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/async.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

constexpr int kToggleSize = 40;

EditorImageGenState imageGenOf(DesignScreenState& s) {
  ProviderContainer* container = s._container();
  return container && !container->isDisposed() ? container->notifier(editorImageGenProvider)->state()
                                               : EditorImageGenState{};
}

// The selected style when the list holds it, else the list's first.
QString selectedStyleOf(DesignScreenState& s, const QStringList& styles) {
  ProviderContainer* container = s._container();
  const QString chosen = container && !container->isDisposed()
                             ? container->notifier(designSelectedStyleProvider)->state()
                             : QString();
  if (styles.contains(chosen) || styles.isEmpty()) return chosen;
  return styles.front();
}

}  // namespace

QWidget* DesignScreenStrokeTuningHud::_buildStrokeTuningHudToggle(QWidget* parent) {
  if (!_strokeTuningHudAvailable()) return nullptr;
  const bool on = CanvasStateAccessors(s_)._strokeTuningHudEnabled();
  auto* button = new QPushButton(QStringLiteral("\u2699"), parent);
  button->setObjectName(QStringLiteral("stroke-tuning-toggle"));
  button->setProperty("on", on);
  button->setFixedSize(kToggleSize, kToggleSize);
  button->setStyleSheet(
      on ? QStringLiteral("QPushButton{background:rgba(86,200,232,0.18);border:1px solid #56C8E8;"
                          "border-radius:10px;color:#56C8E8;font-size:18px;}")
         : QStringLiteral("QPushButton{background:#1A1A26;border:1px solid #3A3A5A;border-radius:10px;"
                          "color:#888899;font-size:18px;}"));
  DesignScreenState* state = &s_;
  QObject::connect(button, &QPushButton::clicked, button, [state, alive = s_._aliveToken()] {
    if (!alive.isAlive()) return;
    DesignScreenStrokeTuningHud(*state)._strokeTuningHudSetEnabled(
        !CanvasStateAccessors(*state)._strokeTuningHudEnabled());
  });
  return button;
}

DesignStrokeTuningHudParams DesignScreenStrokeTuningHud::_legacyTuningHudParams(
    std::function<void(const QString&)> notice) {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  // Every control finds the editor again and does nothing once it has gone.
  const auto bind = [state, alive](auto step) {
    return [state, alive, step](auto... args) {
      if (alive.isAlive()) step(*state, args...);
    };
  };
  const CanvasStateAccessors a(s_);
  DesignStrokeTuningHudParams p;
  p.tab = a._strokeTuningHudTab();
  p.onTab = bind([](DesignScreenState& s, StrokeTuningHudTab tab) {
    CanvasStateAccessors(s)._strokeTuningHudTab(tab);
    bumpOverlay(s);
  });
  p.pressure = s_._hudPressure;
  p.speedPxS = s_._hudSpeed;
  p.tilt = s_._hudTilt;
  p.machineAdvancedSimulation = s_._advancedSimulation;
  p.penMachine = *a._penNeedleMachineSettings();
  p.simMachine = s_._machineSettings ? *s_._machineSettings : TattooMachineSettings{};
  // One live tuning serves both tabs; only the spacing limit is kept per tab.
  p.penLiveTuning = s_._needleLiveTuning;
  p.simLiveTuning = s_._needleLiveTuning;
  p.onClose = bind([](DesignScreenState& s) {
    s._techniqueLegacyHud = false;
    bumpOverlay(s);
  });
  p.onAdvancedSimulation = bind([notice](DesignScreenState& s, bool on) {
    startUnawaited(u"ZR Design: ",
                   DesignScreenStrokeTuningHud(s)._hudSetMachineAdvancedSimulation(on, notice));
  });
  p.onNeedle = bind([](DesignScreenState& s, TattooNeedlePreset preset) {
    startUnawaited(u"ZR Design: ", DesignScreenStrokeTuningHud(s)._hudApplyNeedle(preset));
  });
  p.patchSim = bind([](DesignScreenState& s, const DesignStrokeTuningHudParams::SimPatch& patch) {
    DesignScreenStrokeTuningHud(s)._hudPatchSimSettings(patch);
  });
  p.patchLive = bind([](DesignScreenState& s, const DesignStrokeTuningHudParams::LivePatch& patch,
                        bool touch) { DesignScreenStrokeTuningHud(s)._hudPatchLiveTuning(patch, touch); });
  p.onSubmit = bind([notice](DesignScreenState& s) {
    [](DesignScreenState& s, std::function<void(const QString&)> notice) -> QCoro::Task<void> {
      const AliveToken alive = s._aliveToken();
      const QString message = co_await DesignScreenStrokeTuningHud(s)._submitStrokeTuningPackage();
      if (alive.isAlive() && notice) notice(message);
    }(s, notice);
  });
  if (p.tab == StrokeTuningHudTab::styles) p.stylesPanel = _buildStylesDebugHudPanel();
  return p;
}

DesignStrokeTuningHud* DesignScreenStrokeTuningHud::_buildLegacyTuningHud(
    QWidget* parent, std::function<void(const QString&)> notice) {
  auto* hud = new DesignStrokeTuningHud(_legacyTuningHudParams(std::move(notice)), parent->height(), parent);
  hud->move(8, 8);
  return hud;
}

// Reference images per style and the editing style come with the style analysis; until
// then every style has no image and none is being edited.
Json DesignScreenStrokeTuningHud::_buildStylesDebugSnapshot() const {
  const EditorImageGenState gen = imageGenOf(s_);
  const QStringList& styles = gen.toolSettings.styles;
  Json prompts = Json::object();
  for (const auto& [style, prompt] : gen.stylePrompts) prompts[style.toStdString()] = prompt.toStdString();
  Json counts = Json::object();
  Json accuracy = Json::object();
  for (const QString& style : styles) {
    counts[style.toStdString()] = 0;
    accuracy[style.toStdString()] = 0.0;
  }
  return Json{{"selectedStyle", selectedStyleOf(s_, styles).toStdString()},
              {"editingStyle", ""},
              {"prompts", std::move(prompts)},
              {"visionCounts", std::move(counts)},
              {"visionPathsSample", Json::object()},
              {"accuracyByStyle", std::move(accuracy)},
              {"catalogStyles", Json::array({"fineline", "microrealism", "blackwork", "geometric",
                                             "ornamental", "abstract", "lettering"})}};
}

QWidget* DesignScreenStrokeTuningHud::_buildStylesDebugHudPanel() {
  const EditorImageGenState gen = imageGenOf(s_);
  const QStringList& styles = gen.toolSettings.styles;
  const QString style = selectedStyleOf(s_, styles);
  const S& strings = *S::current();

  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("tuning-styles"));
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  auto* title = new QLabel(QStringLiteral("DEBUG STILI"), panel);
  title->setStyleSheet(QStringLiteral("color:#B388FF;font-weight:bold;"));
  column->addWidget(title);
  auto* caption = new QLabel(strings.t(QStringLiteral("design.style_debug_selected")), panel);
  caption->setStyleSheet(QStringLiteral("color:#888899;"));
  column->addWidget(caption);
  auto* choice = new QComboBox(panel);
  choice->setObjectName(QStringLiteral("tuning-style-choice"));
  choice->addItems(styles);
  choice->setCurrentText(style);
  DesignScreenState* state = &s_;
  QObject::connect(choice, &QComboBox::textActivated, choice,
                   [state, alive = s_._aliveToken()](const QString& picked) {
                     if (!alive.isAlive()) return;
                     if (ProviderContainer* c = state->_container(); c && !c->isDisposed())
                       c->notifier(designSelectedStyleProvider)->setState(picked);
                     bumpOverlay(*state);
                   });
  column->addWidget(choice);
  // Reference images per style come with the style analysis; until then every style has none.
  auto* vision =
      new QLabel(strings.t(QStringLiteral("design.style_vision_label")) + QStringLiteral(": 0 · 0%"), panel);
  vision->setObjectName(QStringLiteral("tuning-style-vision"));
  vision->setStyleSheet(QStringLiteral("color:white;"));
  column->addWidget(vision);
  auto* import = new QPushButton(strings.t(QStringLiteral("design.style_vision_import_portfolio")), panel);
  import->setObjectName(QStringLiteral("tuning-style-import"));
  import->setEnabled(false);
  column->addWidget(import);
  auto* promptCaption = new QLabel(strings.t(QStringLiteral("design.style_prompt_label")), panel);
  promptCaption->setStyleSheet(QStringLiteral("color:#888899;"));
  column->addWidget(promptCaption);
  auto* prompt = new QPlainTextEdit(panel);
  prompt->setObjectName(QStringLiteral("tuning-style-prompt"));
  prompt->setReadOnly(true);
  prompt->setMaximumHeight(120);
  const auto stored = gen.stylePrompts.find(style);
  const QString promptText = stored != gen.stylePrompts.end() ? stored->second : QString();
  prompt->setPlainText(promptText.trimmed().isEmpty() ? QStringLiteral("—") : promptText);
  column->addWidget(prompt);
  auto* generate = new QPushButton(strings.t(QStringLiteral("design.generate_prompt")), panel);
  generate->setObjectName(QStringLiteral("tuning-style-generate"));
  generate->setEnabled(false);
  column->addWidget(generate);
  return panel;
}

DesignTipCalibrationOverlay* DesignScreenStrokeTuningHud::_buildTipCalibrationOverlay(QWidget* parent) const {
  // The tip offsets the package reports stay 0: nothing calibrates them.
  return new DesignTipCalibrationOverlay(false, parent);
}

}  // namespace orv::ui
