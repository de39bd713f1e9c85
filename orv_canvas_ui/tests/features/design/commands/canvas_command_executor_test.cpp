#include "orv_canvas_ui/src/features/design/commands/canvas_command_executor.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_command_codec.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_commands.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_image_commands.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_structural_commands.h"
#include "orv_canvas_ui/src/features/design/commands/canvas_structural_commands_json.h"
#include "orv_canvas_ui/src/features/design/history/canvas_history_manager.h"
#include "orv_design_core/src/photo/foto_pila.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

using namespace CanvasStructuralCommands;

DrawStrokePtr strokeAt(double x, std::int64_t seed) {
  auto out = std::make_shared<DrawStroke>();
  out->points = {StrokePoint(QPointF(x, 1)), StrokePoint(QPointF(x + 5, 2), 0.5)};
  out->seed = seed;
  return out;
}

DesignLayerPtr layer(const char* id, std::vector<DrawStrokePtr> strokes = {}) {
  auto out = std::make_shared<DesignLayer>();
  out->id = QString::fromLatin1(id);
  out->name = QStringLiteral("Livello %1").arg(id);
  out->strokes = std::move(strokes);
  return out;
}

ImageElementPtr image(const char* id) {
  auto out = std::make_shared<ImageElement>();
  out->id = QString::fromLatin1(id);
  out->position = QPointF(10, 20);
  out->size = QSizeF(100, 80);
  return out;
}

// Two sheets and the mannequin layers, held the way the editor holds them.
class FixtureDocument : public CanvasCommandHost {
 public:
  FixtureDocument() {
    auto first = std::make_shared<DesignLayerList>();
    first->add(layer("lay_a", {strokeAt(0, 11), strokeAt(10, 12)}));
    auto text = std::make_shared<TextElement>();
    text->id = QStringLiteral("txt_1");
    text->text = QStringLiteral("Rosa");
    (*first)[0]->texts.push_back(text);
    first->add(layer("lay_b", {strokeAt(20, 13)}));
    DesignLayerPtr withImages = layer("lay_c");
    withImages->images = {image("img_1"), image("img_2")};
    withImages->machineStrokes.push_back(
        std::make_shared<MachineStroke>(std::vector<MachineDot>{{}}, 0xFF112233));
    first->add(withImages);
    auto second = std::make_shared<DesignLayerList>();
    second->add(layer("lay_s2", {strokeAt(30, 14)}));
    sheets = {first, second};
    mannequin.add(layer("lay_m"));
  }

  // The document as its saved form would show it: every layer's header and elements, and
  // the editor's active layer and selection.
  std::string encoded() const {
    Json out = Json::object();
    Json list = Json::array();
    auto encodeLayers = [](const DesignLayerList& layers) {
      Json json = Json::array();
      for (const DesignLayerPtr& l : layers) {
        Json entry = CanvasCommandCodec::encodeLayerHeader(*l);
        entry["strokes"] = Json::array();
        for (const auto& s : l->strokes)
          entry["strokes"].push_back(OrvCanvasProjectCodec::encodeStrokeForHistory(*s));
        entry["machine"] = Json::array();
        for (const auto& s : l->machineStrokes) {
          entry["machine"].push_back(OrvCanvasProjectCodec::encodeMachineStrokeForHistory(*s));
        }
        entry["texts"] = Json::array();
        for (const auto& t : l->texts)
          entry["texts"].push_back(OrvCanvasProjectCodec::encodeTextForHistory(*t));
        entry["images"] = Json::array();
        for (const auto& i : l->images) {
          Json pose = poseOf(*i);
          pose["id"] = i->id;
          pose["fotoBaseId"] = i->fotoBaseId ? Json(*i->fotoBaseId) : Json(nullptr);
          pose["reg"] = FotoPila::toJson(*i->regolazioni);
          entry["images"].push_back(pose);
        }
        json.push_back(entry);
      }
      return json;
    };
    for (const auto& sheet : sheets) list.push_back(encodeLayers(*sheet));
    out["sheets"] = list;
    out["mannequin"] = encodeLayers(mannequin);
    out["active"] = activeIndex;
    out["selected"] = selected ? Json(*selected) : Json(nullptr);
    return dumpJson(out);
  }

  void mutate(const std::function<void()>& change) override {
    change();
    ++mutations;
  }
  DesignLayerPtr findLayerById(const QString& id) override {
    for (const auto& sheet : sheets) {
      for (const auto& l : *sheet) {
        if (l->id == id) return l;
      }
    }
    for (const auto& l : mannequin) {
      if (l->id == id) return l;
    }
    return nullptr;
  }
  ImageElementPtr findImageById(const QString& id) override {
    for (const auto& sheet : sheets) {
      for (const auto& l : *sheet) {
        for (const auto& i : l->images) {
          if (i->id == id) return i;
        }
      }
    }
    return nullptr;
  }
  DesignLayerList* layersForSheet(int sheet) override {
    if (sheet == -1) return &mannequin;
    if (sheet < 0 || size_t(sheet) >= sheets.size()) return nullptr;
    return sheets[size_t(sheet)].get();
  }
  DesignLayerList& activeLayers() override { return *sheets[0]; }
  void invalidateLayer(const QString& id, bool replayMetal) override {
    invalidated.push_back(id + (replayMetal ? "+metal" : ""));
  }
  void invalidateImageOnlyLayer(const QString& id) override { invalidated.push_back(id + "+images"); }
  void invalidateAllLayers() override { invalidated.push_back(QStringLiteral("*")); }
  int bumpImageHandles() override { return imageHandles++; }
  void setActiveLayerIndex(int sheet, int index) override {
    if (sheet == 0) activeIndex = std::clamp(index, 0, int(sheets[0]->length()) - 1);
  }
  void clampActiveLayerIndex() override {
    activeIndex = std::clamp(activeIndex, 0, std::max(0, int(sheets[0]->length()) - 1));
  }
  void setSelectedImage(const std::optional<QString>& id, bool) override { selected = id; }
  void deselectImage(const QString& id) override {
    if (selected == id) selected.reset();
  }
  void rehydrateImagePixels(const ImageElementPtr& element, const Json&, const QString&) override {
    rehydrated.push_back(element->id);
  }
  void releaseImagePixels(const QImage&) override { ++released; }

  std::vector<std::shared_ptr<DesignLayerList>> sheets;
  DesignLayerList mannequin;
  int activeIndex = 0;
  std::optional<QString> selected;
  int mutations = 0;
  int imageHandles = 0;
  int released = 0;
  std::vector<QString> invalidated;
  std::vector<QString> rehydrated;
};

Json headerOf(FixtureDocument& doc, const char* id) {
  return CanvasCommandCodec::encodeLayerHeader(*doc.findLayerById(QString::fromLatin1(id)));
}

Json fullLayer(const DesignLayer& l) {
  Json out = CanvasCommandCodec::encodeLayerHeader(l);
  out["strokes"] = Json::array();
  for (const auto& s : l.strokes) out["strokes"].push_back(OrvCanvasProjectCodec::encodeStrokeForHistory(*s));
  out["machine"] = Json::array();
  out["texts"] = Json::array();
  out["images"] = Json::array();
  return out;
}

struct KindCase {
  const char* name;
  std::function<CanvasCommandPtr(FixtureDocument&)> build;
};

std::vector<KindCase> everyKind() {
  return {
      {"stroke.add on an existing layer",
       [](FixtureDocument&) {
         return CanvasCommands::strokeAdd(0, QStringLiteral("lay_b"), false, std::nullopt,
                                          {strokeAt(40, 21)});
       }},
      {"stroke.add on a new layer",
       [](FixtureDocument&) {
         return CanvasCommands::strokeAdd(0, QStringLiteral("lay_new"), true,
                                          CanvasCommandCodec::encodeLayerHeader(*layer("lay_new")),
                                          {strokeAt(1, 22), strokeAt(2, 23)});
       }},
      {"text.add",
       [](FixtureDocument&) {
         TextElement text;
         text.id = QStringLiteral("txt_new");
         text.text = QStringLiteral("Nuovo");
         return CanvasCommands::textAdd(0, QStringLiteral("lay_a"), text);
       }},
      {"text.replace",
       [](FixtureDocument& doc) {
         const TextElement& before = *doc.findLayerById(QStringLiteral("lay_a"))->texts[0];
         TextElement after = *before.copia();
         after.text = QStringLiteral("Rose");
         after.rotation = 0.2;
         return CanvasCommands::textReplace(0, QStringLiteral("lay_a"), 0, before, after);
       }},
      {"layer.move", [](FixtureDocument&) { return CanvasCommands::layerMove(0, 0, 2); }},
      {"image.flip",
       [](FixtureDocument&) { return CanvasCommands::imageFlip(QStringLiteral("img_1"), true); }},
      {"image.transform",
       [](FixtureDocument& doc) {
         const Json before = CanvasCommands::geomJson(*doc.findImageById(QStringLiteral("img_2")));
         return CanvasCommands::imageTransform(QStringLiteral("img_2"), before,
                                               CanvasCommands::geomJson(QPointF(5, 6), QSizeF(7, 8), 0.25));
       }},
      {"image.add",
       [](FixtureDocument& doc) {
         return CanvasImageCommands::add(0, QStringLiteral("lay_c"), false, headerOf(doc, "lay_c"), 1, 2,
                                         OrvCanvasProjectCodec::encodeImageForHistory(*image("img_9")));
       }},
      {"image.add on a new layer",
       [](FixtureDocument&) {
         return CanvasImageCommands::add(0, QStringLiteral("lay_img"), true,
                                         CanvasCommandCodec::encodeLayerHeader(*layer("lay_img")), 0, 1,
                                         OrvCanvasProjectCodec::encodeImageForHistory(*image("img_8")));
       }},
      {"image.remove",
       [](FixtureDocument& doc) {
         return CanvasImageCommands::remove(
             0, QStringLiteral("lay_c"), false, headerOf(doc, "lay_c"), 0, 2,
             OrvCanvasProjectCodec::encodeImageForHistory(*doc.findImageById(QStringLiteral("img_1"))));
       }},
      {"image.raster",
       [](FixtureDocument&) {
         return CanvasImageCommands::raster(
             QStringLiteral("img_1"), QStringLiteral("lay_c"),
             Json{{"file", "history/blobs/a.png"},
                  {"x", 10.0},
                  {"y", 20.0},
                  {"w", 100.0},
                  {"h", 80.0},
                  {"rot", 0.0}},
             Json{{"file", "images/b.png"}, {"x", 1.0}, {"y", 2.0}, {"w", 50.0}, {"h", 40.0}, {"rot", 0.5}});
       }},
      {"layer.list",
       [](FixtureDocument& doc) {
         const auto ops =
             listOps({"lay_a", "lay_b", "lay_c"}, {"lay_c", "lay_x", "lay_a"}, [&](const QString& id) {
               const DesignLayerPtr found = doc.findLayerById(id);
               return std::optional(fullLayer(found ? *found : *layer("lay_x", {strokeAt(3, 31)})));
             });
         return layerList(*ops, 0);
       }},
      {"layer.content",
       [](FixtureDocument& doc) {
         const auto& strokes = doc.findLayerById(QStringLiteral("lay_a"))->strokes;
         std::vector<DrawStrokePtr> after = {strokes[1], strokeAt(50, 41)};
         const std::function<const DrawStroke*(const DrawStrokePtr&)> key = [](const DrawStrokePtr& s) {
           return s.get();
         };
         const std::function<Json(const DrawStrokePtr&)> encode = [](const DrawStrokePtr& s) {
           return OrvCanvasProjectCodec::encodeStrokeForHistory(*s);
         };
         return layerContent(QStringLiteral("lay_a"), 0,
                             indexedDiff<DrawStrokePtr, const DrawStroke*>(strokes, after, key, encode),
                             std::nullopt, std::nullopt, std::nullopt);
       }},
      {"layer.content of texts and images",
       [](FixtureDocument& doc) {
         const DesignLayerPtr a = doc.findLayerById(QStringLiteral("lay_a"));
         const DesignLayerPtr c = doc.findLayerById(QStringLiteral("lay_c"));
         auto added = std::make_shared<TextElement>();
         added->id = QStringLiteral("txt_2");
         const std::function<QString(const TextElementPtr&)> textKey = [](const TextElementPtr& t) {
           return t->id;
         };
         const std::function<Json(const TextElementPtr&)> textForm = [](const TextElementPtr& t) {
           return OrvCanvasProjectCodec::encodeTextForHistory(*t);
         };
         const std::function<QString(const ImageElementPtr&)> imageKey = [](const ImageElementPtr& i) {
           return i->id;
         };
         const std::function<Json(const ImageElementPtr&)> imageForm = [](const ImageElementPtr& i) {
           return OrvCanvasProjectCodec::encodeImageForHistory(*i);
         };
         Json both = Json::array();
         both.push_back(layerContent(QStringLiteral("lay_a"), 0, std::nullopt, std::nullopt,
                                     indexedDiff<TextElementPtr, QString>(a->texts, {added, a->texts[0]},
                                                                          textKey, textForm),
                                     std::nullopt)
                            ->toJson());
         both.push_back(layerContent(QStringLiteral("lay_c"), 0, std::nullopt, std::nullopt, std::nullopt,
                                     indexedDiff<ImageElementPtr, QString>(
                                         c->images, {c->images[1], image("img_5")}, imageKey, imageForm))
                            ->toJson());
         return std::make_shared<const CanvasCommand>(CanvasCommandKind::layerBatch, std::nullopt,
                                                      Json{{"cmds", both}});
       }},
      {"layer.props",
       [](FixtureDocument& doc) {
         Json after = headerOf(doc, "lay_b");
         after["name"] = "Rinominato";
         after["visible"] = false;
         after["groupId"] = "grp_1";
         after["groupOpacity"] = 0.5;
         return std::make_shared<const CanvasCommand>(
             CanvasCommandKind::layerProps, std::nullopt,
             Json{{"sheet", 0}, {"layerId", "lay_b"}, {"before", headerOf(doc, "lay_b")}, {"after", after}});
       }},
      {"image.geom",
       [](FixtureDocument& doc) {
         ImageElement moved = *doc.findImageById(QStringLiteral("img_2"));
         moved.position = QPointF(0, 0);
         moved.flipY = true;
         moved.opacity = 0.4;
         const auto diff = poseDiff(*doc.findImageById(QStringLiteral("img_2")), moved);
         return imageGeom(Json::array({Json{
             {"imageId", "img_2"}, {"layerId", "lay_c"}, {"before", diff->first}, {"after", diff->second}}}));
       }},
      {"doc.active",
       [](FixtureDocument&) {
         return docActive(0, {0, std::nullopt}, {2, QStringLiteral("img_1")}, false);
       }},
      {"layer.batch",
       [](FixtureDocument&) {
         return batch(
             {CanvasCommands::strokeAdd(0, QStringLiteral("lay_a"), false, std::nullopt, {strokeAt(60, 51)}),
              CanvasCommands::strokeAdd(-1, QStringLiteral("lay_m"), false, std::nullopt,
                                        {strokeAt(61, 52)})});
       }},
  };
}

TEST(CanvasCommandExecutor, EveryKindAppliesAndRevertsBackToTheSameDocument) {
  for (const KindCase& c : everyKind()) {
    FixtureDocument doc;
    const std::string original = doc.encoded();
    const CanvasCommandPtr built = c.build(doc);
    // The step runs from its log form, as after a reopen.
    const std::optional<CanvasCommand> command = CanvasCommand::fromJson(*parseJson(built->toJsonText()));
    ASSERT_TRUE(command) << c.name;
    CanvasCommandExecutor executor(doc);
    ASSERT_TRUE(executor.apply(*command)) << c.name;
    const std::string applied = doc.encoded();
    EXPECT_NE(applied, original) << c.name;
    ASSERT_TRUE(executor.revert(*command)) << c.name;
    EXPECT_EQ(doc.encoded(), original) << c.name;
    ASSERT_TRUE(executor.apply(*command)) << c.name;
    EXPECT_EQ(doc.encoded(), applied) << c.name;
  }
}

TEST(CanvasCommandExecutor, AStrokeRevertNeverRemovesStrokesThatAreNotTheCommands) {
  FixtureDocument doc;
  CanvasCommandExecutor executor(doc);
  // The log says a stroke was added to lay_a, but the document saved before it: lay_a
  // ends with a different stroke, which an undo must leave alone.
  const CanvasCommandPtr logged =
      CanvasCommands::strokeAdd(0, QStringLiteral("lay_a"), false, std::nullopt, {strokeAt(99, 77)});
  const std::string before = doc.encoded();
  EXPECT_FALSE(executor.revert(*logged));
  EXPECT_EQ(doc.encoded(), before);
}

TEST(CanvasCommandExecutor, ARestoredLogKeepsOnlyTheStepsTheSavedDocumentShows) {
  FixtureDocument doc;
  CanvasCommandExecutor executor(doc);
  const std::string saved = doc.encoded();
  auto add = [](double x, std::int64_t seed) {
    return CanvasCommands::strokeAdd(0, QStringLiteral("lay_a"), false, std::nullopt, {strokeAt(x, seed)});
  };
  const std::vector<CanvasCommandPtr> log = {add(100, 81), add(101, 82), add(102, 83)};
  // The log got all three strokes, the document was last saved after the second.
  ASSERT_TRUE(executor.apply(*log[0]));
  ASSERT_TRUE(executor.apply(*log[1]));
  const std::vector<CanvasCommandPtr> kept = executor.tailShownByDocument(log);
  EXPECT_EQ(kept, (std::vector<CanvasCommandPtr>{log[0], log[1]}));
  CanvasHistoryManager manager;
  manager.hydrateTypedTail(kept);
  while (const auto entry = manager.undo()) ASSERT_TRUE(executor.revert(*entry->command));
  EXPECT_EQ(doc.encoded(), saved);

  // A step the document lacks in the middle cuts off everything older than it.
  const std::vector<CanvasCommandPtr> gap = {log[0], add(7, 7), log[1]};
  EXPECT_EQ(executor.tailShownByDocument(gap), std::vector<CanvasCommandPtr>{});
  ASSERT_TRUE(executor.apply(*log[0]));
  ASSERT_TRUE(executor.apply(*log[1]));
  EXPECT_EQ(executor.tailShownByDocument({log[1], add(7, 7), log[0], log[1]}),
            (std::vector<CanvasCommandPtr>{log[0], log[1]}));

  // The document got a stroke the log never did: the logged step is kept, but its undo
  // refuses to take the newer stroke off.
  ASSERT_TRUE(executor.apply(*add(200, 91)));
  const std::string newer = doc.encoded();
  EXPECT_FALSE(executor.revert(*log[1]));
  EXPECT_EQ(doc.encoded(), newer);
}

TEST(CanvasCommandExecutor, AStrokeRecordedInAShorterFormIsStillRecognisedOnUndo) {
  FixtureDocument doc;
  CanvasCommandExecutor executor(doc);
  const std::string before = doc.encoded();
  // Only points, colour and seed: every other key takes its default.
  const CanvasCommand terse(CanvasCommandKind::strokeAdd, QStringLiteral("lay_b"),
                            Json{{"sheet", 0},
                                 {"layerId", "lay_b"},
                                 {"strokes", Json::array({Json{{"points", Json::array({Json::array({1, 2})})},
                                                               {"color", "#ff00ff00"},
                                                               {"seed", 5}}})}});
  ASSERT_TRUE(executor.apply(terse));
  EXPECT_TRUE(executor.revert(terse));
  EXPECT_EQ(doc.encoded(), before);
}

TEST(CanvasCommandExecutor, StrokeAddOnAMissingLayer) {
  FixtureDocument doc;
  CanvasCommandExecutor executor(doc);
  EXPECT_FALSE(executor.apply(
      *CanvasCommands::strokeAdd(0, QStringLiteral("lay_gone"), false, std::nullopt, {strokeAt(1, 1)})));
  auto header = layer("lay_new");
  header->blendMode = ImageBlendMode::multiply;
  header->visible = false;
  header->layerKind = DesignLayerKind::ink;
  ASSERT_TRUE(executor.apply(*CanvasCommands::strokeAdd(
      0, QStringLiteral("lay_new"), true, CanvasCommandCodec::encodeLayerHeader(*header), {strokeAt(1, 1)})));
  const DesignLayerPtr made = (*doc.sheets[0])[3];
  EXPECT_EQ(made->id, QStringLiteral("lay_new"));
  EXPECT_EQ(made->blendMode, ImageBlendMode::multiply);
  EXPECT_FALSE(made->visible);
  EXPECT_EQ(made->layerKind, DesignLayerKind::ink);
  EXPECT_EQ(made->strokes.size(), 1u);
}

TEST(CanvasCommandExecutor, TheOnlyLayerOfASheetStaysWhenItsStrokeIsUndone) {
  FixtureDocument doc;
  CanvasCommandExecutor executor(doc);
  const auto add = CanvasCommands::strokeAdd(1, QStringLiteral("lay_s2"), true, std::nullopt,
                                             {(*doc.sheets[1])[0]->strokes[0]});
  ASSERT_TRUE(executor.revert(*add));
  EXPECT_EQ(doc.sheets[1]->length(), 1u);
  EXPECT_TRUE((*doc.sheets[1])[0]->strokes.empty());
}

TEST(CanvasCommandExecutor, LayerMoveClampsAndIgnoresASourceOutsideTheList) {
  FixtureDocument doc;
  CanvasCommandExecutor executor(doc);
  ASSERT_TRUE(executor.apply(*CanvasCommands::layerMove(0, 0, 99)));
  EXPECT_EQ((*doc.sheets[0])[2]->id, QStringLiteral("lay_a"));
  const std::string before = doc.encoded();
  EXPECT_TRUE(executor.apply(*CanvasCommands::layerMove(0, 7, 0)));
  EXPECT_EQ(doc.encoded(), before);
  EXPECT_FALSE(executor.apply(CanvasCommand(CanvasCommandKind::layerMove, std::nullopt, Json{{"to", 1}})));
}

TEST(CanvasCommandExecutor, FlipTwiceAndTransformOfRotationOnly) {
  FixtureDocument doc;
  CanvasCommandExecutor executor(doc);
  const std::string before = doc.encoded();
  const auto flip = CanvasCommands::imageFlip(QStringLiteral("img_1"), false);
  executor.apply(*flip);
  EXPECT_TRUE(doc.findImageById(QStringLiteral("img_1"))->flipY);
  executor.apply(*flip);
  EXPECT_EQ(doc.encoded(), before);
  ASSERT_TRUE(executor.apply(
      *CanvasCommands::imageTransform(QStringLiteral("img_1"), Json::object(), Json{{"rot", 1.5}})));
  const ImageElementPtr img = doc.findImageById(QStringLiteral("img_1"));
  EXPECT_EQ(img->rotation, 1.5);
  EXPECT_EQ(img->position, QPointF(10, 20));
}

TEST(CanvasCommandExecutor, ABatchRunsEveryStepAndAnswersFalseForAFailedOne) {
  FixtureDocument doc;
  CanvasCommandExecutor executor(doc);
  const auto steps =
      batch({CanvasCommands::strokeAdd(0, QStringLiteral("lay_a"), false, std::nullopt, {strokeAt(1, 61)}),
             CanvasCommands::strokeAdd(0, QStringLiteral("lay_gone"), false, std::nullopt, {strokeAt(2, 62)}),
             CanvasCommands::strokeAdd(0, QStringLiteral("lay_b"), false, std::nullopt, {strokeAt(3, 63)})});
  EXPECT_FALSE(executor.apply(*steps));
  EXPECT_EQ(doc.findLayerById(QStringLiteral("lay_a"))->strokes.size(), 3u);
  EXPECT_EQ(doc.findLayerById(QStringLiteral("lay_b"))->strokes.size(), 2u);

  FixtureDocument untouched;
  CanvasCommandExecutor other(untouched);
  const std::string before = untouched.encoded();
  const CanvasCommand unknownStep(
      CanvasCommandKind::layerBatch, std::nullopt,
      Json{{"cmds", Json::array({steps->p()["cmds"][0], Json{{"t", "nope"}, {"p", {}}}})}});
  EXPECT_FALSE(other.apply(unknownStep));
  EXPECT_EQ(untouched.encoded(), before);
}

TEST(CanvasCommandExecutor, LayerListEdges) {
  FixtureDocument doc;
  CanvasCommandExecutor executor(doc);
  // Undoing an insert into a sheet of one layer would leave it empty: refused.
  const auto insertOnly = layerList(Json::array({Json{{"op", "insert"},
                                                      {"index", 0},
                                                      {"layerId", "lay_s2"},
                                                      {"layer", fullLayer(*(*doc.sheets[1])[0])}}}),
                                    1);
  EXPECT_FALSE(executor.revert(*insertOnly));
  EXPECT_EQ(doc.sheets[1]->length(), 1u);
  // Inserting a layer whose id is on another sheet is skipped.
  const auto duplicate = layerList(Json::array({Json{{"op", "insert"},
                                                     {"index", 0},
                                                     {"layerId", "lay_s2"},
                                                     {"layer", fullLayer(*(*doc.sheets[1])[0])}}}),
                                   0);
  EXPECT_TRUE(executor.apply(*duplicate));
  EXPECT_EQ(doc.sheets[0]->length(), 3u);
  const std::string before = doc.encoded();
  EXPECT_FALSE(
      executor.apply(*layerList(Json::array({Json{{"op", "move"}, {"index", 0}, {"to", 1}}, 5}), 0)));
  EXPECT_EQ(doc.encoded(), before);
}

// A layer taken out or put back makes only that layer's pixels again: the others keep theirs
// (a sheet of layers replayed whole took seconds). A move still redraws them all.
TEST(CanvasCommandExecutor, ALayerTakenOutOrPutBackRedrawsThatLayerAlone) {
  FixtureDocument doc;
  CanvasCommandExecutor executor(doc);
  const auto removal = layerList(
      Json::array({Json{
          {"op", "remove"}, {"index", 1}, {"layerId", "lay_b"}, {"layer", fullLayer(*(*doc.sheets[0])[1])}}}),
      0);
  ASSERT_TRUE(executor.apply(*removal));
  EXPECT_EQ(doc.invalidated, std::vector<QString>{"lay_b+metal"});
  EXPECT_EQ(doc.sheets[0]->length(), 2u);
  doc.invalidated.clear();
  ASSERT_TRUE(executor.revert(*removal));
  EXPECT_EQ(doc.invalidated, std::vector<QString>{"lay_b+metal"});
  ASSERT_EQ(doc.sheets[0]->length(), 3u);
  EXPECT_EQ((*doc.sheets[0])[1]->id, "lay_b");
  EXPECT_EQ((*doc.sheets[0])[1]->strokes.size(), 1u);
  doc.invalidated.clear();
  ASSERT_TRUE(executor.apply(*layerList(Json::array({Json{{"op", "move"}, {"index", 0}, {"to", 2}}}), 0)));
  EXPECT_EQ(doc.invalidated, std::vector<QString>{"*"});
}

TEST(CanvasCommandExecutor, LayerContentRemovesOnlyTheRecordedElements) {
  FixtureDocument doc;
  CanvasCommandExecutor executor(doc);
  const Json recorded = OrvCanvasProjectCodec::encodeStrokeForHistory(*strokeAt(0, 11));
  const Json foreign = OrvCanvasProjectCodec::encodeStrokeForHistory(*strokeAt(70, 99));
  // Position 7 does not exist and the stroke there is someone else's: nothing is removed.
  const auto stale =
      layerContent(QStringLiteral("lay_a"), 0,
                   Json{{"removed", Json::array({Json{{"i", 7}, {"v", foreign}}})}, {"added", Json::array()}},
                   std::nullopt, std::nullopt, std::nullopt);
  const std::string before = doc.encoded();
  EXPECT_FALSE(executor.apply(*stale));
  EXPECT_EQ(doc.encoded(), before);
  // A stale position still finds the recorded stroke elsewhere; an entry without "i" is
  // put at the end.
  const auto moved = layerContent(QStringLiteral("lay_a"), 0,
                                  Json{{"removed", Json::array({Json{{"i", 1}, {"v", recorded}}})},
                                       {"added", Json::array({Json{{"v", foreign}}})}},
                                  std::nullopt, std::nullopt, std::nullopt);
  EXPECT_TRUE(executor.apply(*moved));
  const auto& strokes = doc.findLayerById(QStringLiteral("lay_a"))->strokes;
  ASSERT_EQ(strokes.size(), 2u);
  EXPECT_EQ(strokes[0]->seed, 12);
  EXPECT_EQ(strokes[1]->seed, 99);
}

TEST(CanvasCommandExecutor, ImageGeomAndDocActiveEdges) {
  FixtureDocument doc;
  CanvasCommandExecutor executor(doc);
  const std::string before = doc.encoded();
  EXPECT_FALSE(
      executor.apply(*imageGeom(Json::array({Json{{"imageId", "img_gone"}, {"after", {{"x", 1}}}}}))));
  EXPECT_EQ(doc.encoded(), before);
  EXPECT_EQ(doc.imageHandles, 1);
  doc.activeIndex = 1;
  ASSERT_TRUE(executor.apply(
      CanvasCommand(CanvasCommandKind::docActive, std::nullopt,
                    Json{{"sheet", 0}, {"before", Json::object()}, {"after", {{"image", "img_2"}}}})));
  EXPECT_EQ(doc.selected, QStringLiteral("img_2"));
  EXPECT_EQ(doc.activeIndex, 1);
}

TEST(CanvasCommandExecutor, RasterSwapRestoresPixelsFromTheSideAndRefusesASideWithoutPixels) {
  FixtureDocument doc;
  CanvasCommandExecutor executor(doc);
  ImageElementPtr img = doc.findImageById(QStringLiteral("img_1"));
  img->image = QImage(4, 4, QImage::Format_ARGB32_Premultiplied);
  const auto noPixels = CanvasImageCommands::raster(QStringLiteral("img_1"), QStringLiteral("lay_c"),
                                                    Json::object(), Json{{"x", 1}, {"y", 2}});
  EXPECT_FALSE(executor.apply(*noPixels));
  const auto keepSize =
      CanvasImageCommands::raster(QStringLiteral("img_1"), QStringLiteral("lay_c"), Json::object(),
                                  Json{{"tk", "tk_1"}, {"w", 0}, {"h", 50}});
  ASSERT_TRUE(executor.apply(*keepSize));
  EXPECT_EQ(img->size, QSizeF(100, 80));
  EXPECT_FALSE(img->image);
  EXPECT_EQ(doc.released, 1);
  EXPECT_EQ(doc.rehydrated, std::vector<QString>{"img_1"});
}

FotoRegolazione step(double luminosita, std::optional<ZonaMaschera> zona = std::nullopt, bool attiva = true) {
  PhotoAdjustments a;
  a.params.brightness = luminosita;
  return FotoRegolazione{a, std::move(zona), attiva};
}

// A raster side as the editor records it and the log keeps it: its pixels written, and the
// base photo's stack under "foto" when that side had one.
Json rasterSide(const char* file, QPointF position, const std::optional<QString>& baseId,
                const std::vector<FotoRegolazione>& stack) {
  Json side = CanvasImageCommands::rasterSide(CanvasCommands::geomJson(position, QSizeF(100, 80), 0),
                                              QStringLiteral("tk_0"));
  if (baseId && !stack.empty()) side["foto"] = Json{{"id", *baseId}, {"reg", FotoPila::toJson(stack)}};
  CanvasImageCommands::bindBlob(side, QString::fromLatin1(file), 4, 4);
  return side;
}

TEST(CanvasCommandExecutor, RasterUndoAndRedoGiveBackTheAdjustmentStackOfEachSide) {
  ZonaTratto dot;
  dot.punti = {QPointF(0.1, 0.2)};
  const std::vector<FotoRegolazione> before = {step(0.2), step(-0.4, ZonaMaschera{}.conTratto(dot)),
                                               step(0.1, {}, false)};
  const std::vector<FotoRegolazione> after = {step(0.2), step(0.7)};
  const QString base = QStringLiteral("foto_1");
  struct Case {
    const char* name;
    std::vector<FotoRegolazione> held, beforeSide, afterSide;
    QString afterBaseId;
    std::vector<FotoRegolazione> applied;
  };
  const std::vector<Case> cases = {
      {"the stack changed on the same base photo", before, before, after, base, after},
      {"the edit dropped the stack", before, before, {}, base, {}},
      {"the edit made the first stack", {}, {}, after, base, after},
      {"the after side names another base photo", before, before, after, QStringLiteral("foto_2"), {}},
  };
  for (const Case& c : cases) {
    FixtureDocument doc;
    ImageElementPtr img = doc.findImageById(QStringLiteral("img_1"));
    img->image = QImage(4, 4, QImage::Format_ARGB32_Premultiplied);
    img->fotoBase = QImage(4, 4, QImage::Format_ARGB32_Premultiplied);
    img->fotoBaseId = base;
    img->regolazioni = std::make_shared<std::vector<FotoRegolazione>>(c.held);
    const FotoRegolazioni shared = img->regolazioni;
    const std::string original = doc.encoded();
    const CanvasCommandPtr built = CanvasImageCommands::raster(
        QStringLiteral("img_1"), QStringLiteral("lay_c"),
        rasterSide("history/blobs/img_1-aaaaaaaaaaaa.png", QPointF(10, 20), base, c.beforeSide),
        rasterSide("images/img_1-bbbbbbbbbbbb.png", QPointF(12, 20), c.afterBaseId, c.afterSide));
    const std::optional<CanvasCommand> command = CanvasCommand::fromJson(*parseJson(built->toJsonText()));
    ASSERT_TRUE(command) << c.name;
    CanvasCommandExecutor executor(doc);

    ASSERT_TRUE(executor.apply(*command)) << c.name;
    EXPECT_EQ(*img->regolazioni, c.applied) << c.name;
    // A copy of the element that shares the list keeps the stack it had.
    EXPECT_EQ(*shared, c.held) << c.name;
    const std::string applied = doc.encoded();
    ASSERT_TRUE(executor.revert(*command)) << c.name;
    EXPECT_EQ(*img->regolazioni, c.beforeSide) << c.name;
    EXPECT_EQ(doc.encoded(), original) << c.name;
    ASSERT_TRUE(executor.apply(*command)) << c.name;
    EXPECT_EQ(doc.encoded(), applied) << c.name;
    EXPECT_EQ(img->fotoBaseId, base) << c.name;
  }
}

TEST(CanvasCommandExecutor, WrongTypes) {
  FixtureDocument doc;
  CanvasCommandExecutor executor(doc);
  EXPECT_FALSE(executor.apply(CanvasCommand(CanvasCommandKind::strokeAdd, std::nullopt, Json::object())));
  EXPECT_THROW(executor.apply(
                   CanvasCommand(CanvasCommandKind::layerMove, std::nullopt, Json{{"from", "0"}, {"to", 1}})),
               CommandTypeError);
  EXPECT_THROW(executor.apply(CanvasCommand(CanvasCommandKind::imageFlip, std::nullopt,
                                            Json{{"imageId", "img_1"}, {"horizontal", 1}})),
               CommandTypeError);
}

// Every payload of `p` with one field cut (left out) or given a value of another type, at
// any depth: an object's keys and an array's entries.
std::vector<std::pair<std::string, Json>> cutPayloads(const Json& p) {
  std::vector<std::pair<std::string, Json>> out;
  std::function<void(const Json::json_pointer&, const Json&)> walk = [&](const Json::json_pointer& at,
                                                                         const Json& value) {
    if (!at.empty()) {
      Json cut = p;
      const Json::json_pointer parent = at.parent_pointer();
      if (cut.at(parent).is_object()) {
        cut.at(parent).erase(at.back());
      } else {
        cut.at(parent).erase(std::stoul(at.back()));
      }
      out.emplace_back(at.to_string() + " cut", std::move(cut));
      Json retyped = p;
      retyped.at(at) = value.is_string() ? Json::object() : Json("?");
      out.emplace_back(at.to_string() + " retyped", std::move(retyped));
    }
    if (value.is_object()) {
      for (const auto& [key, child] : value.items()) walk(at / key, child);
    } else if (value.is_array()) {
      for (size_t i = 0; i < value.size(); ++i) walk(at / i, value[i]);
    }
  };
  walk(Json::json_pointer(), p);
  return out;
}

// A malformed payload (a value of the wrong type anywhere) changes nothing; a step that
// cannot be taken changes nothing either, except for the kinds that skip the parts that
// cannot be taken and answer false (a log restored after a crash may name elements the
// document no longer has).
TEST(CanvasCommandExecutor, APayloadCutAtAnyFieldIsTakenWholeOrChangesNothing) {
  const auto skipsParts = [](CanvasCommandKind kind) {
    return kind == CanvasCommandKind::layerContent || kind == CanvasCommandKind::layerList ||
           kind == CanvasCommandKind::layerBatch;
  };
  for (const KindCase& c : everyKind()) {
    FixtureDocument probe;
    const CanvasCommandPtr built = c.build(probe);
    for (const bool revert : {false, true}) {
      for (const auto& [where, cut] : cutPayloads(built->p())) {
        FixtureDocument doc;
        CanvasCommandExecutor executor(doc);
        if (revert) {
          ASSERT_TRUE(executor.apply(*built)) << c.name;
        }
        const std::string before = doc.encoded();
        const CanvasCommand command(built->kind(), built->layerId(), cut);
        bool taken = false;
        bool malformed = false;
        try {
          taken = revert ? executor.revert(command) : executor.apply(command);
        } catch (const CommandTypeError&) {
          malformed = true;
        }
        if (malformed || (!taken && !skipsParts(built->kind()))) {
          EXPECT_EQ(doc.encoded(), before) << c.name << (revert ? " revert " : " apply ") << where;
        }
      }
    }
  }
}

}  // namespace
}  // namespace orv::ui
