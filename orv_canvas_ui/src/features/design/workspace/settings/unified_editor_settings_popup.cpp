#include "orv_canvas_ui/src/features/design/workspace/settings/unified_editor_settings_popup.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "orv_canvas_ui/src/features/design/widgets/brush_cards/curva_mano_editor.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/matita_impostazioni.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_popup_body.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_popup_shell.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_section_parts.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_slider_row.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_switch_row.h"
#include "orv_canvas_ui/src/features/design/workspace/workspace_gesture_bindings.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/theme/glyph_icon.h"
#include "orv_design_core/src/brushes/impostazioni_base_pennello.h"

namespace orv::ui {
namespace {

QString txt(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

// Long item texts: the box takes its share of the row and elides, instead of widening the
// popup's body past its scroll area, which never scrolls sideways.
void fitToRow(QComboBox* box) {
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  box->setMinimumContentsLength(6);
}

QLabel* hint(const char* key, QWidget* parent) {
  QLabel* label = settings_kit::makeLabel(txt(key), 10.5, QFont::Normal, settings_kit::text(0.45), parent);
  label->setWordWrap(true);
  label->setContentsMargins(14, 0, 14, 6);
  return label;
}

// A 1 px hairline between gesture rows.
QWidget* hairline(QWidget* parent) {
  auto* line = new QWidget(parent);
  line->setFixedHeight(1);
  line->setAutoFillBackground(true);
  QPalette palette = line->palette();
  palette.setColor(QPalette::Window, settings_kit::line(0.3));
  line->setPalette(palette);
  return line;
}

constexpr StylusInputProfile kProfiles[] = {StylusInputProfile::applePencil, StylusInputProfile::samsungSPen,
                                            StylusInputProfile::microsoftSurface,
                                            StylusInputProfile::wacomLike, StylusInputProfile::generic};
constexpr const char* kProfileKeys[] = {"design.stylus_profile_apple", "design.stylus_profile_samsung",
                                        "design.stylus_profile_surface", "design.stylus_profile_wacom",
                                        "design.stylus_profile_generic"};

constexpr WorkspaceGestureTrigger kTriggers[] = {WorkspaceGestureTrigger::twoFingerTap,
                                                 WorkspaceGestureTrigger::threeFingerTap,
                                                 WorkspaceGestureTrigger::threeFingerSwipeDown};

QString _triggerLabel(WorkspaceGestureTrigger trigger) {
  switch (trigger) {
    case WorkspaceGestureTrigger::twoFingerTap:
      return txt("gesture.trigger_two_tap");
    case WorkspaceGestureTrigger::threeFingerTap:
      return txt("gesture.trigger_three_tap");
    case WorkspaceGestureTrigger::threeFingerSwipeDown:
      return txt("gesture.trigger_three_swipe");
  }
  return {};
}

// An icon tile, a bold title over a description, and, for a remappable gesture, the
// drop-down of its trigger.
QWidget* gestureRow(const char* titleKey, const char* descKey, QComboBox* triggers, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(14, 8, 10, 8);
  line->setSpacing(10);
  auto* tile = new QLabel(row);
  tile->setFixedSize(28, 28);
  tile->setStyleSheet(
      QStringLiteral("background: %1; border-radius: 8px;")
          .arg((triggers ? settings_kit::accent(0.12) : settings_kit::text(0.08)).name(QColor::HexArgb)));
  line->addWidget(tile);
  auto* texts = new QVBoxLayout();
  texts->setSpacing(2);
  texts->addWidget(settings_kit::makeLabel(txt(titleKey), 12, QFont::Bold, settings_kit::text(0.9), row));
  QLabel* desc = settings_kit::makeLabel(txt(descKey), 10.5, QFont::Normal, settings_kit::text(0.55), row);
  desc->setWordWrap(true);
  texts->addWidget(desc);
  line->addLayout(texts, 1);
  if (triggers) {
    triggers->setParent(row);
    line->addWidget(triggers);
  }
  return row;
}

// The general pressure curve of the hand: it follows the brush base settings in place, so
// a drag on its plot is never cut short by a rebuild.
class CurvaGeneraleBlock final : public QWidget {
 public:
  CurvaGeneraleBlock(std::function<double()> gain, std::function<void()> straighten, QWidget* parent)
      : QWidget(parent), gain_(std::move(gain)) {
    setObjectName(QStringLiteral("curva-mano-generale"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 8, 14, 4);
    auto* header = new QHBoxLayout();
    header->addWidget(settings_kit::makeLabel(txt("design.curva_mano_generale"), 13, QFont::DemiBold,
                                              settings_kit::text(0.9), this),
                      1);
    straight_ = new QPushButton(txt("design.curva_mano_dritta"), this);
    straight_->setObjectName(QStringLiteral("curva-mano-generale-dritta"));
    straight_->setFlat(true);
    connect(straight_, &QPushButton::clicked, this, [straighten = std::move(straighten)] { straighten(); });
    header->addWidget(straight_);
    column->addLayout(header);
    editor_ = new CurvaManoEditor(
        shown(),
        [](const CurvaMano& curva) { ImpostazioniBasePennello::instance().impostaCurvaGenerale(curva); }, 130,
        this);
    column->addWidget(editor_);
    QLabel* help = hint("design.curva_mano_generale_aiuto", this);
    help->setContentsMargins(0, 4, 0, 0);
    column->addWidget(help);
    listener_ = ImpostazioniBasePennello::instance().addListener([this] { refresh(); });
    refresh();
  }
  ~CurvaGeneraleBlock() override { ImpostazioniBasePennello::instance().removeListener(listener_); }

  void refresh() {
    editor_->setCurva(shown());
    straight_->setVisible(ImpostazioniBasePennello::instance().curvaGenerale() || gain_() != 2.0);
  }

 private:
  static CurvaMano shown() {
    return ImpostazioniBasePennello::instance().curvaGenerale().value_or(CurvaMano{});
  }

  std::function<double()> gain_;
  QPushButton* straight_;
  CurvaManoEditor* editor_;
  ChangeNotifier::ListenerId listener_ = 0;
};

}  // namespace

QString UnifiedEditorSettingsPopup::holdText(double ms) {
  return QString::number(ms / 1000.0, 'f', 2) + QStringLiteral(" s");
}

UnifiedEditorSettingsPopup::UnifiedEditorSettingsPopup(ProviderContainer& container, MatitaPreferenze* matita,
                                                       QWidget* parent)
    : QWidget(parent), container_(container), matita_(matita) {
  setObjectName(QStringLiteral("unified-editor-settings"));
  const std::shared_ptr<DesignScreenBridge> bridge = container_.read(designScreenBridgeProvider);
  if (bridge->syncEditorSettings) bridge->syncEditorSettings();
  es_ = bridge->editorSettings;
  container_.notifier(workspaceGestureBindingsProvider)->load();
  watches_.push_back(container_.watch(workspaceGestureBindingsProvider,
                                      [this](const WorkspaceGestureBindings&) { scheduleRebuild(); }));
  scroll_ = makeSettingsScroll(this);
  rebuild();
}

SettingsPopupShell* UnifiedEditorSettingsPopup::open(QWidget* screen, ProviderContainer& container,
                                                     MatitaPreferenze* matita, std::function<void()> onClose,
                                                     QPointer<QWidget> anchor) {
  auto* body = new UnifiedEditorSettingsPopup(container, matita);
  return new SettingsPopupShell(screen, body,
                                SettingsPopupShellOptions{.title = txt("design.settings_editor_title"),
                                                          .icon = {},
                                                          .onClose = std::move(onClose),
                                                          .maxWidth = 336,
                                                          .heightFraction = 0.76,
                                                          .rightInset = 52,
                                                          .closeOnOutsideTap = true,
                                                          .anchor = std::move(anchor)});
}

// A change may come from the row that a rebuild would replace: the rebuild runs after it
// returns, and waits while a slider is held so the drag goes on.
void UnifiedEditorSettingsPopup::scheduleRebuild() {
  if (rebuildQueued_) return;
  rebuildQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        rebuildQueued_ = false;
        if (QWidget* body = scroll_->widget()) {
          for (QSlider* slider : body->findChildren<QSlider*>()) {
            if (!slider->isSliderDown()) continue;
            connect(
                slider, &QSlider::sliderReleased, this, [this] { scheduleRebuild(); },
                Qt::SingleShotConnection);
            return;
          }
        }
        rebuild();
      },
      Qt::QueuedConnection);
}

void UnifiedEditorSettingsPopup::rebuild() {
  QWidget* body = nullptr;
  QVBoxLayout* column = newSettingsBody(body);
  column->addWidget(buildCoreSection(body));
  column->addWidget(buildGestureSection(body));
  column->addStretch(1);
  replaceSettingsBody(scroll_, body);
}

QWidget* UnifiedEditorSettingsPopup::buildCoreSection(QWidget* parent) {
  const auto [section, column] = newSettingsSection(parent, QStringLiteral("sezione-stilo"));
  column->addWidget(new SettingsSectionLabel(txt("design.tab_stylus"), section));
  column->addWidget(hint("design.stylus_devices_hint", section));

  auto* profileRow = new QWidget(section);
  auto* profileLine = new QHBoxLayout(profileRow);
  profileLine->setContentsMargins(14, 8, 10, 8);
  QLabel* profileLabel = settings_kit::makeLabel(txt("design.stylus_profile_label"), 12.5, QFont::Medium,
                                                 settings_kit::text(0.82), profileRow);
  profileLabel->setWordWrap(true);
  profileLine->addWidget(profileLabel, 2);
  auto* profiles = new QComboBox(profileRow);
  profiles->setObjectName(QStringLiteral("stylus-profile"));
  fitToRow(profiles);
  for (const char* key : kProfileKeys) profiles->addItem(txt(key));
  for (int i = 0; i < 5; ++i)
    if (kProfiles[i] == es_.stylusProfile) profiles->setCurrentIndex(i);
  connect(profiles, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index < 0 || index >= 5) return;
    _set<StylusInputProfile>([](EditorSettingsState& e, StylusInputProfile p) { e.stylusProfile = p; },
                             kProfiles[index], es_.setStylusProfile);
  });
  profileLine->addWidget(profiles, 3);
  column->addWidget(profileRow);
  column->addWidget(new SettingsRowDivider(section));

  const auto toggle = [&](const char* glyph, const char* labelKey, bool value,
                          void (*apply)(EditorSettingsState&, bool),
                          std::function<void(bool)> EditorSettingsState::*setter, const char* name) {
    auto* row = new SettingsSwitchRow(
        glyphIcon(QString::fromUtf8(glyph), 15), txt(labelKey), value,
        [this, apply, setter](bool on) { _set<bool>(apply, on, es_.*setter); }, section);
    row->setObjectName(QString::fromLatin1(name));
    column->addWidget(row);
  };
  toggle(
      "\u270B", "design.palm_rejection", es_.palmRejection,
      [](EditorSettingsState& e, bool on) { e.palmRejection = on; }, &EditorSettingsState::setPalmRejection,
      "palm-rejection");
  column->addWidget(hint("design.palm_rejection_hint", section));
  toggle(
      "\u270E", "design.pencil_only_drawing", es_.pencilOnly,
      [](EditorSettingsState& e, bool on) { e.pencilOnly = on; }, &EditorSettingsState::setPencilOnly,
      "pencil-only");
  column->addWidget(hint("design.pencil_only_drawing_hint", section));
  column->addWidget(buildCurveBlock(section));
  if (matita_) column->addWidget(new MatitaImpostazioni(*matita_, section));

  auto* hold = new SettingsSliderRow(
      glyphIcon(QStringLiteral("\u23F1"), 15), txt("design.quick_shape_hold_ms"), es_.quickShapeHoldMs, 250,
      5000,
      [this](double ms) {
        _set<int>([](EditorSettingsState& e, int v) { e.quickShapeHoldMs = v; }, int(std::lround(ms)),
                  es_.setQuickShapeHoldMs);
      },
      holdText(es_.quickShapeHoldMs), 95, section);
  hold->setObjectName(QStringLiteral("quick-shape-hold"));
  connect(hold->slider(), &QSlider::valueChanged, hold,
          [hold] { hold->setValueText(holdText(hold->shownValue())); });
  column->addWidget(hold);
  auto* strength = new SettingsSliderRow(
      glyphIcon(QStringLiteral("\u25C6"), 15), txt("design.quick_shape_strength"), es_.quickShapeStrength, 0,
      100,
      [this](double v) {
        _set<int>([](EditorSettingsState& e, int s) { e.quickShapeStrength = s; }, int(std::lround(v)),
                  es_.setQuickShapeStrength);
      },
      QString::number(es_.quickShapeStrength), 20, section);
  strength->setObjectName(QStringLiteral("quick-shape-strength"));
  connect(strength->slider(), &QSlider::valueChanged, strength,
          [strength] { strength->setValueText(QString::number(std::lround(strength->shownValue()))); });
  column->addWidget(strength);
  column->addWidget(hint("design.quick_shape_strength_hint", section));
  toggle(
      "\u25A6", "design.canvas_grid", es_.showGrid, [](EditorSettingsState& e, bool on) { e.showGrid = on; },
      &EditorSettingsState::setShowGrid, "canvas-grid");
  return section;
}

QWidget* UnifiedEditorSettingsPopup::buildCurveBlock(QWidget* parent) {
  return new CurvaGeneraleBlock([this] { return es_.stylusPressureGain; },
                                [this] {
                                  ImpostazioniBasePennello::instance().impostaCurvaGenerale(std::nullopt);
                                  _set<double>(
                                      [](EditorSettingsState& e, double g) { e.stylusPressureGain = g; }, 2.0,
                                      es_.setStylusPressureGain);
                                },
                                parent);
}

QWidget* UnifiedEditorSettingsPopup::buildGestureSection(QWidget* parent) {
  const auto [section, column] = newSettingsSection(parent, QStringLiteral("sezione-gesti"));
  column->addWidget(new SettingsThinDivider(section));
  column->addWidget(new SettingsSectionLabel(txt("gesture.section_title"), section));
  auto* pan = new SettingsSwitchRow(
      glyphIcon(QStringLiteral("\U0001F590"), 15), txt("design.canvas_two_finger"), es_.twoFingerPan,
      [this](bool on) {
        _set<bool>([](EditorSettingsState& e, bool v) { e.twoFingerPan = v; }, on, es_.setTwoFingerPan);
      },
      section);
  pan->setObjectName(QStringLiteral("two-finger-pan"));
  column->addWidget(pan);
  column->addWidget(new SettingsRowDivider(section));
  column->addWidget(hint("gesture.remap_hint", section));

  const WorkspaceGestureBindings bindings = container_.read(workspaceGestureBindingsProvider);
  struct Remap {
    WorkspaceGestureAction action;
    const char* title;
    const char* desc;
    const char* name;
  };
  constexpr Remap remaps[] = {
      {WorkspaceGestureAction::undo, "gesture.undo_title", "gesture.undo_desc", "gesture-undo"},
      {WorkspaceGestureAction::redo, "gesture.redo_title", "gesture.redo_desc", "gesture-redo"},
      {WorkspaceGestureAction::quickEdit, "gesture.clip_title", "gesture.clip_desc", "gesture-quick"},
  };
  for (int r = 0; r < 3; ++r) {
    if (r > 0) column->addWidget(hairline(section));
    auto* triggers = new QComboBox();
    triggers->setObjectName(QString::fromLatin1(remaps[r].name));
    fitToRow(triggers);
    for (const WorkspaceGestureTrigger t : kTriggers) triggers->addItem(_triggerLabel(t));
    const WorkspaceGestureTrigger current = bindings.triggerOf(remaps[r].action);
    for (int i = 0; i < 3; ++i)
      if (kTriggers[i] == current) triggers->setCurrentIndex(i);
    const WorkspaceGestureAction action = remaps[r].action;
    ProviderContainer* container = &container_;
    connect(triggers, &QComboBox::currentIndexChanged, this, [container, action](int index) {
      if (index < 0 || index >= 3) return;
      (void)container->notifier(workspaceGestureBindingsProvider)->setTrigger(action, kTriggers[index]);
    });
    column->addWidget(gestureRow(remaps[r].title, remaps[r].desc, triggers, section));
  }
  column->addWidget(new SettingsThinDivider(section));
  column->addWidget(new SettingsSectionLabel(txt("gesture.reference_section"), section));
  constexpr std::pair<const char*, const char*> references[] = {
      {"gesture.four_finger_title", "gesture.four_finger_desc"},
      {"gesture.pinch_title", "gesture.pinch_desc"},
      {"gesture.kb_title", "gesture.kb_desc"},
  };
  for (int r = 0; r < 3; ++r) {
    if (r > 0) column->addWidget(hairline(section));
    column->addWidget(gestureRow(references[r].first, references[r].second, nullptr, section));
  }
  return section;
}

}  // namespace orv::ui
