#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_brushes.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <QImage>
#include <QTest>
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "orv_canvas_ui/src/features/design/brushes/pennelli_di_fabbrica.h"
#include "orv_canvas_ui/src/features/design/brushes/pennelli_importati_salvati.h"
#include "orv_canvas_ui/src/features/design/brushes/pennelli_miei.h"
#include "orv_canvas_ui/src/features/design/brushes/user_brush_prefs.h"
#include "orv_canvas_ui/src/features/design/input/matita_preferenze.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_trace.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_sidebar_sliders.h"
#include "orv_canvas_ui/src/features/design/screen/session/brush_registry_load.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_preferences.h"
#include "orv_canvas_ui/src/storage/impostazioni_base_pennelli_prefs.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_canvas_ui/tests/features/design/brush_registry_restore.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "orv_canvas_ui/tests/features/design/screen/pointer_canvas_test_support.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/brushes/design_brush_factory.h"
#include "orv_design_core/src/brushes/impostazioni_base_pennello.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

// A caller that notes what it saw once its wait ended.
QCoro::Task<void> waitAndNote(DesignScreenState& state, std::vector<bool>& sawReady) {
  co_await DesignScreenSettingsBrushes(state)._initBrushRegistry();
  sawReady.push_back(BrushRegistryLoad::of(state)->ready.value());
}

TEST(DesignScreenSettingsBrushes, EveryCallerWaitsOnTheOneLoadAndALaterCallReturnsAtOnce) {
  FreshBrushFactory fresh;
  AppContainer app;
  DesignScreenState state{DesignScreenServices{.container = &app.container}};
  DesignScreenSettingsBrushes brushes(state);
  std::vector<bool> sawReady;
  QCoro::Task<void> first = waitAndNote(state, sawReady);
  QCoro::Task<void> second = waitAndNote(state, sawReady);
  EXPECT_FALSE(brushes._brushRegistryReady()) << "the tips are still being made";
  EXPECT_TRUE(sawReady.empty()) << "nobody goes on before the load has ended";
  QCoro::waitFor(first);
  QCoro::waitFor(second);
  EXPECT_EQ(sawReady, (std::vector<bool>{true, true}));
  EXPECT_TRUE(state._penUsesMachineSamplerFlag);
  EXPECT_TRUE(BrushRegistry::instance().byId(QStringLiteral("vector.classic")));

  QCoro::Task<void> later = brushes._initBrushRegistry();
  EXPECT_TRUE(later.isReady());
}

TEST(DesignScreenSettingsBrushes, TheEndOfTheLoadGivesTheClassicOrNeedlePenTheNeedleOfThePen) {
  const struct {
    const char* name;
    const char* brush;
    bool hostPrefersNeedle;
    TattooNeedlePreset needle;
    const char* brushAfter;  // none: unchanged, the pen's switches and geometry too
    double stabilisation;
    double minDistancePx;
  } cases[] = {
      {"classic pen", "vector.classic", true, TattooNeedlePreset::rl3, "pen.tip.rl3", 0.42, 1.0},
      {"another needle pen", "pen.tip.rs7", true, TattooNeedlePreset::rl3, "pen.tip.rl3", 0.42, 1.0},
      {"flat single needle", "vector.classic", true, TattooNeedlePreset::fl7, "pen.tip.fl7", 0.3, 0.85},
      {"a stamp brush", "stamp.inker", true, TattooNeedlePreset::rl3, nullptr, 0, 0},
      {"a host without the wish", "vector.classic", false, TattooNeedlePreset::rl3, nullptr, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BrushRegistryRestore restore;
    CanvasHostConfig host;
    host.chrome.preferNeedlePen = c.hostPrefersNeedle;
    AppContainer app(host);
    DesignScreenState state{DesignScreenServices{.container = &app.container}};
    CanvasStateAccessors a(state);
    a._brushId(QString::fromLatin1(c.brush));
    a._penWidth(2.8);
    state._penNeedlePreset = c.needle;
    state._pressureOn = true;
    state._penSpeedOpacity = true;
    state._penMinDistancePx = 1.6;
    QCoro::waitFor(DesignScreenSettingsBrushes(state)._initBrushRegistry());
    ASSERT_TRUE(DesignScreenSettingsBrushes(state)._brushRegistryReady());
    if (!c.brushAfter) {
      EXPECT_EQ(a._brushId(), QString::fromLatin1(c.brush));
      EXPECT_TRUE(state._pressureOn);
      EXPECT_TRUE(state._penSpeedOpacity);
      EXPECT_DOUBLE_EQ(a._penWidth(), 2.8);
      EXPECT_DOUBLE_EQ(state._penMinDistancePx, 1.6);
      continue;
    }
    EXPECT_EQ(a._brushId(), QString::fromLatin1(c.brushAfter));
    const StampBrushPtr pen = BrushRegistry::instance().byId(a._brushId());
    ASSERT_TRUE(pen && pen->tipImage) << "the needle's tip is made by the load";
    EXPECT_FALSE(state._pressureOn);
    EXPECT_FALSE(state._penSpeedOpacity);
    EXPECT_DOUBLE_EQ(a._penWidth(), 3);
    EXPECT_DOUBLE_EQ(a._penStabilization(), c.stabilisation);
    EXPECT_DOUBLE_EQ(state._penMinDistancePx, c.minDistancePx);
    EXPECT_TRUE(a._penUsesMachineSampler());
  }
}

TEST(DesignScreenSettingsBrushes, AnEditorGoneDuringTheLoadIsNeverMarkedReadyNorChanged) {
  FreshBrushFactory fresh;
  AppContainer app;
  DesignScreenState state{DesignScreenServices{.container = &app.container}};
  CanvasStateAccessors(state)._brushId(QStringLiteral("vector.classic"));
  QCoro::Task<void> load = DesignScreenSettingsBrushes(state)._initBrushRegistry();
  ASSERT_FALSE(load.isReady());
  state._killAlive();
  QCoro::waitFor(load);
  EXPECT_FALSE(BrushRegistryLoad::of(state)->ready.value());
  EXPECT_FALSE(state._penUsesMachineSamplerFlag);
  EXPECT_EQ(CanvasStateAccessors(state)._brushId(), QStringLiteral("vector.classic"));
}

TEST(DesignScreenSettingsBrushes, APenPressBeforeTheBrushesAreThereAsksForTheLoadAndGoesOn) {
  for (const DrawTool tool : {DrawTool::pen, DrawTool::pan}) {
    SCOPED_TRACE(static_cast<int>(tool));
    BrushRegistryRestore restore;
    testing::Canvas c;
    c.a._tool(tool);
    c.down(1, {300, 300}, PointerDeviceKind::stylus);
    const std::shared_ptr<BrushRegistryLoad> record = BrushRegistryLoad::of(c.state);
    EXPECT_EQ(record->load.has_value(), tool == DrawTool::pen);
    if (tool != DrawTool::pen) continue;
    EXPECT_TRUE(c.registered(1)) << "the press itself goes on";
    EXPECT_TRUE(QTest::qWaitFor([&] { return record->ready.value(); }));
  }
}

// An editor of a library whose brushes were kept by an earlier run: an own copy of the
// inker with its own saved flow, an imported brush on disk, a general pressure curve.
class RegistryStartTest : public ::testing::Test {
 protected:
  RegistryStartTest() {
    PortfolioNamespace::install({QStringLiteral("dev:prova"), CanvasPrincipalKind::device});
    UserBrushPrefs::_reset();
    PennelliMiei::_azzera();
    PennelliDiFabbrica::_dimentica();
    ImpostazioniBasePennello::instance().installaSalvataggio({});
    ImpostazioniBasePennello::instance().daJson(Json::object());
    DesignScreenSettingsBrushes::_passoDelCaricamento() = [this](const QString& step) {
      steps.push_back(step);
      if (step == failing) throw std::runtime_error("listing failed");
    };
    DesignScreenTrace::_ascolto() = [this](const QString& name, const Json& fields) {
      traces.emplace_back(name, fields);
    };
  }
  ~RegistryStartTest() override {
    DesignScreenSettingsBrushes::_passoDelCaricamento() = {};
    DesignScreenTrace::_ascolto() = {};
    PennelliMiei::_azzera();
    PennelliDiFabbrica::_dimentica();
    ImpostazioniBasePennello::instance().daJson(Json::object());
    UserBrushPrefs::_reset();
    PortfolioNamespace::clear();
  }

  void keepAnEarlierRun() {
    const QByteArray png = testing::pngOf(testing::filled(4, 4, Qt::black));
    PennelliImportatiSalvati::delloStudio(app.dataRoot.path())
        ->salva(QStringLiteral("brush.import.1"), {QStringLiteral("Spray"), png, std::nullopt, std::nullopt});
    ASSERT_TRUE(tenant
                    .setString(QString::fromLatin1(PennelliMiei::kCopieKey),
                               QStringLiteral(R"([{"id":"stamp.inker#mio9","nome":"Mine"}])"))
                    .ok());
    ASSERT_TRUE(tenant
                    .setString(QStringLiteral("orv_canvas_brush_engine_configs_v1"),
                               QStringLiteral(R"([{"id":"stamp.inker#mio9","displayName":"Mine","flow":0.2},)"
                                              R"({"id":"brush.import.1","flow":0.6}])"))
                    .ok());
    ASSERT_TRUE(tenant
                    .setString(QString::fromLatin1(kImpostazioniBasePennelliKey),
                               QStringLiteral(R"({"curvaGenerale":[0.3,0.6,0.6,0.9]})"))
                    .ok());
  }
  void load() {
    state._tenantPrefs = &tenant;
    state._matitaPreferenze = &matita;
    QCoro::waitFor(DesignScreenSettingsBrushes(state)._initBrushRegistry());
  }
  static StampBrushPtr brush(const char* id) {
    return BrushRegistry::instance().byId(QString::fromLatin1(id));
  }

  FreshBrushFactory fresh;
  AppContainer app;
  TenantPrefs tenant{*app.preferences};
  MatitaPreferenze matita{tenant};
  DesignScreenState state{DesignScreenServices{.container = &app.container}};
  QString failing;
  std::vector<QString> steps;
  std::vector<std::pair<QString, Json>> traces;
};

TEST_F(RegistryStartTest, TheNineStepsRunInOrderAndTheKeptBrushesComeBackWithTheirSettings) {
  keepAnEarlierRun();
  load();
  EXPECT_EQ(steps, (std::vector<QString>{"defaults", "machine tip", "pen tip", "ricaricaPennelliImportati",
                                         "PennelliDiFabbrica.ricorda", "PennelliMiei.carica",
                                         "UserBrushPrefs.loadAndApply", "ImpostazioniBasePennello.carica",
                                         "MatitaPreferenze.carica"}));
  ASSERT_FALSE(traces.empty());
  EXPECT_EQ(traces.back().first, QStringLiteral("registry.load_done"));
  EXPECT_EQ(traces.back().second, (Json{{"standalone", true}}));
  EXPECT_TRUE(DesignScreenSettingsBrushes(state)._brushRegistryReady());

  ASSERT_TRUE(brush("stamp.inker#mio9"));
  EXPECT_EQ(brush("stamp.inker#mio9")->name, QStringLiteral("Mine"));
  EXPECT_DOUBLE_EQ(brush("stamp.inker#mio9")->flow, 0.2);
  ASSERT_TRUE(brush("brush.import.1"));
  EXPECT_DOUBLE_EQ(brush("brush.import.1")->flow, 0.6);
  ASSERT_TRUE(ImpostazioniBasePennello::instance().curvaGenerale());
  // The pristine copies were taken before the saved settings reached the brushes.
  EXPECT_DOUBLE_EQ(PennelliDiFabbrica::di(QStringLiteral("brush.import.1"))->flow, 0.25);
}

TEST_F(RegistryStartTest, AFailedListingOfTheKeptImportsLeavesTheLaterStepsToRunAndTheSavedSettingsInPlace) {
  keepAnEarlierRun();
  failing = QStringLiteral("ricaricaPennelliImportati");
  load();
  EXPECT_EQ(steps.size(), 9u);
  EXPECT_TRUE(DesignScreenSettingsBrushes(state)._brushRegistryReady());
  EXPECT_FALSE(brush("brush.import.1"));
  ASSERT_TRUE(brush("stamp.inker#mio9"));
  EXPECT_DOUBLE_EQ(brush("stamp.inker#mio9")->flow, 0.2);
  ASSERT_TRUE(ImpostazioniBasePennello::instance().curvaGenerale());
}

TEST_F(RegistryStartTest, ThePenGeometryTheUserKeptOutlivesTheNeedleDefaultsOfTheLoad) {
  const struct {
    const char* name;
    bool kept;
    double width, stabilisation, minDistancePx;
  } cases[] = {
      {"kept by an earlier run", true, 7.5, 0.6, 2.0},
      {"never kept: the needle's own", false, 3, 0.42, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BrushRegistryRestore restore;
    AppContainer library;
    TenantPrefs prefs{*library.preferences};
    if (c.kept) {
      ASSERT_TRUE(prefs.setDouble(QStringLiteral("orv_canvas_pen_width"), c.width).ok());
      ASSERT_TRUE(prefs.setDouble(QStringLiteral("orv_canvas_pen_stabilization"), c.stabilisation).ok());
      ASSERT_TRUE(prefs.setDouble(QStringLiteral("orv_canvas_pen_min_dist_px"), c.minDistancePx).ok());
    }
    DesignScreenState editor{DesignScreenServices{.container = &library.container}};
    editor._tenantPrefs = &prefs;
    CanvasStateAccessors a(editor);
    // As an editor starts: the starting pen, its saved preferences, then the brushes.
    a._brushId(QStringLiteral("vector.classic"));
    a._penWidth(2.8);
    editor._penNeedlePreset = TattooNeedlePreset::rl3;
    DesignScreenPreferences(editor)._loadDesignLocalPrefs();
    QCoro::waitFor(DesignScreenSettingsBrushes(editor)._initBrushRegistry());
    EXPECT_EQ(a._brushId(), QStringLiteral("pen.tip.rl3"));
    EXPECT_DOUBLE_EQ(a._penWidth(), c.width);
    EXPECT_DOUBLE_EQ(a._penStabilization(), c.stabilisation);
    EXPECT_DOUBLE_EQ(editor._penMinDistancePx, c.minDistancePx);
    EXPECT_DOUBLE_EQ(DesignScreenSidebarSliders(editor)._penNeedleSidebarValue(), (c.width - 0.8) / 11.2)
        << "the pen's size slider shows the width";
  }
}

TEST(DesignScreenSettingsBrushes, ANeedleGivesThePenItsBrushGeometryAndAWidthByItsCount) {
  EXPECT_DOUBLE_EQ(DesignScreenSettingsBrushes::_larghezzaPennaPerAghi(TattooNeedlePreset::rl3), 0.8);
  for (const TattooNeedlePreset preset : allNeedlePresets()) {
    if (needleCount(preset) < penSliderMaxCount(family(preset))) continue;
    EXPECT_DOUBLE_EQ(DesignScreenSettingsBrushes::_larghezzaPennaPerAghi(preset), 12.0)
        << presetName(preset).toStdString();
  }

  BrushRegistryRestore restore;
  AppContainer app;
  std::vector<std::pair<QString, Json>> traces;
  DesignScreenTrace::_ascolto() = [&traces](const QString& name, const Json& fields) {
    traces.emplace_back(name, fields);
  };
  DesignScreenState state{DesignScreenServices{.container = &app.container}};
  CanvasStateAccessors a(state);
  a._brushId(QStringLiteral("stamp.inker"));
  state._pressureOn = true;
  QCoro::waitFor(DesignScreenSettingsBrushes(state)._applyPenNeedle(TattooNeedlePreset::fl7, 0.3));
  DesignScreenTrace::_ascolto() = {};
  EXPECT_EQ(a._brushId(), QStringLiteral("pen.tip.fl7"));
  EXPECT_TRUE(BrushRegistry::instance().byId(QStringLiteral("pen.tip.fl7")));
  EXPECT_EQ(state._penNeedlePreset, TattooNeedlePreset::fl7);
  EXPECT_DOUBLE_EQ(state._penNeedleDiameterMm, 0.3);
  EXPECT_FALSE(state._pressureOn);
  EXPECT_DOUBLE_EQ(a._penStabilization(), 0.3);
  EXPECT_DOUBLE_EQ(state._penMinDistancePx, 0.85);
  EXPECT_DOUBLE_EQ(a._penWidth(),
                   DesignScreenSettingsBrushes::_larghezzaPennaPerAghi(TattooNeedlePreset::fl7));
  const auto change = std::find_if(traces.begin(), traces.end(),
                                   [](const auto& t) { return t.first == QLatin1String("needle.change"); });
  ASSERT_NE(change, traces.end());
  EXPECT_EQ(change->second, (Json{{"needle", "fl7"}, {"brush", "pen.tip.fl7"}}));
}

// The editor's brushes loaded before its first press, so the press starts no load that could
// run on into the next test, and the pen put back on the classic brush the load took it from.
void classicPenWithTheBrushesLoaded(testing::Canvas& c) {
  QCoro::waitFor(DesignScreenSettingsBrushes(c.state)._initBrushRegistry());
  c.a._brushId(QStringLiteral("vector.classic"));
  c.state._penUsesMachineSamplerFlag = false;
}

TEST(DesignScreenSettingsBrushes, ACommittedStrokeInvalidatesItsLayerOneTurnOfTheEventLoopLater) {
  BrushRegistryRestore restore;
  testing::Canvas c;
  classicPenWithTheBrushesLoaded(c);
  std::vector<Json> invalidated;
  DesignScreenTrace::_ascolto() = [&invalidated](const QString& name, const Json& fields) {
    if (name == QLatin1String("raster.invalidate")) invalidated.push_back(fields);
  };
  const Json ofTheLayer{{"layerId", c.layer->id.toStdString()}, {"replayMetal", false}};
  c.drag(1, {300, 300}, {400, 320}, PointerDeviceKind::stylus);
  ASSERT_EQ(c.committed(), 1u);
  const size_t before = invalidated.size();
  c.timers.advance(0);
  ASSERT_EQ(invalidated.size(), before + 1) << "the commit did not wait for it";
  EXPECT_EQ(invalidated.back(), ofTheLayer);

  // With the GPU replay when asked; never on an editor gone meanwhile.
  QCoro::Task<void> replay =
      DesignScreenSettingsBrushes(c.state)._invalidateLayerAfterStrokePrewarm(c.layer->id, {}, true);
  EXPECT_EQ(invalidated.size(), before + 1);
  c.timers.advance(0);
  ASSERT_EQ(invalidated.size(), before + 2);
  EXPECT_EQ(invalidated.back()["replayMetal"], true);
  QCoro::Task<void> late =
      DesignScreenSettingsBrushes(c.state)._invalidateLayerAfterStrokePrewarm(c.layer->id, {});
  c.state._killAlive();
  c.timers.advance(0);
  EXPECT_EQ(invalidated.size(), before + 2);
  DesignScreenTrace::_ascolto() = {};
}

TEST(DesignScreenSettingsBrushes, APenStrokeBegunWithWetMixTakesTheActiveLayersColoursFirst) {
  for (const double wetMix : {0.5, 0.0}) {
    SCOPED_TRACE(wetMix);
    BrushRegistryRestore restore;
    testing::Canvas c;
    classicPenWithTheBrushesLoaded(c);
    c.state._sheetPaintSize = QSizeF(800, 800);
    c.state._penWetMix = wetMix;
    auto under = std::make_shared<DrawStroke>();
    under->width = 8;
    under->points = {StrokePoint(QPointF(100, 100)), StrokePoint(QPointF(200, 100))};
    c.layer->strokes.push_back(under);
    c.down(1, {300, 300}, PointerDeviceKind::stylus);
    EXPECT_EQ(static_cast<bool>(c.state._wetMixSampler), wetMix > 0);
    c.up(1, {300, 300}, PointerDeviceKind::stylus);
  }
}

TEST(DesignScreenSettingsBrushes,
     TheWetMixSamplerGoesWithWetMixAndASheetOfNoWidthCountsFortyPixelsACentimetre) {
  EXPECT_DOUBLE_EQ(DesignScreenSettingsBrushes::_pxPerCmDelFoglio(400, 0), 40);
  EXPECT_DOUBLE_EQ(DesignScreenSettingsBrushes::_pxPerCmDelFoglio(0, 210), 40);
  EXPECT_DOUBLE_EQ(DesignScreenSettingsBrushes::_pxPerCmDelFoglio(420, 210), 20);

  AppContainer app;
  DesignScreenState state{DesignScreenServices{.container = &app.container}};
  QImage pixels(4, 4, QImage::Format_ARGB32_Premultiplied);
  pixels.fill(Qt::red);
  state._wetMixSampler = CanvasWetMixSampler::fromImage(pixels, 1);
  state._penWetMix = 0;
  QCoro::waitFor(DesignScreenSettingsBrushes(state)._refreshWetMixSampler());
  EXPECT_FALSE(state._wetMixSampler);
}

}  // namespace
}  // namespace orv::ui
