#include "orv_canvas_ui/src/features/design/widgets/design_stroke_tuning_hud.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStringList>

namespace orv::ui {
namespace {

using Tuning = NeedleStrokeLiveTuning;

// A panel whose every callback is written down: patches are kept to be applied by the test.
struct Hud {
  QStringList calls;
  std::vector<std::pair<DesignStrokeTuningHudParams::LivePatch, bool>> livePatches;
  std::vector<DesignStrokeTuningHudParams::SimPatch> simPatches;
  std::unique_ptr<DesignStrokeTuningHud> panel;

  explicit Hud(StrokeTuningHudTab tab, std::function<void(DesignStrokeTuningHudParams&)> adjust = {}) {
    panel = std::make_unique<DesignStrokeTuningHud>(params(tab, adjust), 1000);
  }
  DesignStrokeTuningHudParams params(StrokeTuningHudTab tab,
                                     const std::function<void(DesignStrokeTuningHudParams&)>& adjust) {
    DesignStrokeTuningHudParams p;
    p.tab = tab;
    p.onTab = [this](StrokeTuningHudTab t) { calls << QStringLiteral("tab ") + strokeTuningHudTabName(t); };
    p.penMachine = TattooMachineSettings::forPenNeedle(0xFF000000, TattooNeedlePreset::rl5);
    p.simMachine.voltage = 7.5;
    p.simMachine.needle = TattooNeedlePreset::rl9;
    p.onClose = [this] { calls << QStringLiteral("close"); };
    p.onAdvancedSimulation = [this](bool on) { calls << QStringLiteral("advanced %1").arg(on); };
    p.onNeedle = [this](TattooNeedlePreset n) { calls << QStringLiteral("needle ") + presetName(n); };
    p.patchSim = [this](const DesignStrokeTuningHudParams::SimPatch& f) { simPatches.push_back(f); };
    p.patchLive = [this](const DesignStrokeTuningHudParams::LivePatch& f, bool touch) {
      livePatches.emplace_back(f, touch);
    };
    p.onSubmit = [this] { calls << QStringLiteral("submit"); };
    p.stylesPanel = new QLabel(QStringLiteral("styles body"));
    if (adjust) adjust(p);
    return p;
  }
  QString text(const QString& name) const {
    const auto* label = panel->findChild<QLabel*>(name);
    return label ? label->text() : QString();
  }
  QWidget* row(const QString& name) const { return panel->findChild<QWidget*>(name); }
  QSlider* slider(const QString& name) const { return row(name)->findChild<QSlider*>(); }
  QString rowValue(const QString& name) const {
    return row(name)->findChild<QLabel*>(QStringLiteral("value"))->text();
  }
};

TEST(DesignStrokeTuningHud, TheStylesTabHoldsOnlyTheStylesBodyAndItsOwnSubmit) {
  Hud hud(StrokeTuningHudTab::styles);
  EXPECT_FALSE(hud.panel->findChild<QWidget*>(QStringLiteral("tuning-status")));
  EXPECT_FALSE(hud.panel->findChild<QPushButton*>(QStringLiteral("tuning-needle-rl7")));
  EXPECT_FALSE(hud.row(QStringLiteral("tuning-live-hzScale")));
  EXPECT_FALSE(hud.row(QStringLiteral("tuning-blowout")));
  auto* submit = hud.panel->findChild<QPushButton*>(QStringLiteral("tuning-submit"));
  ASSERT_TRUE(submit);
  EXPECT_TRUE(submit->text().endsWith(QStringLiteral("INVIA stili + preset al dev")));
  EXPECT_EQ(hud.panel->_accent(), QColor(0xB3, 0x88, 0xFF));
  bool body = false;
  for (const QLabel* label : hud.panel->findChildren<QLabel*>())
    body |= label->text() == QStringLiteral("styles body");
  EXPECT_TRUE(body);
  submit->click();
  EXPECT_EQ(hud.calls, QStringList{QStringLiteral("submit")});
}

TEST(DesignStrokeTuningHud, TheStatusLineShowsTheTabsFrequencyAndTheLiveFigures) {
  struct Case {
    StrokeTuningHudTab tab;
    double speed, tilt;
    QString first, vel, tiltText, fluid;
  } const cases[] = {
      {StrokeTuningHudTab::pen, 450, 0.5, QStringLiteral("Penna  ·  Hz 166"), QStringLiteral("450 px/s"),
       QStringLiteral("45°"), QStringLiteral("50%")},
      {StrokeTuningHudTab::simulation, 1800, 1, QStringLiteral("Simulazione  ·  Hz 120"),
       QStringLiteral("1800 px/s"), QStringLiteral("90°"), QStringLiteral("100%")},
  };
  for (const Case& c : cases) {
    Hud hud(c.tab, [&](DesignStrokeTuningHudParams& p) {
      p.speedPxS = c.speed;
      p.tilt = c.tilt;
      p.pressure = 0.456;
    });
    EXPECT_EQ(hud.text(QStringLiteral("tuning-status-first")), c.first);
    EXPECT_EQ(hud.text(QStringLiteral("tuning-chip-Press")), QStringLiteral("0.46"));
    EXPECT_EQ(hud.text(QStringLiteral("tuning-chip-Vel")), c.vel);
    EXPECT_EQ(hud.text(QStringLiteral("tuning-chip-Tilt")), c.tiltText);
    EXPECT_EQ(hud.text(QStringLiteral("tuning-chip-Fluid")), c.fluid);
  }
  // The frequency follows the tuning's scale.
  Hud doubled(StrokeTuningHudTab::simulation,
              [](DesignStrokeTuningHudParams& p) { p.simLiveTuning.hzScale = 2; });
  EXPECT_EQ(doubled.text(QStringLiteral("tuning-status-first")), QStringLiteral("Simulazione  ·  Hz 240"));
}

TEST(DesignStrokeTuningHud, EachSliderMovementPatchesExactlyItsField) {
  struct Case {
    const char* row;
    StrokeTuningHudTab tab;
    int position;  // of 1000 over the row's range
    double Tuning::*field;
    double value;
    bool touch;
  } const cases[] = {
      {"tuning-live-pressureOpacityBlend", StrokeTuningHudTab::pen, 250, &Tuning::pressureOpacityBlend, 0.25,
       false},
      {"tuning-live-skinBleed", StrokeTuningHudTab::pen, 1000, &Tuning::skinBleed, 1, false},
      {"tuning-live-edgeAccumFade", StrokeTuningHudTab::simulation, 0, &Tuning::edgeAccumFade, 0, false},
      {"tuning-live-hzScale", StrokeTuningHudTab::pen, 500, &Tuning::hzScale, 1.375, false},
      {"tuning-live-spacingScale", StrokeTuningHudTab::pen, 0, &Tuning::spacingScale, 0.25, false},
      {"tuning-live-spacingMaxPxPen", StrokeTuningHudTab::pen, 500, &Tuning::spacingMaxPxPen, 26, false},
      {"tuning-live-spacingMaxPxSim", StrokeTuningHudTab::simulation, 500, &Tuning::spacingMaxPxSim, 34,
       false},
      {"tuning-live-stampWidthScale", StrokeTuningHudTab::pen, 1000, &Tuning::stampWidthScale, 2.5, true},
      {"tuning-live-radiusScale", StrokeTuningHudTab::simulation, 0, &Tuning::radiusScale, 0.15, true},
      {"tuning-live-pressureRadiusBlend", StrokeTuningHudTab::simulation, 1000, &Tuning::pressureRadiusBlend,
       1.5, false},
  };
  for (const Case& c : cases) {
    Hud hud(c.tab);
    QSlider* slider = hud.slider(QString::fromLatin1(c.row));
    ASSERT_TRUE(slider) << c.row;
    // Away first, so the case's position is a change whatever the thumb showed.
    slider->setValue(c.position == 0 ? 1 : 0);
    slider->setValue(c.position);
    ASSERT_FALSE(hud.livePatches.empty()) << c.row;
    Tuning patched;
    Tuning expected;
    hud.livePatches.back().first(patched);
    expected.*c.field = c.value;
    EXPECT_NEAR(patched.*c.field, c.value, 1e-9) << c.row;
    patched.*c.field = expected.*c.field;
    EXPECT_EQ(patched, expected) << c.row << ": no other field changes";
    EXPECT_EQ(hud.livePatches.back().second, c.touch) << c.row;
  }
  // Each tab has its own spacing limit; the pressure-size row is the simulation's alone.
  Hud pen(StrokeTuningHudTab::pen);
  EXPECT_FALSE(pen.row(QStringLiteral("tuning-live-spacingMaxPxSim")));
  EXPECT_FALSE(pen.row(QStringLiteral("tuning-live-pressureRadiusBlend")));
  EXPECT_FALSE(pen.row(QStringLiteral("tuning-blowout")));
}

TEST(DesignStrokeTuningHud, TheSpeedFadeIsOnOnlyAboveOneHundredth) {
  // The row's range is 0..2, 0.002 a step.
  for (const auto& [position, enabled] :
       std::vector<std::pair<int, bool>>{{5, false}, {6, true}, {0, false}}) {
    Hud hud(StrokeTuningHudTab::pen);
    QSlider* slider = hud.slider(QStringLiteral("tuning-live-speedFadeStrength"));
    slider->setValue(position == 0 ? 1 : 0);
    slider->setValue(position);
    Tuning patched;
    patched.speedFadeEnabled = !enabled;
    hud.livePatches.back().first(patched);
    EXPECT_NEAR(patched.speedFadeStrength, position * 0.002, 1e-12) << position;
    EXPECT_EQ(patched.speedFadeEnabled, enabled) << position;
  }
}

TEST(DesignStrokeTuningHud, AValueOutsideItsRangeShowsAsItIsWithTheThumbAtTheEnd) {
  Hud hud(StrokeTuningHudTab::simulation,
          [](DesignStrokeTuningHudParams& p) { p.simLiveTuning.spacingMaxPxSim = 70; });
  EXPECT_EQ(hud.rowValue(QStringLiteral("tuning-live-spacingMaxPxSim")), QStringLiteral("70.0"));
  EXPECT_EQ(hud.slider(QStringLiteral("tuning-live-spacingMaxPxSim"))->value(), 1000);
  EXPECT_TRUE(hud.livePatches.empty()) << "showing a value changes nothing";
}

TEST(DesignStrokeTuningHud, TheSimulationCardSetsSkinAndDiameterAndSwitchesTheAdvancedSimulation) {
  Hud hud(StrokeTuningHudTab::simulation,
          [](DesignStrokeTuningHudParams& p) { p.simMachine.skinResistance = 0.3; });
  EXPECT_EQ(hud.rowValue(QStringLiteral("tuning-blowout")), QStringLiteral("0.70"));
  EXPECT_EQ(hud.rowValue(QStringLiteral("tuning-needle-diameter")), QStringLiteral("0.35 mm"));
  QSlider* blowout = hud.slider(QStringLiteral("tuning-blowout"));
  for (const auto& [position, skin] : std::vector<std::pair<int, double>>{{1000, 0}, {0, 1}}) {
    blowout->setValue(position);
    TattooMachineSettings m;
    hud.simPatches.back()(m);
    EXPECT_DOUBLE_EQ(m.skinResistance, skin) << position;
  }
  hud.slider(QStringLiteral("tuning-needle-diameter"))->setValue(0);
  TattooMachineSettings m;
  hud.simPatches.back()(m);
  EXPECT_DOUBLE_EQ(m.needleDiameterMm, 0.16);
  EXPECT_EQ(m.skinResistance, TattooMachineSettings{}.skinResistance);

  hud.panel->findChild<QCheckBox*>(QStringLiteral("tuning-advanced-simulation"))->click();
  EXPECT_EQ(hud.calls, QStringList{QStringLiteral("advanced 1")});
}

TEST(DesignStrokeTuningHud, NeedleChipsTabsAndCloseCallBack) {
  Hud hud(StrokeTuningHudTab::simulation);
  // The chip of the tab's machine is the selected one.
  for (const char* name : {"rl3", "rl5", "rl7", "rl9", "rl11", "rl14"}) {
    auto* chip = hud.panel->findChild<QPushButton*>(QStringLiteral("tuning-needle-") + QLatin1String(name));
    ASSERT_TRUE(chip) << name;
    EXPECT_EQ(chip->property("selected").toBool(), QLatin1String(name) == QLatin1String("rl9")) << name;
  }
  EXPECT_EQ(hud.panel->findChild<QPushButton*>(QStringLiteral("tuning-needle-rl9"))->text(),
            QStringLiteral("RL 9"));
  hud.panel->findChild<QPushButton*>(QStringLiteral("tuning-needle-rl9"))->click();
  hud.panel->findChild<QPushButton*>(QStringLiteral("tuning-needle-rl14"))->click();
  hud.panel->findChild<QPushButton*>(QStringLiteral("tuning-tab-simulation"))->click();
  hud.panel->findChild<QPushButton*>(QStringLiteral("tuning-tab-styles"))->click();
  hud.panel->findChild<QAbstractButton*>(QStringLiteral("tuning-close"))->click();
  EXPECT_EQ(hud.calls, (QStringList{QStringLiteral("needle rl9"), QStringLiteral("needle rl14"),
                                    QStringLiteral("tab simulation"), QStringLiteral("tab styles"),
                                    QStringLiteral("close")}));

  Hud pen(StrokeTuningHudTab::pen);
  EXPECT_TRUE(
      pen.panel->findChild<QPushButton*>(QStringLiteral("tuning-needle-rl5"))->property("selected").toBool());
  EXPECT_TRUE(
      pen.panel->findChild<QPushButton*>(QStringLiteral("tuning-tab-pen"))->property("current").toBool());
  EXPECT_FALSE(pen.panel->findChild<QCheckBox*>(QStringLiteral("tuning-advanced-simulation")));
}

TEST(DesignStrokeTuningHud, PresentingNewValuesKeepsTheSameSliders) {
  Hud hud(StrokeTuningHudTab::pen);
  QSlider* slider = hud.slider(QStringLiteral("tuning-live-skinBleed"));
  hud.panel->present(hud.params(StrokeTuningHudTab::pen, [](DesignStrokeTuningHudParams& p) {
    p.penLiveTuning.skinBleed = 0.5;
    p.penMachine.needle = TattooNeedlePreset::rl11;
    p.speedPxS = 90;
  }));
  EXPECT_EQ(hud.slider(QStringLiteral("tuning-live-skinBleed")), slider);
  EXPECT_EQ(slider->value(), 500);
  EXPECT_EQ(hud.rowValue(QStringLiteral("tuning-live-skinBleed")), QStringLiteral("0.50"));
  EXPECT_TRUE(hud.panel->findChild<QPushButton*>(QStringLiteral("tuning-needle-rl11"))
                  ->property("selected")
                  .toBool());
  EXPECT_FALSE(
      hud.panel->findChild<QPushButton*>(QStringLiteral("tuning-needle-rl5"))->property("selected").toBool());
  EXPECT_EQ(hud.text(QStringLiteral("tuning-chip-Fluid")), QStringLiteral("10%"));
  EXPECT_TRUE(hud.livePatches.empty()) << "showing values patches nothing";
}

}  // namespace
}  // namespace orv::ui
