#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "orv_canvas_ui/src/features/design/bundle/bundle_blob_sink.h"
#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/tests/features/design/bundle_test_support.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "platform/src/json/json.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

using Codec = OrvCanvasProjectCodec;

using testing::parse;

QByteArray png(int w, int h, QColor colour = Qt::red) {
  return testing::pngOf(testing::filled(w, h, colour));
}

TEST(ProjectImageJson, AnObjectWithOnlyAnIdReadsWithDefaults) {
  const ImageElementPtr e = Codec::_decodeImage(parse(R"({"id":"i1"})"), nullptr, nullptr);
  EXPECT_EQ(e->id, QStringLiteral("i1"));
  EXPECT_EQ(e->rect(), QRectF(0, 0, 100, 100));
  EXPECT_EQ(e->opacity, 1);
  EXPECT_FALSE(e->image);
  EXPECT_FALSE(e->pixelSuDisco);
  EXPECT_EQ(e->role, ImageElementRole::content);
  EXPECT_TRUE(Codec::_decodeImage(parse("{}"), nullptr, nullptr)->id.startsWith("img_"));
  EXPECT_EQ(Codec::_decodeImage(parse(R"({"role":"Reference"})"), nullptr, nullptr)->role,
            ImageElementRole::content);
  EXPECT_EQ(Codec::_decodeImage(parse(R"({"role":"reference"})"), nullptr, nullptr)->role,
            ImageElementRole::reference);
  EXPECT_FALSE(
      Codec::_decodeImage(parse(R"({"artoStesoCm":{"w":0,"h":30}})"), nullptr, nullptr)->artoStesoCm);
  EXPECT_FALSE(Codec::_decodeImage(parse(R"({"artoCono":{"sopra":3,"sotto":2,"alt":-1}})"), nullptr, nullptr)
                   ->artoCono);
  EXPECT_THROW(Codec::_decodeImage(parse(R"({"x":"1"})"), nullptr, nullptr), ProjectDecodeError);
}

TEST(ProjectImageJson, AMissingBlobKeepsItsReferenceForTheNextSave) {
  testing::LogCapture log;
  ProjectCodecStats stats;
  const Json object = parse(R"({"id":"i","file":"images/i-abc.png","w0":5000,"h0":3000,"pngBase64":")" +
                            png(2, 2).toBase64().toStdString() + R"("})");
  const ImageElementPtr e = Codec::_decodeImage(object, nullptr, &stats);
  EXPECT_FALSE(e->image);  // the inline copy is not used when a blob is named
  EXPECT_EQ(stats.skippedImages, 1);
  EXPECT_TRUE(log.has("[project_codec] blob immagine mancante: images/i-abc.png"));
  ASSERT_TRUE(e->pixelSuDisco);
  EXPECT_FALSE(e->pixelSuDisco->ricaricabile());
  const Json again = Codec::encodeImageElement(e, nullptr, nullptr);
  EXPECT_EQ(again["file"], "images/i-abc.png");
  EXPECT_EQ(again["w0"], 5000);
  EXPECT_EQ(again["h0"], 3000);
  EXPECT_FALSE(again.contains("pngBase64"));

  auto empty = std::make_shared<ImageElement>();
  const Json none = Codec::encodeImageElement(empty, nullptr, nullptr);
  EXPECT_TRUE(none["pngBase64"].is_null());
  EXPECT_FALSE(none.contains("file"));
}

TEST(ProjectImageJson, LargeImagesAreDecodedCappedAndKeepTheirStoredSize) {
  const QByteArray big = png(5000, 3000);
  const BlobReader reader = [&](const QString&) { return std::optional<QByteArray>(big); };
  const ImageElementPtr e =
      Codec::_decodeImage(parse(R"({"id":"big","file":"images/big-1.png"})"), &reader, nullptr);
  ASSERT_TRUE(e->image);
  EXPECT_EQ(e->image->width(), 3508);
  EXPECT_NEAR(e->image->height(), 2105, 1);
  int writes = 0;
  const BlobWriter writer = [&](const QString& ref, const QByteArray& bytes) {
    ++writes;
    EXPECT_EQ(bytes, big);  // the stored PNG, not a re-encode of the capped pixels
    return BlobWrite{Status::success(), ref};
  };
  const int encodesBefore = Codec::counters().pngEncodes;
  const Json out = Codec::encodeImageElement(e, nullptr, &writer);
  EXPECT_EQ(out["w0"], 5000);
  EXPECT_EQ(out["h0"], 3000);
  EXPECT_EQ(out["file"], "images/big-" + Codec::contentHash12(big).toStdString() + ".png");
  EXPECT_EQ(Codec::counters().pngEncodes, encodesBefore);
  EXPECT_EQ(Codec::encodeImageElement(e, nullptr, nullptr)["pngBase64"], big.toBase64().toStdString());
}

// The layers' blob images are read before the layers and decoded side by side: each gives
// what it gives read and decoded on its own, good or bad, with the same counts and lines.
TEST(ProjectImageJson, ImagesOfADocumentDecodeAsEachDoesOnItsOwn) {
  const QByteArray red = png(3, 2), blue = png(2, 5, Qt::blue);
  const BlobReader reader = [&](const QString& ref) -> std::optional<QByteArray> {
    if (ref == "images/red.png") return red;
    if (ref == "images/blue.png") return blue;
    if (ref == "images/text.png") return QByteArray("not a picture");
    if (ref == "images/empty.png") return QByteArray();
    if (ref == "images/throws.png") throw std::runtime_error("disco non pronto");
    return std::nullopt;
  };
  const std::vector<std::string> files = {"images/red.png",   "images/text.png",   "images/gone.png",
                                          "images/empty.png", "images/throws.png", "images/blue.png",
                                          "images/red.png"};
  Json layers = Json::array();
  for (size_t i = 0; i < files.size(); ++i) {
    // Spread over two layers, the last image an inline one beside the blobs.
    if (i % 4 == 0) layers.push_back(Json{{"id", "l" + std::to_string(i)}, {"images", Json::array()}});
    layers.back()["images"].push_back(Json{{"id", "i" + std::to_string(i)}, {"file", files[i]}});
  }
  layers.back()["images"].push_back(Json{{"id", "inline"}, {"pngBase64", blue.toBase64().toStdString()}});
  const std::string text =
      dumpJson(Json{{"v", 3}, {"sheets", Json::array({Json{{"id", "s"}, {"layers", layers}}})}});

  ProjectCodecStats together;
  std::optional<OrvCanvasProjectLoad> read;
  QStringList linesTogether;
  {
    testing::LogCapture log;
    read = Codec::decodeDocument(text, &reader, &together);
    linesTogether = log.lines;
  }
  ASSERT_TRUE(read);
  std::vector<ImageElementPtr> decoded;
  for (const DesignLayerPtr& layer : read->sheets[0]->layers->items())
    decoded.insert(decoded.end(), layer->images.begin(), layer->images.end());
  ASSERT_EQ(decoded.size(), files.size() + 1);

  ProjectCodecStats alone;
  QStringList linesAlone;
  for (size_t i = 0; i < decoded.size(); ++i) {
    SCOPED_TRACE(decoded[i]->id.toStdString());
    const Json object = i < files.size()
                            ? Json{{"id", "i" + std::to_string(i)}, {"file", files[i]}}
                            : Json{{"id", "inline"}, {"pngBase64", blue.toBase64().toStdString()}};
    testing::LogCapture log;
    const ImageElementPtr one = Codec::_decodeImage(object, &reader, &alone);
    linesAlone += log.lines;
    ASSERT_EQ(bool(decoded[i]->image), bool(one->image));
    if (one->image) {
      EXPECT_EQ(*decoded[i]->image, *one->image);
    }
    EXPECT_EQ(bool(decoded[i]->pixelSuDisco), bool(one->pixelSuDisco));
  }
  EXPECT_EQ(together.skippedImages, 4);  // not a picture, gone, empty, throws
  EXPECT_EQ(together.skippedImages, alone.skippedImages);
  linesTogether.sort();
  linesAlone.sort();
  EXPECT_EQ(linesTogether, linesAlone);
}

TEST(ProjectImageJson, AnUnchangedImageIsEncodedHashedAndWrittenOnce) {
  orv::testing::TempDir dir;
  BundleBlobSink sink(dir.path());
  const BlobWriter writer = sink.writer();
  auto e = std::make_shared<ImageElement>();
  e->id = QStringLiteral("a/b c");
  e->image = QImage::fromData(png(3, 2));
  const Json first = Codec::encodeImageElement(e, nullptr, &writer);
  EXPECT_TRUE(QString::fromStdString(first["file"]).startsWith("images/a_b_c-"));
  EXPECT_EQ(sink.filesWritten(), 1);
  const auto before = Codec::counters();
  const Json second = Codec::encodeImageElement(e, nullptr, &writer);
  EXPECT_EQ(second, first);
  EXPECT_EQ(sink.filesWritten(), 1);
  EXPECT_EQ(Codec::counters().pngEncodes, before.pngEncodes);
  EXPECT_EQ(Codec::counters().hashes, before.hashes);

  const BlobWriter failing = [](const QString&, const QByteArray&) {
    return BlobWrite{Status::failure("full"), {}};
  };
  auto other = std::make_shared<ImageElement>();
  other->image = QImage::fromData(png(2, 2, Qt::blue));
  testing::LogCapture log;
  const Json inlined = Codec::encodeImageElement(other, nullptr, &failing);
  EXPECT_FALSE(inlined.contains("file"));
  EXPECT_TRUE(inlined["pngBase64"].is_string());
  EXPECT_TRUE(log.has("[project_codec] writeBlob fallita, fallback inline: full"));
}

TEST(ProjectImageJson, HistoryFormCarriesNoPixels) {
  auto e = std::make_shared<ImageElement>();
  e->image = QImage::fromData(png(2, 2));
  e->url = QStringLiteral("https://x");
  const Json meta = Codec::encodeImageForHistory(*e);
  EXPECT_TRUE(meta["pngBase64"].is_null());
  EXPECT_FALSE(meta.contains("file"));
  const ImageElementPtr back = Codec::decodeImageForHistory(meta);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->id, e->id);
  EXPECT_EQ(back->url, e->url);
  EXPECT_FALSE(back->image);
}

TEST(ProjectTextJson, DefaultsOptionalKeysAndLinePoints) {
  const std::shared_ptr<TextElement> t = Codec::_decodeText(parse("{}"));
  EXPECT_TRUE(t->id.startsWith("txt_"));
  EXPECT_EQ(t->text, QString());
  EXPECT_EQ(t->color, 0xffffffffu);
  EXPECT_EQ(t->fontSize, 16);
  EXPECT_EQ(t->fontFamily, QStringLiteral("Inter"));
  EXPECT_EQ(t->mode, TextElementMode::normal);
  EXPECT_EQ(t->textAlign, TextAlign::start);
  EXPECT_EQ(t->circularRadius, 120);
  EXPECT_EQ(t->lineHeight, 1.2);
  EXPECT_EQ(t->outlineColor, 0xff000000u);
  EXPECT_FALSE(t->wrapWidth);
  t->id = QStringLiteral("t1");
  EXPECT_EQ(
      dumpJson(Codec::_encodeText(*t)),
      R"({"id":"t1","x":0.0,"y":0.0,"text":"","color":"#ffffffff","fontSize":16.0,"fontFamily":"Inter",)"
      R"("letterSpacing":0.0,"mode":"normal","circularRadius":120.0,"textAlign":"start"})");
  const auto lined =
      Codec::_decodeText(parse(R"({"linePoints":[[1,2],[3],"x",[4,5,6]],"textAlign":"justify"})"));
  EXPECT_EQ(lined->linePoints, (std::vector<QPointF>{QPointF(1, 2), QPointF(4, 5)}));
  t->textAlign = TextAlign::justify;
  t->outlineWidth = 2;
  t->rotation = 0.5;
  const Json written = Codec::_encodeText(*t);
  EXPECT_EQ(written["textAlign"], "start");
  EXPECT_EQ(written["outlineColor"], "#ff000000");
  EXPECT_EQ(written["rotation"], 0.5);
  EXPECT_EQ(Codec::_decodeText(parse(R"({"mode":"circular","outlineColor":3})"))->outlineColor, 0xff000000u);
  EXPECT_FALSE(Codec::decodeTextForHistory(parse(R"({"fontSize":"big"})")));
}

}  // namespace
}  // namespace orv::ui
