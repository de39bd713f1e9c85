#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "orv_canvas_ui/src/features/design/bundle/project_bundle_gc.h"
#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "orv_design_core/src/photo/foto_pila.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

using Codec = OrvCanvasProjectCodec;

using testing::filled;
using testing::pngOf;

// Counts what a save would cost: encodes, hashes and blob writes.
struct Costs {
  int encodes = Codec::counters().pngEncodes;
  int hashes = Codec::counters().hashes;
  int pngEncodes() const { return Codec::counters().pngEncodes - encodes; }
  int hashCount() const { return Codec::counters().hashes - hashes; }
};

TEST(HistoryBlob, NamesThePixelsByFolderIdAndHashAndEncodesThemOnce) {
  const auto element = std::make_shared<ImageElement>();
  const QImage image = filled(7, 3, Qt::blue);
  const Costs costs;
  const std::optional<Codec::HistoryBlob> before =
      Codec::historyBlobFor(image, QStringLiteral("img_4"), QStringLiteral("history/blobs"), element);
  ASSERT_TRUE(before);
  EXPECT_EQ(before->ref, "history/blobs/img_4-" + Codec::contentHash12(before->bytes) + ".png");
  EXPECT_EQ(before->w0, 7);
  EXPECT_EQ(before->h0, 3);
  EXPECT_EQ(QImage::fromData(before->bytes).convertToFormat(QImage::Format_ARGB32), image);
  EXPECT_EQ(costs.pngEncodes(), 1);

  // The same pixels for the other folder reuse the bytes and the hash.
  const QString hash = Codec::contentHash12(before->bytes);
  const Costs again;
  const std::optional<Codec::HistoryBlob> after =
      Codec::historyBlobFor(image, QStringLiteral("img_4"), QStringLiteral("images"), element);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->ref, "images/img_4-" + hash + ".png");
  EXPECT_EQ(after->bytes, before->bytes);
  EXPECT_EQ(again.pngEncodes(), 0);
  EXPECT_EQ(again.hashCount(), 0);

  EXPECT_FALSE(Codec::historyBlobFor(QImage(), QStringLiteral("x"), QStringLiteral("images")));
}

TEST(HistoryBlob, OnlyASafeIdBecomesPartOfTheName) {
  const QImage image = filled(2, 2, Qt::black);
  const auto blob = Codec::historyBlobFor(image, QStringLiteral("a/b c\\d"), QStringLiteral("history/blobs"));
  ASSERT_TRUE(blob);
  EXPECT_EQ(blob->ref, "history/blobs/a_b_c_d-" + Codec::contentHash12(blob->bytes) + ".png");
}

TEST(HistoryBlob, DecodedPixelsAreStoredAsTheBytesTheyCameFrom) {
  const QByteArray png = pngOf(filled(4, 4, Qt::green));
  const BlobReader reader = [&](const QString&) { return std::optional<QByteArray>(png); };
  const ImageElementPtr element = Codec::_decodeImage(
      *parseJson(R"({"id":"i","file":"images/i-1.png","w0":40,"h0":20})"), &reader, nullptr);
  ASSERT_TRUE(element->image);
  const Costs costs;
  const auto blob =
      Codec::historyBlobFor(*element->image, QStringLiteral("i"), QStringLiteral("history/blobs"));
  ASSERT_TRUE(blob);
  EXPECT_EQ(blob->bytes, png);
  EXPECT_EQ(costs.pngEncodes(), 0);
  EXPECT_EQ(blob->w0, 40);  // the stored size wins over the PNG header
  EXPECT_EQ(blob->h0, 20);
}

TEST(BundleBlobInfo, KnownOnlyOnceANonEmptyRefIsAnchored) {
  const auto element = std::make_shared<ImageElement>();
  const QImage image = filled(2, 2, Qt::red);
  EXPECT_FALSE(Codec::bundleBlobInfoOf(image));  // never saved to a bundle

  const QImage unnamed = filled(2, 2, Qt::yellow);
  Codec::anchorBlobRef(unnamed, QString(), 2, 2, element);
  EXPECT_FALSE(Codec::bundleBlobInfoOf(unnamed));

  Codec::anchorBlobRef(image, QStringLiteral("images/a-1.png"), 20, 10, element);
  Codec::anchorBlobRef(image, QStringLiteral("images/a-2.png"), 99, std::nullopt,
                       element);  // present values stay
  const std::optional<Codec::BundleBlobInfo> info = Codec::bundleBlobInfoOf(image);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->file, QStringLiteral("images/a-1.png"));
  EXPECT_EQ(info->w0, 10);
  EXPECT_EQ(info->h0, 20);
}

TEST(BundleBlobInfo, AnAnchoredImageIsSavedUnderItsBlobWithoutEncodingOrHashing) {
  const auto element = std::make_shared<ImageElement>();
  element->id = QStringLiteral("img_9");
  element->image = filled(5, 5, Qt::magenta);
  const auto blob = Codec::historyBlobFor(*element->image, element->id, QStringLiteral("images"), element);
  ASSERT_TRUE(blob);
  Codec::anchorBlobRef(*element->image, blob->ref, blob->h0, blob->w0, element);

  const Costs costs;
  QStringList written;
  const BlobWriter writer = [&](const QString& ref, const QByteArray& bytes) {
    written.append(ref);
    EXPECT_EQ(bytes, blob->bytes);
    return BlobWrite{Status::success(), ref};
  };
  const Json saved = Codec::encodeImageElement(element, nullptr, &writer);
  EXPECT_EQ(saved["file"], blob->ref.toStdString());
  EXPECT_EQ(written, QStringList{blob->ref});  // the sink then finds the file on disk
  EXPECT_EQ(costs.pngEncodes(), 0);
  EXPECT_EQ(costs.hashCount(), 0);
}

TEST(BundleEviction, TheMarkerHoldsTheBlobAndTheReloadComesBackWithoutEncoding) {
  const QByteArray png = pngOf(filled(6, 2, Qt::cyan));
  const BlobReader reader = [&](const QString&) { return std::optional<QByteArray>(png); };
  const ImageElementPtr element =
      Codec::_decodeImage(*parseJson(R"({"id":"e","file":"images/e-5.png"})"), &reader, nullptr);
  const std::optional<Codec::BundleBlobInfo> info = Codec::bundleBlobInfoOf(*element->image);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->w0, 6);  // from the PNG header when the document gave none
  EXPECT_EQ(info->h0, 2);

  Codec::markEvictedToBundle(*element, info->file, 6, 2);
  element->image.reset();
  ASSERT_TRUE(element->pixelSuDisco);
  EXPECT_TRUE(element->pixelSuDisco->ricaricabile());
  EXPECT_EQ(element->pixelSuDisco->percorso(), QStringLiteral("images/e-5.png"));
  EXPECT_TRUE(ProjectBundleGc::liveRefs().contains("images/e-5.png"));

  const QImage reloaded = QImage::fromData(png);
  Codec::restoreFromBundle(element, reloaded, png, info->file, std::nullopt, std::nullopt);
  element->image = reloaded;
  EXPECT_FALSE(element->pixelSuDisco);
  EXPECT_FALSE(ProjectBundleGc::liveRefs().contains("images/e-5.png"));
  const std::optional<Codec::BundleBlobInfo> back = Codec::bundleBlobInfoOf(reloaded);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->file, QStringLiteral("images/e-5.png"));

  const Costs costs;
  const BlobWriter writer = [](const QString& ref, const QByteArray&) {
    return BlobWrite{Status::success(), ref};
  };
  const Json saved = Codec::encodeImageElement(element, nullptr, &writer);
  EXPECT_EQ(costs.pngEncodes(), 0);
  EXPECT_EQ(saved["w0"], 6);
}

TEST(BundleEviction, ARestoreKeepsKnownSizesAndMarksAPhotoStackResult) {
  const auto element = std::make_shared<ImageElement>();
  const QImage image = filled(3, 3, Qt::gray);
  Codec::anchorBlobRef(image, QStringLiteral("images/old.png"), 30, 40, element);
  Codec::restoreFromBundle(element, image, {}, QStringLiteral("images/new.png"), std::nullopt, 50);
  const std::optional<Codec::BundleBlobInfo> info = Codec::bundleBlobInfoOf(image);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->file, QStringLiteral("images/new.png"));
  EXPECT_EQ(info->w0, 50);
  EXPECT_EQ(info->h0, 30);
  EXPECT_FALSE(FotoPila::eRisultato(image));

  element->fotoBase = filled(3, 3, Qt::white);
  element->regolazioni->push_back(FotoRegolazione{});
  const QImage adjusted = filled(3, 3, Qt::darkGray);
  Codec::restoreFromBundle(element, adjusted, {}, QStringLiteral("images/adj.png"), 3, 3);
  EXPECT_TRUE(FotoPila::eRisultato(adjusted));
}

}  // namespace
}  // namespace orv::ui
