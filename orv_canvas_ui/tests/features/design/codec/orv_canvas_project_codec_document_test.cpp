#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/tests/features/design/bundle_test_support.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "platform/src/json/json.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

using Codec = OrvCanvasProjectCodec;
using testing::LogCapture;
using testing::parse;

DrawStrokePtr strokeWithBrush(std::optional<QString> brush, quint32 color, std::int64_t seed) {
  auto s = std::make_shared<DrawStroke>();
  s->points = {StrokePoint(QPointF(1, 2), 0.5), StrokePoint(QPointF(3.25, 4), 1, 0.1, 0.2, 0.3, 0.4)};
  s->color = color;
  s->width = 2;
  s->brushId = std::move(brush);
  s->seed = seed;
  return s;
}

BrushEngineConfig brushConfig(const char* id, const char* name) {
  BrushEngineConfig config;
  config.id = QString::fromLatin1(id);
  config.displayName = QString::fromLatin1(name);
  return config;
}

// One of everything the document holds, with values that show key order, clamping,
// colour texts and the brush table's order.
OrvCanvasProjectLoad goldenDocument() {
  auto lines = std::make_shared<DesignLayer>();
  lines->id = QStringLiteral("l1");
  lines->name = QStringLiteral("Linee");
  lines->strokes = {strokeWithBrush(QStringLiteral("b.zeta"), 0xff0000ffu, 7),
                    strokeWithBrush(std::nullopt, 0x80ff0000u, 8),
                    strokeWithBrush(QStringLiteral("b.alpha"), 0xff000000u, 9),
                    strokeWithBrush(QStringLiteral("b.nowhere"), 0xff000000u, 10)};
  MachineDot dot;
  dot.position = QPointF(5, 6);
  lines->machineStrokes = {std::make_shared<MachineStroke>(std::vector<MachineDot>{dot}, 0xff112233u)};
  auto text = std::make_shared<TextElement>();
  text->id = QStringLiteral("t1");
  text->text = QStringLiteral("Ciao");
  text->color = 0xffffffffu;
  text->fontSize = 16;
  text->fontFamily = QStringLiteral("Inter");
  text->circularRadius = 120;
  lines->texts = {text};
  auto image = std::make_shared<ImageElement>();
  image->id = QStringLiteral("i1");
  image->position = QPointF(10, 20);
  image->size = QSizeF(100, 50);
  image->pixelSuDisco =
      std::make_shared<PixelSuDisco>(QStringLiteral("images/i1-0123456789ab.png"), 640, 320);
  lines->images = {image};
  lines->maschera = std::make_shared<MascheraLivello>(MascheraLivello{
      .tratti = {strokeWithBrush(QStringLiteral("b.mask"), 0xff000000u, 11)}, .accesa = false});

  auto grouped = std::make_shared<DesignLayer>();
  grouped->id = QStringLiteral("l2");
  grouped->name = QStringLiteral("Gruppo");
  grouped->visible = false;
  grouped->opacity = 0.75;
  grouped->blendMode = ImageBlendMode::screen;
  grouped->groupId = QStringLiteral("g1");
  grouped->opacitaGruppo = 0.5;
  grouped->fusioneGruppo = ImageBlendMode::multiply;
  grouped->layerKind = DesignLayerKind::stencil;
  grouped->parentLayerId = QStringLiteral("l1");

  auto first = std::make_shared<DesignCanvasSheet>();
  first->id = QStringLiteral("sheet_a");
  first->name = QStringLiteral("Braccio");
  first->layers = DesignLayerList::plain({lines, grouped});
  first->activeLayerIndex = 5;
  first->sceneOrigin = QPointF(3200, 3200);

  auto plain = std::make_shared<DesignLayer>();
  plain->id = QStringLiteral("l3");
  plain->name = QStringLiteral("Layer 1");
  auto second = std::make_shared<DesignCanvasSheet>();
  second->id = QStringLiteral("sheet_b");
  second->name = QStringLiteral("Libero");
  second->layers = DesignLayerList::plain({plain});
  second->freeCanvas = true;

  OrvCanvasProjectLoad d;
  d.sheets = {first, second};
  d.activeSheetIndex = 9;
  d.brushes = {{QStringLiteral("b.zeta"), brushConfig("b.zeta", "Zeta")},
               {QStringLiteral("b.alpha"), brushConfig("b.alpha", "Alpha")},
               {QStringLiteral("b.unused"), brushConfig("b.unused", "Unused")}};
  d.session = ProjectSessionRecord{};
  d.session->symmetryAngle = 0.0;
  d.aiResults = {*AiResultRecord::fromJson(parse(R"({"id":"a1","file":"ai/a1.png"})"))};
  d.captures = {*CaptureRecord::fromJson(parse(R"({"id":"c1","file":"captures/c1.jpg"})"))};
  d.clientReferences = {*ClientReferenceRecord::fromJson(parse(R"({"id":"r1","file":"refs/r1-abc.png"})"))};
  d.pendingJobs = {*PendingJobRecord::fromJson(parse(R"({"jobId":"j1"})"))};
  const Json workshop = parse(R"({"placements":[{"id":"p1"}]})");
  d.stencilWorkshop = StencilWorkshopRecord::fromJson(&workshop);
  d.stencilReadyItems = {*StencilReadyItemRecord::fromJson(parse(R"({"id":"s1","imageUrl":"u1"})"))};
  d.coverVariants = {*CoverVariantRecord::fromJson(parse(R"({"id":"v1","imageUrl":"u2"})"))};
  const Json empty = Json::object();
  d.mannequinWorkshop = MannequinWorkshopRecord::fromJson(&empty);
  const Json years = parse(R"({"agingYearsAfter":5})");
  d.sectionUi = DesignSectionUiRecord::fromJson(&years);
  return d;
}

std::string golden() {
  std::string text = orv::testing::readFileBytes(orv::testing::sourceDir() /
                                                 "orv_canvas_ui/tests/data/project_document_v3.json");
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

TEST(ProjectDocumentJson, EncodesTheExactVersionThreeText) {
  const EncodedProject encoded = Codec::encodeDocument(goldenDocument(), QStringLiteral("bundle"));
  ASSERT_TRUE(encoded.status.ok()) << encoded.status.error().toStdString();
  const std::string expected = golden();
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(encoded.json.toStdString(), expected);
}

TEST(ProjectDocumentJson, FormatTagAndEmptyRecordsAreLeftOut) {
  OrvCanvasProjectLoad d;
  d.sheets = {std::make_shared<DesignCanvasSheet>(
      DesignCanvasSheet{.id = QStringLiteral("s"), .name = {}, .layers = {}})};
  d.activeSheetIndex = -3;
  d.session = ProjectSessionRecord{};
  const Json workshop = Json::object();
  d.stencilWorkshop = StencilWorkshopRecord::fromJson(&workshop);  // no placement
  for (const std::optional<QString>& format : {std::optional<QString>(), std::optional<QString>(QString())}) {
    EXPECT_EQ(Codec::encodeDocument(d, format).json.toStdString(),
              R"({"v":3,"docWidthMm":210.0,"docHeightMm":297.0,"activeSheetIndex":0,)"
              R"("sheets":[{"id":"s","name":"","activeLayerIndex":0,"layers":[]}]})");
  }
  EXPECT_EQ(Codec::encodeDocument(OrvCanvasProjectLoad{}).json.toStdString(),
            R"({"v":3,"docWidthMm":210.0,"docHeightMm":297.0,"activeSheetIndex":0,"sheets":[]})");
}

TEST(ProjectDocumentJson, RoundTripGivesTheSameText) {
  const EncodedProject first = Codec::encodeDocument(goldenDocument(), QStringLiteral("bundle"));
  const std::optional<OrvCanvasProjectLoad> read = Codec::decodeDocument(first.json.toStdString());
  ASSERT_TRUE(read);
  ASSERT_EQ(read->sheets.size(), 2u);
  EXPECT_EQ(read->activeSheetIndex, 1);
  EXPECT_EQ(read->brushes.size(), 2u);  // the snapshot, not the whole table
  EXPECT_EQ(read->brushes.at(QStringLiteral("b.alpha")), brushConfig("b.alpha", "Alpha"));
  const DesignLayerPtr lines = read->sheets[0]->layers->items()[0];
  ASSERT_TRUE(lines->maschera);
  EXPECT_FALSE(lines->maschera->accesa);
  ASSERT_EQ(lines->images.size(), 1u);
  ASSERT_TRUE(lines->images[0]->pixelSuDisco);
  // Read without a blob reader: the image names its blob and is written again with it.
  EXPECT_EQ(read->sheets[0]->activeLayerIndex, 1);
  OrvCanvasProjectLoad again = *read;
  again.brushes = goldenDocument().brushes;
  EXPECT_EQ(Codec::encodeDocument(again, QStringLiteral("bundle")).json, first.json);
}

TEST(ProjectDocumentJson, BrushSnapshotTakesTheRegistryWhenTheTableLacksAnId) {
  auto registered = std::make_shared<StampBrush>();
  registered->id = QStringLiteral("test.snapshot.registered");
  BrushRegistry::instance().registerBrush(registered);
  auto sheet = std::make_shared<DesignCanvasSheet>();
  sheet->layers->items()[0]->strokes = {
      strokeWithBrush(QStringLiteral("test.snapshot.registered"), 0xff000000u, 1),
      strokeWithBrush(QString(), 0xff000000u, 2)};
  sheet->layers->items()[0]->machineStrokes = {};
  const Json snapshot = Codec::_snapshotBrushes({sheet}, {});
  ASSERT_EQ(snapshot.size(), 1u);
  EXPECT_EQ(snapshot["test.snapshot.registered"], BrushEngineConfig::fromStampBrush(*registered).toJson());
  BrushRegistry::instance().removeById(QStringLiteral("test.snapshot.registered"));
  EXPECT_TRUE(Codec::_snapshotBrushes({sheet}, {}).empty());
}

// The encode gathers the brush ids while it checks the layers' strokes; the table it writes
// is the snapshot of every layer's strokes, mask strokes left out, on a first save and on a
// save that reuses the remembered strokes.
TEST(ProjectDocumentJson, TheWrittenBrushTableIsTheLayersSnapshot) {
  OrvCanvasProjectLoad d = goldenDocument();
  d.brushes[QStringLiteral("b.mask")] = brushConfig("b.mask", "Mask");
  d.sheets[1]->layers->items()[0]->strokes = {strokeWithBrush(QStringLiteral("b.unused"), 0xff000000u, 12),
                                              strokeWithBrush(QStringLiteral("b.unused"), 0xff000000u, 13),
                                              strokeWithBrush(QStringLiteral("b.zeta"), 0xff000000u, 14)};
  const Json snapshot = Codec::_snapshotBrushes(d.sheets, d.brushes);
  ASSERT_EQ(snapshot.size(), 3u);
  EXPECT_FALSE(snapshot.contains("b.mask"));
  for (int save = 0; save < 2; ++save) {
    const EncodedProject encoded = Codec::encodeDocument(d);
    ASSERT_TRUE(encoded.status.ok());
    EXPECT_EQ(parse(encoded.json.toStdString())["brushes"], snapshot) << "save " << save;
  }
}

TEST(ProjectDocumentJson, BrushTableReading) {
  const Json table = parse(R"({"b":{"displayName":"B"},"":{},"c":3,"d":null})");
  const ProjectBrushTable read = Codec::_decodeBrushTable(&table);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read.at(QStringLiteral("b")).displayName, QStringLiteral("B"));
  const Json list = parse("[1]");
  EXPECT_TRUE(Codec::_decodeBrushTable(&list).empty());
  EXPECT_TRUE(Codec::_decodeBrushTable(nullptr).empty());
}

}  // namespace
}  // namespace orv::ui

namespace orv::ui {
namespace {

const QString kDecodeFailed = QStringLiteral("[project_codec] decodeDocument fallita: ");

struct DecodeCase {
  const char* name;
  std::string text;
  bool reads;
  bool logsFailure;
  std::function<void(const OrvCanvasProjectLoad&)> check = {};
};

int activeLayer(const OrvCanvasProjectLoad& load, size_t sheet = 0) {
  return load.sheets.at(sheet)->activeLayerIndex;
}

TEST(ProjectDocumentJson, DecodeEdgeTable) {
  const std::string twoSheets =
      R"("sheets":[{"id":"a","layers":[{"id":"x"}]},{"id":"b","layers":[{"id":"y"}]}])";
  const std::vector<DecodeCase> cases = {
      {"version 0", R"({"v":0,"layers":[{}]})", false, false},
      {"version 4", R"({"v":4,"layers":[{}]})", false, false},
      {"version absent", R"({"layers":[{}]})", false, false},
      {"version null", R"({"v":null,"layers":[{}]})", false, false},
      {"version 3.9 is 3", R"({"v":3.9,"layers":[{}]})", true, false},
      {"version 1", R"({"v":1,"layers":[{}]})", true, false},
      {"version as text", R"({"v":"3","layers":[{}]})", false, true},
      {"not JSON", R"({"v":3,)", false, true},
      {"root not an object", R"([{"v":3}])", false, false},
      {"only empty sheets, top-level layers ignored",
       R"({"v":3,"sheets":[{"layers":[]},{"layers":[5]},{}],"layers":[{"id":"a"}]})", false, false},
      {"no layers at all", R"({"v":3})", false, false},
      {"empty sheets list takes the older form",
       R"({"v":2,"sheets":[],"layers":[{"id":"a"},3,{"id":"b"}],"activeLayerIndex":5})", true, false,
       [](const OrvCanvasProjectLoad& l) {
         ASSERT_EQ(l.sheets.size(), 1u);
         EXPECT_EQ(l.sheets[0]->name, QStringLiteral("Foglio 1"));
         EXPECT_TRUE(l.sheets[0]->id.startsWith(QStringLiteral("sheet_")));
         EXPECT_EQ(l.sheets[0]->layers->length(), 2u);
         EXPECT_EQ(activeLayer(l), 1);
         EXPECT_EQ(l.activeSheetIndex, 0);
       }},
      {"sheets that is not a list takes the older form",
       R"({"v":3,"sheets":5,"layers":[{"id":"a"}],"activeLayerIndex":-2,"activeSheetIndex":4})", true, false,
       [](const OrvCanvasProjectLoad& l) {
         EXPECT_EQ(activeLayer(l), 0);
         EXPECT_EQ(l.activeSheetIndex, 0);
       }},
      {"active sheet 7 of two", R"({"v":3,"activeSheetIndex":7,)" + twoSheets + "}", true, false,
       [](const OrvCanvasProjectLoad& l) { EXPECT_EQ(l.activeSheetIndex, 1); }},
      {"active sheet -3", R"({"v":3,"activeSheetIndex":-3,)" + twoSheets + "}", true, false,
       [](const OrvCanvasProjectLoad& l) { EXPECT_EQ(l.activeSheetIndex, 0); }},
      {"active sheet 1.9", R"({"v":3,"activeSheetIndex":1.9,)" + twoSheets + "}", true, false,
       [](const OrvCanvasProjectLoad& l) { EXPECT_EQ(l.activeSheetIndex, 1); }},
      {"active sheet 1e300", R"({"v":3,"activeSheetIndex":1e300,)" + twoSheets + "}", true, false,
       [](const OrvCanvasProjectLoad& l) { EXPECT_EQ(l.activeSheetIndex, 1); }},
      {"active sheet as text", R"({"v":3,"activeSheetIndex":"1",)" + twoSheets + "}", false, true},
      {"older form active layer -1e300", R"({"v":1,"activeLayerIndex":-1e300,"layers":[{},{}]})", true, false,
       [](const OrvCanvasProjectLoad& l) { EXPECT_EQ(activeLayer(l), 0); }},
      {"older form active layer as text", R"({"v":1,"activeLayerIndex":"0","layers":[{}]})", false, true},
      {"a sheet without layers is dropped",
       R"({"v":3,"activeSheetIndex":1,"sheets":[{"id":"a","layers":[]},{"id":"b","layers":[{}]},3]})", true,
       false,
       [](const OrvCanvasProjectLoad& l) {
         ASSERT_EQ(l.sheets.size(), 1u);
         EXPECT_EQ(l.sheets[0]->id, QStringLiteral("b"));
         EXPECT_EQ(l.activeSheetIndex, 0);
       }},
      // The sheet reader keeps the index inside the layers it was given.
      {"sheet active layer 5 of two", R"({"v":3,"sheets":[{"activeLayerIndex":5,"layers":[{},{}]}]})", true,
       false, [](const OrvCanvasProjectLoad& l) { EXPECT_EQ(activeLayer(l), 1); }},
      {"sheet defaults", R"({"v":3,"sheets":[{"layers":[{"id":"a"}]}]})", true, false,
       [](const OrvCanvasProjectLoad& l) {
         EXPECT_EQ(l.sheets[0]->name, QStringLiteral("Foglio"));
         EXPECT_TRUE(l.sheets[0]->id.startsWith(QStringLiteral("sheet_")));
         EXPECT_EQ(l.docWidthMm, 210);
         EXPECT_EQ(l.docHeightMm, 297);
         EXPECT_TRUE(l.brushes.empty());
         EXPECT_FALSE(l.session || l.stencilWorkshop || l.mannequinWorkshop || l.sectionUi);
       }},
      {"sheet layers of the wrong kind", R"({"v":3,"sheets":[{"layers":{"id":"a"}}]})", false, true},
      {"sheet header of the wrong kind", R"({"v":3,"sheets":[{"name":3,"layers":[{}]}]})", false, true},
      {"layer value of the wrong kind", R"({"v":3,"sheets":[{"layers":[{"visible":"yes"}]}]})", false, true},
      {"top-level layers of the wrong kind", R"({"v":3,"layers":"x"})", false, true},
      {"millimetres read as reals", R"({"v":3,"docWidthMm":100,"docHeightMm":150.5,"layers":[{}]})", true,
       false,
       [](const OrvCanvasProjectLoad& l) {
         EXPECT_EQ(l.docWidthMm, 100);
         EXPECT_EQ(l.docHeightMm, 150.5);
       }},
      {"millimetres as text", R"({"v":3,"docWidthMm":"100","layers":[{}]})", false, true},
      {"single records only from objects",
       R"({"v":3,"layers":[{}],"session":5,"stencilWorkshop":[],"mannequinWorkshop":"x","sectionUi":1,"brushes":[]})",
       true, false,
       [](const OrvCanvasProjectLoad& l) {
         EXPECT_FALSE(l.session || l.stencilWorkshop || l.mannequinWorkshop || l.sectionUi);
         EXPECT_TRUE(l.brushes.empty());
       }},
      {"empty single records",
       R"({"v":3,"layers":[{}],"session":{},"stencilWorkshop":{},"mannequinWorkshop":{},"sectionUi":{}})",
       true, false,
       [](const OrvCanvasProjectLoad& l) {
         EXPECT_FALSE(l.session);
         ASSERT_TRUE(l.stencilWorkshop);
         EXPECT_EQ(l.stencilWorkshop->printFormat, QStringLiteral("a4"));
         EXPECT_TRUE(l.mannequinWorkshop);
         EXPECT_FALSE(l.sectionUi);
       }},
      {"side record of the wrong kind", R"({"v":3,"layers":[{}],"session":{"symmetryAngle":"x"}})", false,
       true},
      {"side lists",
       R"({"v":3,"layers":[{}],"aiResults":[{"id":"a","file":"ai/a.png"},2],"captures":{},)"
       R"("pendingJobs":[{"jobId":"j"}],"stencilReadyItems":[{"id":"s","imageUrl":"u"}],)"
       R"("coverVariants":[{"id":"c"}],"clientReferences":[{"id":"r","pngBase64":"AA=="}]})",
       true, false,
       [](const OrvCanvasProjectLoad& l) {
         EXPECT_EQ(l.aiResults.size(), 1u);
         EXPECT_TRUE(l.captures.empty());
         EXPECT_EQ(l.pendingJobs.size(), 1u);
         EXPECT_EQ(l.stencilReadyItems.size(), 1u);
         EXPECT_TRUE(l.coverVariants.empty());
         EXPECT_EQ(l.clientReferences.size(), 1u);
       }},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    const std::optional<OrvCanvasProjectLoad> read = Codec::decodeDocument(c.text);
    EXPECT_EQ(read.has_value(), c.reads);
    EXPECT_EQ(log.has(kDecodeFailed), c.logsFailure) << log.lines.join('\n').toStdString();
    if (read && c.check) c.check(*read);
  }
}

TEST(ProjectDocumentJson, RepeatedIdsAreRepairedAndLogged) {
  LogCapture log;
  const std::optional<OrvCanvasProjectLoad> read = Codec::decodeDocument(
      R"({"v":3,"sheets":[{"id":"s","layers":[{"id":"x","texts":[{"id":"t"}]}]},)"
      R"({"id":"s","layers":[{"id":"x"},{"id":"c","parentLayerId":"x","texts":[{"id":"t"}]}]}]})");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->sheets[0]->id, QStringLiteral("s"));
  EXPECT_NE(read->sheets[1]->id, QStringLiteral("s"));
  const auto& second = read->sheets[1]->layers->items();
  EXPECT_NE(second[0]->id, QStringLiteral("x"));
  EXPECT_EQ(second[1]->parentLayerId, second[0]->id);
  EXPECT_TRUE(log.lines.contains(
      QStringLiteral("[project_codec] id doppi riparati: fogli=1 livelli=1 immagini=0 testi=1")))
      << log.lines.join('\n').toStdString();

  LogCapture quiet;
  const std::optional<OrvCanvasProjectLoad> single =
      Codec::decodeDocument(R"({"v":1,"layers":[{"id":"x"},{"id":"x"}]})");
  ASSERT_TRUE(single);
  EXPECT_NE(single->sheets[0]->layers->items()[1]->id, QStringLiteral("x"));
  EXPECT_TRUE(quiet.lines.isEmpty()) << quiet.lines.join('\n').toStdString();
}

// Each case puts one value that is not finite somewhere in the document.
TEST(ProjectDocumentJson, ANumberThatIsNotFiniteFailsTheEncode) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<std::pair<const char*, std::function<void(OrvCanvasProjectLoad&)>>> cases = {
      {"document width", [&](OrvCanvasProjectLoad& d) { d.docWidthMm = nan; }},
      {"stroke sample",
       [&](OrvCanvasProjectLoad& d) {
         d.sheets[0]->layers->items()[0]->strokes[0]->points.set(1, StrokePoint(QPointF(nan, 1)));
       }},
      {"mask stroke width",
       [&](OrvCanvasProjectLoad& d) { d.sheets[0]->layers->items()[0]->maschera->tratti[0]->width = inf; }},
      {"layer opacity", [&](OrvCanvasProjectLoad& d) { d.sheets[0]->layers->items()[1]->opacity = nan; }},
      {"machine dot",
       [&](OrvCanvasProjectLoad& d) {
         d.sheets[0]->layers->items()[0]->machineStrokes[0]->dots[0].sp = -inf;
       }},
      {"text size",
       [&](OrvCanvasProjectLoad& d) { d.sheets[0]->layers->items()[0]->texts[0]->fontSize = nan; }},
      {"image position",
       [&](OrvCanvasProjectLoad& d) {
         d.sheets[0]->layers->items()[0]->images[0]->position = QPointF(inf, 0);
       }},
      {"sheet origin", [&](OrvCanvasProjectLoad& d) { d.sheets[1]->sceneOrigin = QPointF(nan, 0); }},
      {"brush table", [&](OrvCanvasProjectLoad& d) { d.brushes[QStringLiteral("b.alpha")].flow = nan; }},
      {"session", [&](OrvCanvasProjectLoad& d) { d.session->symmetryAngle = nan; }},
      {"section screens", [&](OrvCanvasProjectLoad& d) { d.sectionUi->agingYearsAfter = inf; }},
  };
  for (const auto& [name, spoil] : cases) {
    SCOPED_TRACE(name);
    OrvCanvasProjectLoad d = goldenDocument();
    spoil(d);
    const EncodedProject encoded = Codec::encodeDocument(d, QStringLiteral("bundle"));
    EXPECT_FALSE(encoded.status.ok());
    EXPECT_FALSE(encoded.status.error().isEmpty());
    EXPECT_TRUE(encoded.json.isEmpty());
  }
  // A stroke that failed leaves no cached text behind: mended, it is written.
  OrvCanvasProjectLoad d = goldenDocument();
  DrawStrokePtr s = d.sheets[0]->layers->items()[0]->strokes[0];
  s->width = nan;
  EXPECT_FALSE(Codec::encodeDocument(d).status.ok());
  s->width = 2;
  const EncodedProject mended = Codec::encodeDocument(d, QStringLiteral("bundle"));
  ASSERT_TRUE(mended.status.ok());
  EXPECT_EQ(mended.json.toStdString(), golden());
}

}  // namespace
}  // namespace orv::ui
