// What a save costs when nothing changed, and the base photos that ride along with images.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <functional>

#include "orv_canvas_ui/src/features/design/bundle/bundle_blob_sink.h"
#include "orv_canvas_ui/src/features/design/bundle/project_bundle_store.h"
#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/tests/features/design/bundle_test_support.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "orv_design_core/src/photo/foto_pila.h"
#include "platform/src/json/json.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

using Codec = OrvCanvasProjectCodec;
using testing::filled;
using testing::LogCapture;
using testing::parse;
using testing::pngOf;

FotoRegolazione exposureStep(double exposure) {
  FotoRegolazione s;
  s.adjustments.params.exposure = exposure;
  return s;
}

// An image whose shown pixels are the adjustments' result over its base photo.
ImageElementPtr adjustedPhoto(const QString& id) {
  auto e = std::make_shared<ImageElement>();
  e->id = id;
  e->size = QSizeF(40, 30);
  e->image = filled(4, 3, Qt::red);
  e->fotoBase = filled(4, 3, Qt::blue);
  e->fotoBaseId = QStringLiteral("base_") + id;
  e->regolazioni =
      std::make_shared<std::vector<FotoRegolazione>>(std::vector<FotoRegolazione>{exposureStep(0.5)});
  FotoPila::segnaRisultato(*e->image);
  return e;
}

// Counts what really reaches the folder: a file written, not a ref found already there.
struct Folder {
  orv::testing::TempDir dir;
  BundleBlobSink sink{dir.path()};
  BlobWriter writer = sink.writer();
  BlobReader reader = [this](const QString& ref) -> std::optional<QByteArray> {
    const std::string bytes = orv::testing::readFileBytes(ProjectBundleStore::_join(dir.path(), ref));
    if (bytes.empty()) return std::nullopt;
    return QByteArray::fromStdString(bytes);
  };
};

TEST(ProjectBasePhotoJson, WrittenInlineOrAsBlobAfterTheImage) {
  const ImageElementPtr e = adjustedPhoto(QStringLiteral("i/1"));
  const Json inlined = Codec::encodeImageElement(e, nullptr, nullptr);
  ASSERT_TRUE(inlined.contains("foto"));
  EXPECT_EQ(std::prev(inlined.end()).key(), "foto");
  const Json& foto = inlined["foto"];
  std::vector<std::string> keys;
  for (const auto& [key, value] : foto.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "reg", "pngBase64"}));
  EXPECT_EQ(foto["id"], "base_i/1");
  EXPECT_EQ(foto["reg"][0]["a"]["p"], parse(R"({"ex":0.5})"));
  EXPECT_EQ(FotoPila::fromJson(foto["reg"]), std::vector<FotoRegolazione>{exposureStep(0.5)});

  Folder folder;
  const Json blob = Codec::encodeImageElement(e, nullptr, &folder.writer);
  const QString file = QString::fromStdString(blob["foto"]["file"]);
  EXPECT_TRUE(file.startsWith(QStringLiteral("images/i_1-base-"))) << file.toStdString();
  EXPECT_TRUE(file.endsWith(QStringLiteral(".png")));
  EXPECT_FALSE(blob["foto"].contains("pngBase64"));
  EXPECT_EQ(folder.sink.filesWritten(), 2);  // the image and its base photo
  EXPECT_EQ(folder.reader(file), QByteArray::fromBase64(QByteArray::fromStdString(foto["pngBase64"])));
}

TEST(ProjectBasePhotoJson, NotWrittenOncePaintedOverOrWithoutAdjustments) {
  const ImageElementPtr e = adjustedPhoto(QStringLiteral("p"));
  e->image = filled(4, 3, Qt::green);  // new pixels, not the adjustments' result
  EXPECT_FALSE(Codec::encodeImageElement(e, nullptr, nullptr).contains("foto"));
  const ImageElementPtr bare = adjustedPhoto(QStringLiteral("q"));
  bare->regolazioni->clear();
  EXPECT_FALSE(Codec::encodeImageElement(bare, nullptr, nullptr).contains("foto"));
  // Pixels evicted to their blob say nothing against the base photo.
  const ImageElementPtr evicted = adjustedPhoto(QStringLiteral("r"));
  evicted->image.reset();
  evicted->pixelSuDisco = std::make_shared<PixelSuDisco>(QStringLiteral("images/r-1.png"), 4, 3);
  EXPECT_TRUE(Codec::encodeImageElement(evicted, nullptr, nullptr).contains("foto"));
}

TEST(ProjectBasePhotoJson, AFailedBlobWriteDropsOnlyTheBasePhoto) {
  Folder folder;
  const BlobWriter noBases = [&](const QString& ref, const QByteArray& bytes) {
    if (ref.contains(QStringLiteral("-base-")))
      return BlobWrite{Status::failure(QStringLiteral("disco pieno")), {}};
    return folder.writer(ref, bytes);
  };
  LogCapture log;
  ProjectCodecStats stats;
  const Json out = Codec::encodeImageElement(adjustedPhoto(QStringLiteral("f")), &stats, &noBases);
  EXPECT_TRUE(out["file"].is_string());
  EXPECT_FALSE(out.contains("foto"));
  EXPECT_EQ(stats.skippedImages, 0);
  EXPECT_TRUE(log.has(QStringLiteral("[project_codec] foto di partenza non salvata: disco pieno")));
}

TEST(ProjectBasePhotoJson, ReadBackItStaysLiveAndIsWrittenAgainUnchanged) {
  const ImageElementPtr e = adjustedPhoto(QStringLiteral("b"));
  const Json written = Codec::encodeImageElement(e, nullptr, nullptr);
  const ImageElementPtr read = Codec::_decodeImage(written, nullptr, nullptr);
  ASSERT_TRUE(read->image && read->fotoBase);
  EXPECT_EQ(read->fotoBaseId, QStringLiteral("base_b"));
  EXPECT_EQ(*read->regolazioni, std::vector<FotoRegolazione>{exposureStep(0.5)});
  EXPECT_TRUE(read->regolazioniVive());
  const auto before = Codec::counters();
  EXPECT_EQ(Codec::encodeImageElement(read, nullptr, nullptr), written);
  EXPECT_EQ(Codec::counters().pngEncodes, before.pngEncodes);  // bytes kept from the read

  Json noId = written;
  noId["foto"].erase("id");
  EXPECT_EQ(Codec::_decodeImage(noId, nullptr, nullptr)->fotoBaseId, QStringLiteral("base_b"));
}

TEST(ProjectBasePhotoJson, ReadingFailuresLeaveTheImageWithoutABasePhoto) {
  const Json written = Codec::encodeImageElement(adjustedPhoto(QStringLiteral("c")), nullptr, nullptr);
  struct Case {
    const char* name;
    std::function<void(Json&)> spoil;
    const char* log;
  };
  const std::vector<Case> cases = {
      {"empty stack", [](Json& o) { o["foto"]["reg"] = Json::array(); }, nullptr},
      {"stack not a list", [](Json& o) { o["foto"]["reg"] = Json::object(); }, nullptr},
      {"no bytes", [](Json& o) { o["foto"].erase("pngBase64"); }, nullptr},
      {"blob without reader", [](Json& o) { o["foto"]["file"] = "images/c-base-1.png"; }, nullptr},
      {"bad base64", [](Json& o) { o["foto"]["pngBase64"] = "***"; }, "foto di partenza non riletta: "},
      {"not a PNG", [](Json& o) { o["foto"]["pngBase64"] = "AAAA"; }, "foto di partenza non riletta: "},
      {"id of the wrong kind", [](Json& o) { o["foto"]["id"] = 4; }, "foto di partenza non riletta: "},
      {"shown pixels not restored", [](Json& o) { o["pngBase64"] = nullptr; }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json object = written;
    c.spoil(object);
    LogCapture log;
    ProjectCodecStats stats;
    const ImageElementPtr read = Codec::_decodeImage(object, nullptr, &stats);
    EXPECT_FALSE(read->fotoBase);
    EXPECT_TRUE(read->regolazioni->empty());
    EXPECT_EQ(stats.skippedImages, 0);
    if (c.log) {
      EXPECT_TRUE(log.has(QStringLiteral("[project_codec] ") + QString::fromLatin1(c.log))) << c.log;
    }
  }
}

DrawStrokePtr line(double y, const char* brush) {
  auto s = std::make_shared<DrawStroke>();
  for (int i = 0; i < 20; ++i) s->points.emplace_back(QPointF(i, y + i * 0.5), 0.5 + i * 0.01);
  s->brushId = QString::fromLatin1(brush);
  s->seed = qint64(y);
  return s;
}

// Two sheets with strokes, a mask, machine strokes, texts, an adjusted photo, a plain
// image, an evicted image and a client reference with its preview inline.
OrvCanvasProjectLoad everyKindOfContent() {
  auto ink = std::make_shared<DesignLayer>();
  ink->id = QStringLiteral("ink");
  ink->strokes = {line(1, "b.one"), line(2, "b.two"), line(3, "b.one")};
  ink->maschera = std::make_shared<MascheraLivello>(MascheraLivello{.tratti = {line(4, "b.mask")}});
  ink->machineStrokes = {std::make_shared<MachineStroke>(std::vector<MachineDot>(3), 0xff101010u)};
  auto text = std::make_shared<TextElement>();
  text->id = QStringLiteral("t");
  ink->texts = {text};
  auto photos = std::make_shared<DesignLayer>();
  photos->id = QStringLiteral("photos");
  auto plain = std::make_shared<ImageElement>();
  plain->id = QStringLiteral("plain");
  plain->image = filled(5, 5, Qt::yellow);
  auto evicted = std::make_shared<ImageElement>();
  evicted->id = QStringLiteral("evicted");
  evicted->pixelSuDisco = std::make_shared<PixelSuDisco>(QStringLiteral("images/evicted-0.png"), 8, 8);
  photos->images = {adjustedPhoto(QStringLiteral("photo")), plain, evicted};
  auto first = std::make_shared<DesignCanvasSheet>();
  first->id = QStringLiteral("one");
  first->layers = DesignLayerList::plain({ink, photos});
  auto more = std::make_shared<DesignLayer>();
  more->id = QStringLiteral("more");
  more->strokes = {line(5, "b.two")};
  auto second = std::make_shared<DesignCanvasSheet>();
  second->id = QStringLiteral("two");
  second->layers = DesignLayerList::plain({more});

  OrvCanvasProjectLoad d;
  d.sheets = {first, second};
  d.brushes = {{QStringLiteral("b.one"), BrushEngineConfig{}},
               {QStringLiteral("b.two"), BrushEngineConfig{}}};
  ClientReferenceRecord reference;
  reference.id = QStringLiteral("ref");
  reference.pngBase64 = QString::fromLatin1(pngOf(filled(3, 3, Qt::cyan)).toBase64());
  d.clientReferences = {reference};
  return d;
}

struct Cost {
  int strokeEncodes;
  int pngEncodes;
  int hashes;
  int blobWrites;
};

Cost costOf(const std::function<void()>& save, const BundleBlobSink& sink) {
  const auto before = Codec::counters();
  const int written = sink.filesWritten();
  save();
  const auto after = Codec::counters();
  return {after.strokeEncodes - before.strokeEncodes, after.pngEncodes - before.pngEncodes,
          after.hashes - before.hashes, sink.filesWritten() - written};
}

void expectFree(const Cost& cost) {
  EXPECT_EQ(cost.strokeEncodes, 0);
  EXPECT_EQ(cost.pngEncodes, 0);
  EXPECT_EQ(cost.hashes, 0);
  EXPECT_EQ(cost.blobWrites, 0);
}

TEST(ProjectDocumentUnchangedSave, DoesNoStrokeOrPngEncodesHashesOrBlobWrites) {
  Folder folder;
  const OrvCanvasProjectLoad d = everyKindOfContent();
  EncodedProject first, second;
  const Cost cold =
      costOf([&] { first = Codec::encodeDocument(d, QStringLiteral("bundle"), nullptr, &folder.writer); },
             folder.sink);
  ASSERT_TRUE(first.status.ok()) << first.status.error().toStdString();
  EXPECT_EQ(cold.strokeEncodes, 5);  // four layer strokes and the mask's
  EXPECT_EQ(cold.pngEncodes, 3);     // two images and one base photo
  EXPECT_EQ(cold.blobWrites, 4);     // and the client reference's preview
  const Cost warm =
      costOf([&] { second = Codec::encodeDocument(d, QStringLiteral("bundle"), nullptr, &folder.writer); },
             folder.sink);
  expectFree(warm);
  EXPECT_EQ(second.json, first.json);

  // Inline saves of the same document cost nothing new either.
  EncodedProject inlined;
  const Cost inlineCost = costOf([&] { inlined = Codec::encodeDocument(d); }, folder.sink);
  expectFree(inlineCost);
  EXPECT_TRUE(inlined.json.contains("\"pngBase64\""));

  // One sample changed in place: that stroke alone is encoded again.
  d.sheets[0]->layers->items()[0]->strokes[1]->points.set(3, StrokePoint(QPointF(99, 99)));
  const Cost oneStroke =
      costOf([&] { second = Codec::encodeDocument(d, QStringLiteral("bundle"), nullptr, &folder.writer); },
             folder.sink);
  EXPECT_EQ(oneStroke.strokeEncodes, 1);
  EXPECT_EQ(oneStroke.pngEncodes + oneStroke.hashes + oneStroke.blobWrites, 0);
  EXPECT_NE(second.json, first.json);
}

TEST(ProjectDocumentUnchangedSave, ALoadedProjectSavesBackTheSameTextWithoutWritingBlobs) {
  Folder folder;
  const EncodedProject saved =
      Codec::encodeDocument(everyKindOfContent(), QStringLiteral("bundle"), nullptr, &folder.writer);
  ASSERT_TRUE(saved.status.ok());
  ProjectCodecStats stats;
  LogCapture log;
  const std::optional<OrvCanvasProjectLoad> loaded =
      Codec::decodeDocument(saved.json.toStdString(), &folder.reader, &stats);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(stats.skippedImages, 1);  // the evicted image's blob was never in this folder
  const ImageElementPtr photo = loaded->sheets[0]->layers->items()[1]->images[0];
  EXPECT_TRUE(photo->regolazioniVive());
  ASSERT_EQ(loaded->clientReferences.size(), 1u);
  EXPECT_TRUE(loaded->clientReferences[0].pngBase64);

  EncodedProject again;
  const Cost reload = costOf(
      [&] { again = Codec::encodeDocument(*loaded, QStringLiteral("bundle"), nullptr, &folder.writer); },
      folder.sink);
  EXPECT_EQ(again.json, saved.json);
  EXPECT_EQ(reload.pngEncodes, 0);  // PNG bytes kept from the read
  EXPECT_EQ(reload.blobWrites, 0);
  const Cost next = costOf(
      [&] { again = Codec::encodeDocument(*loaded, QStringLiteral("bundle"), nullptr, &folder.writer); },
      folder.sink);
  expectFree(next);
  EXPECT_EQ(again.json, saved.json);
}

// The same document with every stroke a new object of the same content: nothing of it
// was ever saved, so its text is written from scratch.
OrvCanvasProjectLoad unsaved(const OrvCanvasProjectLoad& d) {
  const auto fresh = [](const std::vector<DrawStrokePtr>& strokes) {
    std::vector<DrawStrokePtr> out;
    for (const DrawStrokePtr& s : strokes) out.push_back(std::make_shared<DrawStroke>(*s));
    return out;
  };
  OrvCanvasProjectLoad out = d;
  out.sheets.clear();
  for (const DesignCanvasSheetPtr& sheet : d.sheets) {
    std::vector<DesignLayerPtr> layers;
    for (const DesignLayerPtr& layer : sheet->layers->items()) {
      auto copy = std::make_shared<DesignLayer>(*layer);
      copy->strokes = fresh(layer->strokes);
      if (layer->maschera) {
        copy->maschera = std::make_shared<MascheraLivello>(*layer->maschera);
        copy->maschera->tratti = fresh(layer->maschera->tratti);
      }
      layers.push_back(copy);
    }
    auto sheetCopy = std::make_shared<DesignCanvasSheet>(*sheet);
    sheetCopy->layers = DesignLayerList::plain(std::move(layers));
    out.sheets.push_back(sheetCopy);
  }
  return out;
}

TEST(ProjectDocumentChangedInPlace, EveryEditReachesTheNextSave) {
  using Edit = std::function<void(OrvCanvasProjectLoad&)>;
  const auto onStroke = [](std::function<void(DrawStroke&)> edit) -> Edit {
    return [edit](OrvCanvasProjectLoad& d) { edit(*d.sheets[0]->layers->items()[0]->strokes[1]); };
  };
  const auto onLayer = [](std::function<void(DesignLayer&)> edit) -> Edit {
    return [edit](OrvCanvasProjectLoad& d) { edit(*d.sheets[0]->layers->items()[0]); };
  };
  const StrokePoint p(QPointF(7.5, -3), 0.25, 0.5, 1);
  struct Case {
    const char* name;
    Edit edit;
  };
  const std::vector<Case> cases = {
      {"sample replaced", onStroke([&](DrawStroke& s) { s.points.set(2, p); })},
      {"sample added", onStroke([&](DrawStroke& s) { s.points.push_back(p); })},
      {"sample emplaced",
       onStroke([](DrawStroke& s) { s.points.emplace_back(QPointF(1, 1), 1, 0, 0, 0.5, 0.5); })},
      {"sample dropped", onStroke([](DrawStroke& s) { s.points.pop_back(); })},
      {"samples erased",
       onStroke([](DrawStroke& s) { s.points.erase(s.points.begin(), s.points.begin() + 3); })},
      {"sample inserted", onStroke([&](DrawStroke& s) { s.points.insert(s.points.begin(), p); })},
      {"samples cleared", onStroke([](DrawStroke& s) { s.points.clear(); })},
      {"samples assigned", onStroke([&](DrawStroke& s) { s.points = std::vector<StrokePoint>(3, p); })},
      {"samples moved in place", onStroke([](DrawStroke& s) {
         for (StrokePoint& q : s.points.modifica()) q = q.spostato(q.position() * 2);
       })},
      {"color", onStroke([](DrawStroke& s) { s.color = 0xff336699u; })},
      {"width", onStroke([](DrawStroke& s) { s.width = 3.5; })},
      {"width to minus zero",
       [](OrvCanvasProjectLoad& d) {
         auto& s = *d.sheets[0]->layers->items()[0]->strokes[0];
         s.width = 0.0;
         OrvCanvasProjectCodec::encodeDocument(d);
         s.width = -0.0;
       }},
      {"eraser", onStroke([](DrawStroke& s) { s.isEraser = true; })},
      {"soft eraser", onStroke([](DrawStroke& s) { s.softEraser = true; })},
      {"pen speed opacity", onStroke([](DrawStroke& s) { s.penSpeedOpacity = false; })},
      {"pressure width", onStroke([](DrawStroke& s) { s.pressureWidth = true; })},
      {"brush", onStroke([](DrawStroke& s) { s.brushId = QStringLiteral("b.three"); })},
      {"no brush", onStroke([](DrawStroke& s) { s.brushId.reset(); })},
      {"smoothness", onStroke([](DrawStroke& s) { s.smoothness = 0.25; })},
      {"width scale", onStroke([](DrawStroke& s) { s.widthScale = 2; })},
      {"opacity scale", onStroke([](DrawStroke& s) { s.opacityScale = 0.5; })},
      {"wet mix", onStroke([](DrawStroke& s) { s.wetMix = 0.5; })},
      {"seed", onStroke([](DrawStroke& s) { s.seed = 4242; })},
      {"measure quote", onStroke([](DrawStroke& s) { s.isMeasureQuote = true; })},
      {"measure label", onStroke([](DrawStroke& s) { s.etichettaMisura = QStringLiteral("3 cm"); })},
      {"needles", onStroke([](DrawStroke& s) { s.aghi = 7; })},
      {"skin", onStroke([](DrawStroke& s) { s.pelle = 0.5; })},
      {"needle px", onStroke([](DrawStroke& s) { s.agoPx = 2.5; })},
      {"inside the line", onStroke([](DrawStroke& s) { s.dentroLaLinea = true; })},
      {"zone", onStroke([](DrawStroke& s) {
         s.zona = ZonaScelta({PezzoZona{.punti = {QPointF(0, 0), QPointF(5, 5)}}});
       })},
      {"adjustments", onStroke([](DrawStroke& s) { s.regolazioni = RegolazioniTratto{.flow = 0.5}; })},
      {"adjustments changed in place",
       [](OrvCanvasProjectLoad& d) {
         auto& s = *d.sheets[0]->layers->items()[0]->strokes[1];
         s.regolazioni = RegolazioniTratto{.flow = 0.5};
         OrvCanvasProjectCodec::encodeDocument(d);
         s.regolazioni->flow = 0.75;
       }},
      {"live samples", onStroke([](DrawStroke& s) {
         s.vivo = std::make_shared<const CampioniDalVivo>(CampioniDalVivo{{1, 2, 3, 4, 5, 6}});
       })},
      {"stroke added", onLayer([](DesignLayer& l) { l.strokes.push_back(line(8, "b.one")); })},
      {"stroke removed", onLayer([](DesignLayer& l) { l.strokes.erase(l.strokes.begin()); })},
      {"strokes swapped", onLayer([](DesignLayer& l) { std::swap(l.strokes[0], l.strokes[2]); })},
      {"stroke replaced by an edited copy",
       onLayer([](DesignLayer& l) { l.strokes[1] = l.strokes[1]->copyWith({.width = 9.0}); })},
      {"mask stroke edited", onLayer([&](DesignLayer& l) { l.maschera->tratti[0]->points.set(0, p); })},
      {"mask stroke added", onLayer([](DesignLayer& l) { l.maschera->tratti.push_back(line(9, "b.mask")); })},
      {"mask inverted", onLayer([](DesignLayer& l) { l.maschera->invertita = true; })},
      {"layer renamed", onLayer([](DesignLayer& l) { l.name = QStringLiteral("Ombre"); })},
      {"layer id changed", onLayer([](DesignLayer& l) { l.id = QStringLiteral("more"); })},
      {"strokes moved to a layer of the same id",
       [](OrvCanvasProjectLoad& d) {
         const auto& layers = d.sheets[0]->layers->items();
         layers[1]->id = layers[0]->id;
         std::swap(layers[0]->strokes, layers[1]->strokes);
       }},
      {"second sheet stroke",
       [&](OrvCanvasProjectLoad& d) { d.sheets[1]->layers->items()[0]->strokes[0]->points.set(0, p); }},
      {"document width", [](OrvCanvasProjectLoad& d) { d.docWidthMm = 300; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OrvCanvasProjectLoad d = everyKindOfContent();
    const EncodedProject before = Codec::encodeDocument(d);
    ASSERT_TRUE(before.status.ok());
    ASSERT_EQ(Codec::encodeDocument(d).json, before.json);
    c.edit(d);
    const EncodedProject after = Codec::encodeDocument(d);
    ASSERT_TRUE(after.status.ok()) << after.status.error().toStdString();
    EXPECT_NE(after.json, before.json);
    EXPECT_EQ(after.json, Codec::encodeDocument(unsaved(d)).json);
    // And the save after that, with nothing changed again, gives the same text.
    EXPECT_EQ(Codec::encodeDocument(d).json, after.json);
  }
}

TEST(ProjectDocumentChangedInPlace, TwoDocumentsSavedInTurnKeepTheirOwnText) {
  OrvCanvasProjectLoad a = everyKindOfContent();
  OrvCanvasProjectLoad b = unsaved(a);  // the same layer ids, other strokes
  b.sheets[0]->layers->items()[0]->strokes[0]->points.set(0, StrokePoint(QPointF(50, 50)));
  const QByteArray firstA = Codec::encodeDocument(a).json;
  const QByteArray firstB = Codec::encodeDocument(b).json;
  ASSERT_NE(firstA, firstB);
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(Codec::encodeDocument(a).json, firstA);
    EXPECT_EQ(Codec::encodeDocument(b).json, firstB);
  }
  EXPECT_EQ(Codec::encodeDocument(unsaved(a)).json, firstA);
}

// Saves after a first one, each after an edit of the kinds the editor makes in place: every
// save writes what a save of the same content never saved before writes, and the save after
// it, with nothing changed, copies every stroke array whole without reading a stroke.
TEST(ProjectDocumentWholeArrays, EveryEditReachesTheSaveAndAQuietSaveReadsNoStroke) {
  using Edit = std::function<void(OrvCanvasProjectLoad&)>;
  const auto ink = [](OrvCanvasProjectLoad& d) -> DesignLayer& { return *d.sheets[0]->layers->items()[0]; };
  std::vector<DrawStrokePtr> undone;  // the strokes an undo restores
  const StrokePoint p(QPointF(4, 4), 0.75);
  struct Case {
    const char* name;
    Edit edit;
    // The edit ends on the content it started from.
    bool backToFirst = false;
  };
  const std::vector<Case> cases = {
      {"stroke added", [&](OrvCanvasProjectLoad& d) { ink(d).strokes.push_back(line(11, "b.two")); }},
      {"live stroke grown after a save in its middle",
       [&](OrvCanvasProjectLoad& d) {
         DrawStrokePtr live = line(12, "b.one");
         ink(d).strokes.push_back(live);
         ASSERT_TRUE(Codec::encodeDocument(d).status.ok());
         live->points.push_back(p);
         live->points.emplace_back(QPointF(5, 6), 0.5);
       }},
      {"stroke erased", [&](OrvCanvasProjectLoad& d) { ink(d).strokes.erase(ink(d).strokes.begin() + 1); }},
      {"samples cut by an eraser",
       [&](OrvCanvasProjectLoad& d) {
         DrawStroke& s = *ink(d).strokes[0];
         s.points.erase(s.points.begin() + 5, s.points.end());
       }},
      {"strokes moved",
       [&](OrvCanvasProjectLoad& d) {
         for (const DrawStrokePtr& s : ink(d).strokes) {
           for (StrokePoint& q : s->points.modifica()) q = q.spostato(q.position() + QPointF(3, -2));
         }
       }},
      {"stroke scaled, width and zone in place",
       [&](OrvCanvasProjectLoad& d) {
         DrawStroke& s = *ink(d).strokes[2];
         s.widthScale *= 1.5;
         s.zona = ZonaScelta({PezzoZona{.punti = {QPointF(0, 0), QPointF(9, 9)}}});
       }},
      {"undo restores the strokes before",
       [&](OrvCanvasProjectLoad& d) {
         undone = ink(d).strokes;
         ink(d).strokes.push_back(line(13, "b.one"));
         ASSERT_TRUE(Codec::encodeDocument(d).status.ok());
         ink(d).strokes = undone;
       },
       true},
      {"redo puts the stroke back",
       [&](OrvCanvasProjectLoad& d) {
         const DrawStrokePtr again = line(14, "b.two");
         ink(d).strokes.push_back(again);
         ASSERT_TRUE(Codec::encodeDocument(d).status.ok());
         ink(d).strokes.pop_back();
         ASSERT_TRUE(Codec::encodeDocument(d).status.ok());
         ink(d).strokes.push_back(again);
       }},
      {"stroke restored from a snapshot in place",
       [&](OrvCanvasProjectLoad& d) {
         DrawStroke& s = *ink(d).strokes[1];
         const DrawStroke before = s;
         s.points.set(0, p);
         s.color = 0xff00ff00u;
         ASSERT_TRUE(Codec::encodeDocument(d).status.ok());
         s = before;
       },
       true},
      {"text edited", [&](OrvCanvasProjectLoad& d) { ink(d).texts[0]->text = QStringLiteral("Rosa"); }},
      {"image moved",
       [&](OrvCanvasProjectLoad& d) {
         d.sheets[0]->layers->items()[1]->images[1]->position += QPointF(8, 1);
       }},
      {"mask stroke painted",
       [&](OrvCanvasProjectLoad& d) { ink(d).maschera->tratti.push_back(line(15, "b.mask")); }},
      {"mask stroke grown",
       [&](OrvCanvasProjectLoad& d) { ink(d).maschera->tratti[0]->points.push_back(p); }},
      {"mask turned off", [&](OrvCanvasProjectLoad& d) { ink(d).maschera->accesa = false; }},
      {"machine stroke hit added",
       [&](OrvCanvasProjectLoad& d) {
         ink(d).machineStrokes[0]->dots.push_back(MachineDot{.position = {2, 3}});
       }},
      {"layer hidden", [&](OrvCanvasProjectLoad& d) { ink(d).visible = false; }},
      {"layer opacity", [&](OrvCanvasProjectLoad& d) { ink(d).opacity = 0.4; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OrvCanvasProjectLoad d = everyKindOfContent();
    const EncodedProject before = Codec::encodeDocument(d);
    ASSERT_TRUE(before.status.ok());
    c.edit(d);
    const EncodedProject after = Codec::encodeDocument(d);
    ASSERT_TRUE(after.status.ok()) << after.status.error().toStdString();
    EXPECT_EQ(after.json == before.json, c.backToFirst);
    EXPECT_EQ(after.json, Codec::encodeDocument(unsaved(d)).json);
    // The fresh copies were saved under the same layer ids: save the document itself once
    // more, then a quiet save reads no stroke and writes the same bytes.
    EXPECT_EQ(Codec::encodeDocument(d).json, after.json);
    const int checks = Codec::counters().strokeChecks;
    const int encodes = Codec::counters().strokeEncodes;
    EXPECT_EQ(Codec::encodeDocument(d).json, after.json);
    EXPECT_EQ(Codec::counters().strokeChecks, checks);
    EXPECT_EQ(Codec::counters().strokeEncodes, encodes);
  }
}

// A save reads the strokes through the document only: it never counts a change itself,
// so the next save with nothing changed finds every array whole.
TEST(ProjectDocumentWholeArrays, SavingChangesNoStroke) {
  Folder folder;
  const OrvCanvasProjectLoad d = everyKindOfContent();
  const std::uint64_t before = cambiamentiDeiTratti();
  ASSERT_TRUE(Codec::encodeDocument(d, QStringLiteral("bundle"), nullptr, &folder.writer).status.ok());
  ASSERT_TRUE(Codec::encodeDocument(d).status.ok());
  EXPECT_EQ(cambiamentiDeiTratti(), before);
}

// A stroke set back to what it was changes no byte: that save reads the strokes and finds
// them all as remembered, and the quiet save after it reads none again.
TEST(ProjectDocumentWholeArrays, AStrokeSetBackIsReadOnceThenNoMore) {
  OrvCanvasProjectLoad d = everyKindOfContent();
  const QByteArray first = Codec::encodeDocument(d).json;
  DrawStroke& s = *d.sheets[0]->layers->items()[0]->strokes[0];
  const double width = s.width;
  s.width = width + 1;
  s.width = width;
  int checks = Codec::counters().strokeChecks;
  EXPECT_EQ(Codec::encodeDocument(d).json, first);
  EXPECT_GT(Codec::counters().strokeChecks, checks);
  checks = Codec::counters().strokeChecks;
  EXPECT_EQ(Codec::encodeDocument(d).json, first);
  EXPECT_EQ(Codec::counters().strokeChecks, checks);
}

// Another document saved in between holds other strokes under the same layer ids: the
// arrays it left are not taken for this document's.
TEST(ProjectDocumentWholeArrays, ADocumentSavedInBetweenIsNotTakenForThisOne) {
  OrvCanvasProjectLoad a = everyKindOfContent();
  const QByteArray first = Codec::encodeDocument(a).json;
  OrvCanvasProjectLoad b = unsaved(a);
  b.sheets[0]->layers->items()[0]->strokes.pop_back();
  const QByteArray other = Codec::encodeDocument(b).json;
  ASSERT_NE(other, first);
  EXPECT_EQ(Codec::encodeDocument(a).json, first);
  EXPECT_EQ(Codec::encodeDocument(b).json, other);
}

}  // namespace
}  // namespace orv::ui
