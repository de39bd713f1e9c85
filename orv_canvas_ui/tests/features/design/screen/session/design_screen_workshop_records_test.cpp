#include <gtest/gtest.h>

#include <QBuffer>
#include <QRandomGenerator>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_stencil_layers.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_cover.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_mannequin.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_session_persistence.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_stencil.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_sheets.h"
#include "orv_canvas_ui/src/features/mannequin/manichino_session_state.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/editor_stores_test_support.h"
#include "orv_design_core/src/mannequin/mannequin_json.h"
#include "orv_design_core/src/mannequin/mannequin_rig.h"
#include "platform/src/json/json.h"
#include "platform/testing/wait_task.h"
#include "tools/backend_standin/backend_standin.h"

namespace orv::ui {
namespace {

using testing::waitUntil;

QImage solidImage(int w, int h, QRgb colour) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(colour);
  return image;
}

// Noise does not compress: its PNG is well over 2 MiB.
QImage noise() {
  QImage image(900, 900, QImage::Format_ARGB32);
  QRandomGenerator random(7);
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) row[x] = random.generate() | 0xFF000000u;
  }
  return image;
}

std::string pngOf(const QImage& image) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png.toStdString();
}

StencilPlacementRecord placement(const QString& id, const QImage& image,
                                 std::optional<QString> url = std::nullopt) {
  StencilPlacementRecord p;
  p.id = id;
  p.name = QStringLiteral("Stencil ") + id;
  if (!image.isNull()) p.pngBase64 = QString::fromLatin1(QByteArray::fromStdString(pngOf(image)).toBase64());
  p.imageUrl = std::move(url);
  return p;
}

// The workshop as the editor holds it, with these placements and the other values at
// their defaults.
StencilWorkshopRecord workshopOf(std::vector<StencilPlacementRecord> placements) {
  StencilWorkshopRecord w;
  w.placements = std::move(placements);
  return w;
}

// The notice of images a save left out, shown over the editor's screen in short English.
struct LeftOutNotices {
  explicit LeftOutNotices(DesignScreenState& s) {
    S::makeCurrent(std::make_shared<S>(
        QStringLiteral("en"),
        Json{{"design", {{"images_not_saved_too_large", "Lost: {names}"}, {"mannequin_scan_photo", "Scan"}}}},
        std::vector<Json>{}));
    host.setChild(screen);
    host.show();
    s._screenWidget = screen;
  }
  ~LeftOutNotices() { S::makeCurrent(strings); }
  const std::shared_ptr<const S> strings = S::current();
  PortaAvvisi host;
  QWidget* screen = new QWidget;
};

class WorkshopRecordsTest : public ::testing::Test, public testing::EditorStores {
 protected:
  DesignScreenServices services() {
    DesignScreenServices services;
    services.timers = &timers;
    services.container = &container;
    return services;
  }
  std::unique_ptr<DesignScreenState> editor(std::optional<QString> draft = std::nullopt) {
    return draftEditor(services(), kDraft, std::move(draft));
  }
  void save(DesignScreenState& s) { saveNow(s); }
  std::unique_ptr<DesignScreenState> reopened() { return reopenedDraft(services(), kDraft); }
  static Json projectJson(DesignScreenState& s) {
    return Json::parse(DesignScreenSessionPersistence(s)._encodeProjectJson(nullptr).json.toStdString());
  }

  static inline const QString kDraft = QStringLiteral("1765000000000000");
  static constexpr std::int64_t kNowUs = 1'766'000'000'000'000;
  ManualTimerService timers{kNowUs};
  // The host's settings come with the container, as in the application: a load publishes the
  // loaded layers through it.
  ProviderContainer container{{canvasHostConfigProvider.overrideWithValue(CanvasHostConfig{})}};
};

TEST_F(WorkshopRecordsTest, AWorkshopWithPlacementsWritesItsValuesAtTheirDefaults) {
  auto s = editor();
  EXPECT_FALSE(projectJson(*s).contains("stencilWorkshop"));  // no placement, no record
  s->_stencilWorkshop = workshopOf({});
  EXPECT_FALSE(projectJson(*s).contains("stencilWorkshop"));
  s->_stencilWorkshop = workshopOf({placement(QStringLiteral("stpl_1"), solidImage(8, 8, 0xFF000000))});
  const Json w = projectJson(*s)["stencilWorkshop"];
  std::vector<std::string> keys;
  for (const auto& [key, value] : w.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"totalWidthCm", "totalHeightCm", "printFormat", "lineWeight",
                                            "realism", "threshold", "selectedPlacement", "placements"}));
  EXPECT_EQ(w["totalWidthCm"], 21.0);
  EXPECT_EQ(w["totalHeightCm"], 29.7);
  EXPECT_EQ(w["printFormat"], "a4");
  EXPECT_EQ(w["lineWeight"], 0.5);
  EXPECT_EQ(w["realism"], 0.35);
  EXPECT_EQ(w["threshold"], 0.45);
  EXPECT_EQ(w["selectedPlacement"], 0);
  ASSERT_EQ(w["placements"].size(), 1u);
  EXPECT_EQ(w["placements"][0]["blendMode"], "multiply");
  EXPECT_TRUE(w["placements"][0].contains("pngBase64"));
}

TEST_F(WorkshopRecordsTest, EveryWorkshopComesBackAfterASaveAndAReload) {
  auto first = editor();
  StencilPlacementRecord p = placement(QStringLiteral("stpl_1"), solidImage(6, 4, 0xFF102030));
  p.offsetDx = 3;
  p.offsetDy = 4;
  p.scale = 2.5;
  p.flipH = true;
  p.rotation = 0.5;
  p.visible = false;
  p.sourceLayerId = QStringLiteral("layer-1");
  p.blendMode = QStringLiteral("screen");
  StencilWorkshopRecord workshop =
      workshopOf({placement(QStringLiteral("stpl_0"), solidImage(2, 2, 0xFF000000)), p});
  workshop.selectedPlacement = 1;
  workshop.totalWidthCm = 42;
  workshop.totalHeightCm = 59.4;
  workshop.printFormat = QStringLiteral("a3");
  workshop.lineWeight = 0.7;
  first->_stencilWorkshop = workshop;
  StencilReadyItemRecord ready;
  ready.id = QStringLiteral("r1");
  ready.imageUrl = QStringLiteral("https://x/r1.png");
  ready.sourceLayerName = QStringLiteral("Rose layer");
  ready.sheetIndex = 2;
  ready.readyAtMs = 1'765'000'000'123;
  CoverVariantRecord cover;
  cover.id = QStringLiteral("c1");
  cover.imageUrl = QStringLiteral("https://x/c1.png");
  cover.variantIndex = 3;  // saved without a time
  first->_stencilReadyItems = {ready};
  first->_coverVariants = {cover};
  first->_mannequinDisplayMode = MannequinDisplayMode::statue;
  first->_mannequinBodyId = QStringLiteral("dark");
  first->_mannequinViewMode = MannequinViewMode::hdReference;
  first->_mannequinShowsProjectDesign = true;
  first->_mannequinPose = MannequinRig::_poseMap({{MannequinJointId::head, {0.1, 0.2, 0.3}}});
  first->_mannequinBodyShape.hipScale = 1.3;
  first->_mannequinCamera.distance = 4;
  first->_mannequinScanPhoto = solidImage(5, 7, 0xFF00FF00);
  Scan3dResultRecord scan;
  scan.id = QStringLiteral("s1");
  scan.imageUrl = QStringLiteral("https://x/s1.png");
  scan.bodyPartKey = QStringLiteral("forearm");
  scan.readyAtMs = 1'765'000'000'789;
  first->_mannequinScan3dResults = {scan};
  const ManichinoSessionState session = ManichinoSessionState::fromJson(
      Json::parse(R"({"meshUsdzPath":"memoria:/m.usdz","rigLayers":[{"id":"l1"}],"rigCorpo":"female"})"));
  container.notifier(manichinoSessionProvider)->setState(session);
  first->_agingBodyPart = BodyPart::byId(QStringLiteral("calf"));
  first->_ageingYearsAfter = 5;
  CanvasStateAccessors(*first)._anniPelle(3);
  CanvasStateAccessors(*first)._igSelectedFormat(2);
  first->_lastAgingResultUrl = QStringLiteral("https://x/age.png");
  DesignScreenDrafts(*first).scheduleDraftAutoSave();
  save(*first);

  container.notifier(manichinoSessionProvider)->setState(ManichinoSessionState());
  auto second = reopened();
  QCoreApplication::processEvents();
  ASSERT_TRUE(second->_stencilWorkshop);
  const StencilWorkshopRecord& back = *second->_stencilWorkshop;
  ASSERT_EQ(back.placements.size(), 2u);
  EXPECT_EQ(back.placements[1].toJson(), p.toJson());
  EXPECT_EQ(back.selectedPlacement, 1);
  EXPECT_EQ(back.printFormat, QStringLiteral("a3"));
  EXPECT_EQ(back.totalWidthCm, 42);
  EXPECT_EQ(back.lineWeight, 0.7);

  ASSERT_EQ(second->_stencilReadyItems.size(), 1u);
  EXPECT_EQ(second->_stencilReadyItems[0].toJson(), ready.toJson());
  ASSERT_EQ(second->_coverVariants.size(), 1u);
  EXPECT_EQ(second->_coverVariants[0].variantIndex, 3);
  EXPECT_EQ(second->_coverVariants[0].readyAtMs, kNowUs / 1000);  // ready now
  EXPECT_EQ(second->_mannequinDisplayMode, MannequinDisplayMode::statue);
  EXPECT_EQ(second->_mannequinBodyId, QStringLiteral("dark"));
  EXPECT_EQ(second->_mannequinViewMode, MannequinViewMode::hdReference);
  EXPECT_TRUE(second->_mannequinShowsProjectDesign);
  EXPECT_EQ(second->_mannequinPose, first->_mannequinPose);
  EXPECT_EQ(second->_mannequinBodyShape, first->_mannequinBodyShape);
  EXPECT_EQ(second->_mannequinCamera, first->_mannequinCamera);
  ASSERT_TRUE(second->_mannequinScanPhoto);
  EXPECT_EQ(second->_mannequinScanPhoto->pixel(4, 6), 0xFF00FF00u);
  ASSERT_EQ(second->_mannequinScan3dResults.size(), 1u);
  EXPECT_EQ(second->_mannequinScan3dResults[0].toJson(), scan.toJson());
  EXPECT_EQ(container.read(manichinoSessionProvider), session);

  EXPECT_EQ(second->_agingBodyPart, BodyPart::byId(QStringLiteral("calf")));
  EXPECT_EQ(second->_ageingYearsAfter, 5);
  EXPECT_EQ(CanvasStateAccessors(*second)._anniPelle(), 3);
  EXPECT_EQ(CanvasStateAccessors(*second)._igSelectedFormat(), 2);
  EXPECT_EQ(second->_lastAgingResultUrl, QStringLiteral("https://x/age.png"));
  EXPECT_FALSE(second->_lastInstagramResultUrl);
}

TEST_F(WorkshopRecordsTest, StoredNamesAndNumbersOutsideTheirRangesComeBackAsTheirDefaultsOrLimits) {
  const struct {
    const char* printFormat;
    double widthCm;
    const char* blendMode;
    StencilPrintFormat wantFormat;
    ImageBlendMode wantBlend;
  } stencils[] = {
      {"a0", 21, "glow", StencilPrintFormat::a4, ImageBlendMode::multiply},
      {"usLetter", 21, "darken", StencilPrintFormat::a4, ImageBlendMode::darken},  // never offered
      {"a3", 21, "multiply", StencilPrintFormat::a4, ImageBlendMode::multiply},    // one A4 sheet
      {"a3", 40, "hue", StencilPrintFormat::a3, ImageBlendMode::hue},
  };
  for (const auto& row : stencils) {
    auto s = editor();
    StencilWorkshopRecord record;
    record.printFormat = QString::fromLatin1(row.printFormat);
    record.totalWidthCm = row.widthCm;
    record.selectedPlacement = 9;
    StencilPlacementRecord p = placement(QStringLiteral("p"), solidImage(2, 2, 0xFF000000));
    p.blendMode = QString::fromLatin1(row.blendMode);
    record.placements = {p};
    orv::testing::waitTask(DesignScreenStencilLayers(*s)._restoreStencilWorkshop(record));
    ASSERT_TRUE(s->_stencilWorkshop);
    EXPECT_EQ(s->_stencilWorkshop->printFormat, stencilPrintFormatName(row.wantFormat))
        << row.printFormat << " " << row.widthCm;
    ASSERT_EQ(s->_stencilWorkshop->placements.size(), 1u);
    EXPECT_EQ(s->_stencilWorkshop->placements[0].blendMode, imageBlendModeName(row.wantBlend))
        << row.blendMode;
    EXPECT_EQ(s->_stencilWorkshop->selectedPlacement, 0);
  }

  const struct {
    std::optional<qint64> format;
    std::optional<double> years;
    std::optional<double> anni;
    std::optional<QString> part;
    std::int64_t wantFormat;
    double wantYears;
    double wantAnni;
    QString wantPart;
  } sections[] = {
      {7, 0.0, 12.0, QStringLiteral("neck"), 3, 0.08, 10, QStringLiteral("neck")},
      {-2, 20.0, -1.0, QStringLiteral("tail"), 0, 10, 0, QStringLiteral("hand")},  // unknown part kept
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt, 1, 1.0, 0, QStringLiteral("hand")},
  };
  for (const auto& row : sections) {
    auto s = editor();
    CanvasStateAccessors a(*s);
    a._igSelectedFormat(1);
    s->_agingBodyPart = BodyPart::byId(QStringLiteral("hand"));
    DesignSectionUiRecord record;
    record.instagramFormatIndex = row.format;
    record.agingYearsAfter = row.years;
    record.anniPelle = row.anni;
    record.agingBodyPartId = row.part;
    DesignScreenSheets(*s)._restoreSectionUi(record);
    EXPECT_EQ(a._igSelectedFormat(), row.wantFormat);
    EXPECT_EQ(s->_ageingYearsAfter, row.wantYears);
    EXPECT_EQ(a._anniPelle(), row.wantAnni);
    EXPECT_EQ(s->_agingBodyPart->id, row.wantPart);
  }

  for (const auto& [viewMode, want] :
       {std::pair{"hd", MannequinViewMode::hdReference}, std::pair{"HD", MannequinViewMode::rig},
        std::pair{"rig", MannequinViewMode::rig}}) {
    auto s = editor();
    MannequinWorkshopRecord record;
    record.viewMode = QString::fromLatin1(viewMode);
    record.pose = Json::parse(R"({"joints": 3})");  // unreadable: the pose stays
    DesignScreenMannequin(*s)._restoreMannequinWorkshop(record);
    EXPECT_EQ(s->_mannequinViewMode, want) << viewMode;
    EXPECT_EQ(s->_mannequinPose, MannequinRig::defaultHumanPose());
  }
}

TEST_F(WorkshopRecordsTest, AProjectOpensWithItsOwnMannequinSessionOrTheDefaultOne) {
  const ManichinoSessionState female =
      ManichinoSessionState().copyWith({.rigCorpo = QStringLiteral("female")});
  ManichinoAiMeshItem itemA;
  itemA.id = QStringLiteral("a");
  itemA.usdzPath = QStringLiteral("memoria:/a");
  const struct {
    std::optional<std::string> session;
    ManichinoSessionState want;
  } rows[] = {
      // A project without a session does not inherit the one the last project left.
      {std::nullopt, ManichinoSessionState()},
      {R"({"rigCorpo":"female","meshUsdzPath":"memoria:/m.usdz"})",
       female.copyWith({.meshUsdzPath = QStringLiteral("memoria:/m.usdz")})},
      // One value of the wrong type: the project still opens, with the default session.
      {R"({"rigCorpo":"female","meshOverlayScale":"big"})", ManichinoSessionState()},
      {R"({"rigCorpo":"female","aiItems":[{"id":"a","usdzPath":"memoria:/a","isRunning":1}]})",
       ManichinoSessionState()},
      // A mesh outside the studio's mesh folders is not opened.
      {R"({"rigCorpo":"female","meshUsdzPath":"/etc/passwd"})", female},
      {R"({"rigCorpo":"female","meshUsdzPath":"../../mesh.usdz"})", female},
      // Nor is an AI item's mesh: the item goes, the others stay.
      {R"({"rigCorpo":"female","aiItems":[{"id":"a","usdzPath":"memoria:/a"},{"id":"b","usdzPath":"/etc/passwd"}]})",
       female.copyWith({.aiItems = std::vector<ManichinoAiMeshItem>{itemA}})},
  };
  for (const auto& row : rows) {
    container.notifier(manichinoSessionProvider)
        ->setState(
            ManichinoSessionState().copyWith({.meshUsdzPath = QStringLiteral("memoria:/earlier.usdz")}));
    auto s = editor();
    MannequinWorkshopRecord record;
    record.displayMode = QStringLiteral("statue");
    if (row.session) record.overlaySession = Json::parse(*row.session);
    DesignScreenMannequin(*s)._restoreMannequinWorkshop(record);
    EXPECT_EQ(container.read(manichinoSessionProvider), row.want) << row.session.value_or("none");
    EXPECT_EQ(s->_mannequinDisplayMode, MannequinDisplayMode::statue) << row.session.value_or("none");
  }
}

TEST_F(WorkshopRecordsTest, SectionSettingsAtTheirDefaultsWriteNoRecord) {
  const std::vector<std::function<void(DesignScreenState&)>> changes = {
      [](DesignScreenState& s) { CanvasStateAccessors(s)._igSelectedFormat(1); },
      [](DesignScreenState& s) { CanvasStateAccessors(s)._anniPelle(0.5); },
      [](DesignScreenState& s) { s._ageingYearsAfter = 1.01; },
      [](DesignScreenState& s) { s._agingBodyPart = BodyPart::byId(QStringLiteral("back")); },
      [](DesignScreenState& s) { s._lastInstagramResultUrl = QStringLiteral("https://x/ig.png"); },
  };
  auto blank = editor();
  blank->_ageingYearsAfter = 1.0005;  // within a thousandth of a year
  EXPECT_FALSE(projectJson(*blank).contains("sectionUi"));
  for (std::size_t i = 0; i < changes.size(); ++i) {
    auto s = editor();
    changes[i](*s);
    EXPECT_TRUE(projectJson(*s).contains("sectionUi")) << i;
  }
  auto one = editor();
  changes[2](*one);
  const Json record = projectJson(*one)["sectionUi"];
  EXPECT_FALSE(record.contains("anniPelle"));  // only above zero
  EXPECT_FALSE(record.contains("agingBodyPartId"));
  EXPECT_EQ(record["instagramFormatIndex"], 0);
  EXPECT_EQ(record["agingYearsAfter"], 1.01);
}

TEST_F(WorkshopRecordsTest, AnImageOverTheLimitComesBackFromItsAddressOrIsNamedToTheUserWhenLost) {
  standin::BackendStandin images{standin::StandinOptions{false, 0, {}}};
  const QImage big = noise();
  images.setReply("GET", "/big.png", standin::CannedReply{200, pngOf(big)});
  const QString url = QString::fromStdString(images.baseUrl()) + QStringLiteral("/big.png");
  auto first = editor();
  first->_stencilWorkshop =
      workshopOf({placement(QStringLiteral("with_url"), big, url), placement(QStringLiteral("no_url"), big)});
  first->_mannequinScanPhoto = big;
  LeftOutNotices notices(*first);
  PortaAvvisi& host = notices.host;
  QWidget* screen = notices.screen;
  const Json saved = projectJson(*first);
  for (const Json& p : saved["stencilWorkshop"]["placements"]) EXPECT_FALSE(p.contains("pngBase64"));
  EXPECT_FALSE(saved["mannequinWorkshop"].contains("scanPhotoBase64"));
  // Only the ones without an address are lost, and they are named once, not at every save.
  EXPECT_EQ(host.testo(), QStringLiteral("Lost: Stencil no_url, Scan"));
  mostraAvviso(screen, QStringLiteral("other"));
  projectJson(*first);
  EXPECT_EQ(host.testo(), QStringLiteral("other"));
  first->_mannequinScanPhoto = noise().mirrored();
  projectJson(*first);
  EXPECT_EQ(host.testo(), QStringLiteral("Lost: Scan"));  // a new photo is told again

  DesignScreenDrafts(*first).scheduleDraftAutoSave();
  save(*first);
  auto second = reopened();
  const auto placements = [&] {
    return second->_stencilWorkshop ? second->_stencilWorkshop->placements.size() : 0u;
  };
  waitUntil([&] { return placements() == 1; }, 60000);  // a large fetch and encode, on a busy machine
  ASSERT_EQ(placements(), 1u);                          // the one without pixels or address is gone
  EXPECT_EQ(second->_stencilWorkshop->placements[0].id, QStringLiteral("with_url"));
  EXPECT_EQ(images.requests().size(), 1u);  // fetched again, and still too large to keep inline
  EXPECT_FALSE(second->_mannequinScanPhoto);
}

TEST_F(WorkshopRecordsTest, AStencilPlacedFromLayersOverTheLimitIsNamedToTheUserAtTheSave) {
  auto first = editor();
  const QImage big = noise();
  DesignScreenSettingsStencil(*first)._setStencilPlacementFromImage(
      big, QStringLiteral("Dal livello"), 10, 10, std::nullopt, QStringLiteral("layer-1"));
  ASSERT_EQ(first->_stencilWorkshop->placements.size(), 1u);
  EXPECT_FALSE(first->_stencilWorkshop->placements[0].image.isNull()) << "the placement holds its pixels";
  LeftOutNotices notices(*first);
  const Json saved = projectJson(*first);
  ASSERT_EQ(saved["stencilWorkshop"]["placements"].size(), 1u);
  EXPECT_FALSE(saved["stencilWorkshop"]["placements"][0].contains("pngBase64"));
  EXPECT_EQ(notices.host.testo(), QStringLiteral("Lost: Dal livello"));
}

TEST_F(WorkshopRecordsTest, ASaveWhilePlacementsAreFetchedKeepsTheWorkshopAsLoaded) {
  standin::BackendStandin images{standin::StandinOptions{false, 0, {}}};
  standin::CannedReply slow{200, pngOf(solidImage(3, 3, 0xFF0000FF))};
  slow.delay = std::chrono::milliseconds(400);
  images.setReply("GET", "/slow.png", slow);
  auto first = editor();
  first->_stencilWorkshop =
      workshopOf({placement(QStringLiteral("fetched"), noise(),
                            QString::fromStdString(images.baseUrl()) + QStringLiteral("/slow.png"))});
  StencilReadyItemRecord ready;
  ready.id = QStringLiteral("r1");
  ready.imageUrl = QStringLiteral("https://x/r1.png");
  first->_stencilReadyItems = {ready};
  DesignScreenDrafts(*first).scheduleDraftAutoSave();
  save(*first);

  auto second = reopened();
  const auto fetched = [&] {
    return second->_stencilWorkshop && !second->_stencilWorkshop->placements.empty() &&
           second->_stencilWorkshop->placements[0].pngBase64.has_value();
  };
  ASSERT_FALSE(fetched());
  const Json during = projectJson(*second);
  ASSERT_TRUE(during.contains("stencilWorkshop"));
  EXPECT_EQ(during["stencilWorkshop"]["placements"][0]["id"], "fetched");
  EXPECT_EQ(during["stencilReadyItems"].size(), 1u);
  ASSERT_TRUE(waitUntil(fetched));
  const std::optional<QImage> image =
      QImage::fromData(QByteArray::fromBase64(second->_stencilWorkshop->placements[0].pngBase64->toLatin1()));
  EXPECT_EQ(image->size(), QSize(3, 3));
  EXPECT_EQ(second->_stencilReadyItems.size(), 1u);
}

TEST(StencilPrintFormat, OffersFormatsBySize) {
  using F = StencilPrintFormat;
  const struct {
    double w, h;
    std::vector<F> want;
  } table[] = {
      {21, 29.7, {F::a4}},
      {21.05, 29.75, {F::a4}},
      {21.06, 20, {F::a4, F::a3, F::a3landscape}},
      {30, 20, {F::a4, F::a3, F::a3landscape, F::a2}},
      {10, 42.06, {F::a4, F::a3, F::a3landscape, F::a2}},
  };
  for (const auto& row : table)
    EXPECT_EQ(stencilFormatsForSize(row.w, row.h), row.want) << row.w << "x" << row.h;
  for (const F f : {F::a4, F::a3, F::usLetter, F::usLegal, F::a3landscape, F::a2})
    EXPECT_EQ(DesignScreenStencilLayers::_stencilFormatFromName(stencilPrintFormatName(f)), f);
}

TEST(MannequinJson, ReadsMissingKeysAsDefaultsAndRefusesWrongTypes) {
  EXPECT_EQ(mannequinPoseFromJson(Json::parse("{}")), MannequinRig::defaultHumanPose());
  EXPECT_EQ(mannequinPoseFromJson(Json::parse(R"({"joints": {"tail": {"yaw": 1}}})")),
            MannequinRig::defaultHumanPose());
  const std::optional<MannequinPose> one =
      mannequinPoseFromJson(Json::parse(R"({"joints": {"lElbow": {"pitch": 1}}})"));
  ASSERT_TRUE(one);
  ASSERT_EQ(one->joints.size(), 1u);
  EXPECT_EQ(one->joints.at(MannequinJointId::lElbow), (MannequinJointAngles{0, 1.0, 0}));
  EXPECT_FALSE(mannequinPoseFromJson(Json::parse(R"({"joints": []})")));
  EXPECT_FALSE(mannequinPoseFromJson(Json::parse(R"({"joints": {"head": {"yaw": "x"}}})")));
  EXPECT_EQ(mannequinPoseFromJson(mannequinPoseToJson(MannequinRig::defaultHumanPose())),
            MannequinRig::defaultHumanPose());

  EXPECT_EQ(mannequinCameraFromJson(Json()), MannequinCamera{});
  EXPECT_EQ(mannequinCameraFromJson(Json::parse(R"({"distance": 4})")), (MannequinCamera{0.42, 0.18, 4}));
  EXPECT_EQ(mannequinBodyShapeFromJson(Json::parse("{}")), MannequinBodyShape{});
  EXPECT_FALSE(mannequinBodyShapeFromJson(Json::parse(R"({"hipScale": true})")));
  const Json camera = mannequinCameraToJson(MannequinCamera{});
  EXPECT_EQ(camera.dump(), R"({"azimuth":0.42,"elevation":0.18,"distance":2.6})");
}

}  // namespace
}  // namespace orv::ui
