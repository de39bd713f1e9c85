#include "orv_design_core/src/file/file_a_livelli.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include <QColor>
#include <QRandomGenerator>
#include <QRect>

#include "orv_design_core/src/canvas_memory_budget.h"
#include "orv_design_core/src/file/file_a_livelli_corse.h"
#include "platform/testing/test_support.h"

namespace orv {
namespace {

QByteArray solidLayer(int w, int h, QRect box, QRgb colour) {
  QByteArray rgba(qint64(w) * h * 4, '\0');
  for (int y = box.top(); y <= box.bottom(); ++y) {
    for (int x = box.left(); x <= box.right(); ++x) {
      char* p = rgba.data() + (qint64(y) * w + x) * 4;
      p[0] = char(qRed(colour));
      p[1] = char(qGreen(colour));
      p[2] = char(qBlue(colour));
      p[3] = char(qAlpha(colour));
    }
  }
  return rgba;
}

LivelloFile layer(QString name, QByteArray rgba, double opacity = 1, bool visible = true,
                  ImageBlendMode blend = ImageBlendMode::normal) {
  return LivelloFile{std::move(name), std::move(rgba), opacity, visible, blend};
}

std::uint32_t u32At(const QByteArray& bytes, qint64 at) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Where the sections of a written file start: the 30-byte header, the image resources
// (their length, then the 28-byte resolution resource), then the layer and mask information.
constexpr qint64 kResourcesAt = 30;
constexpr qint64 kLayerAndMaskAt = kResourcesAt + 4 + 28;
constexpr qint64 kLayerInfoAt = kLayerAndMaskAt + 4;
constexpr qint64 kLayerCountAt = kLayerInfoAt + 4;
constexpr qint64 kFirstRecordAt = kLayerCountAt + 2;

std::uint16_t u16At(const QByteArray& bytes, qint64 at) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
  return std::uint16_t((p[0] << 8) | p[1]);
}

// Header of a 3-channel w x h RGB file with empty colour data and resources.
void writeHeader(ScrittoreBE& out, int w, int h, int channels = 3) {
  out.ascii("8BPS");
  out.u16(1);
  out.zeri(6);
  out.u16(std::uint32_t(channels));
  out.u32(std::uint32_t(h));
  out.u32(std::uint32_t(w));
  out.u16(8);
  out.u16(3);
  out.u32(0);
  out.u32(0);
}

struct RawChannel {
  int id;
  QByteArray data;  // compression code included
};

struct RawRecord {
  QRect box;
  std::vector<RawChannel> channels;
  const char* key = "norm";
  QByteArray extraBlocks = {};
};

// A file of hand-made layer records, boxes and channels as given; a flat composite of zero
// bytes follows when asked for.
QByteArray recordsFile(int w, int h, const std::vector<RawRecord>& records, bool composite = false) {
  ScrittoreBE info;
  info.i16(int(records.size()));
  for (const RawRecord& record : records) {
    const QRect& box = record.box;
    info.u32(std::uint32_t(box.top()));
    info.u32(std::uint32_t(box.left()));
    info.u32(std::uint32_t(box.top() + box.height()));
    info.u32(std::uint32_t(box.left() + box.width()));
    info.u16(std::uint32_t(record.channels.size()));
    for (const RawChannel& channel : record.channels) {
      info.i16(channel.id);
      info.u32(std::uint32_t(channel.data.size()));
    }
    info.ascii("8BIM");
    info.ascii(record.key);
    info.u8(255);
    info.u8(0);
    info.u8(0);
    info.u8(0);
    ScrittoreBE extra;
    extra.u32(0);
    extra.u32(0);
    extra.u8(1);
    extra.ascii("Lxx");  // "L", then padding to 4 (never read: the length is 1)
    extra.bytes(record.extraBlocks);
    info.u32(std::uint32_t(extra.size()));
    info.bytes(extra.toBytes());
  }
  for (const RawRecord& record : records)
    for (const RawChannel& channel : record.channels) info.bytes(channel.data);
  if (info.size() % 2) info.u8(0);
  ScrittoreBE file;
  writeHeader(file, w, h);
  file.u32(std::uint32_t(4 + info.size() + 4));
  file.u32(std::uint32_t(info.size()));
  file.bytes(info.toBytes());
  file.u32(0);
  file.u16(0);
  if (composite) file.zeri(w * h * 3);
  return file.toBytes();
}

// A file with one hand-made layer record; box and channels as given.
QByteArray oneRecordFile(int w, int h, QRect box, const std::vector<RawChannel>& channels,
                         const char* key = "norm", const QByteArray& extraBlocks = {}) {
  return recordsFile(w, h, {{box, channels, key, extraBlocks}}, true);
}

QByteArray rawPlane(int count, char value) {
  ScrittoreBE out;
  out.u16(0);
  out.bytes(QByteArray(count, value));
  return out.toBytes();
}

TEST(FileALivelli, WriteThenReadRestoresEveryAttributeAndThePixelsInTheBox) {
  const int w = 7, h = 5;
  std::vector<LivelloFile> layers;
  layers.push_back(
      layer(QStringLiteral("Sfondo"), solidLayer(w, h, QRect(0, 0, w, h), qRgba(10, 20, 30, 255))));
  layers.push_back(layer(QString::fromUtf8("Linee \xF0\x9F\x96\x8B àè"),
                         solidLayer(w, h, QRect(2, 1, 3, 2), qRgba(200, 100, 50, 128)), 0.5, false,
                         ImageBlendMode::multiply));
  layers.push_back(layer(QString(300, QChar(u'é')), solidLayer(w, h, QRect(6, 4, 1, 1), qRgba(1, 2, 3, 4)),
                         1.2, true, ImageBlendMode::luminosity));
  const std::optional<QByteArray> bytes = scriviFileALivelli(w, h, layers);
  ASSERT_TRUE(bytes);
  const std::optional<FileALivelli> read = leggiFileALivelli(*bytes);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->w, w);
  EXPECT_EQ(read->h, h);
  ASSERT_EQ(read->livelli.size(), 3u);
  const double expectedOpacity[] = {1.0, 128 / 255.0, 1.0};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(read->livelli[i].nome, layers[i].nome) << i;
    EXPECT_EQ(read->livelli[i].rgba, layers[i].rgba) << i;
    EXPECT_EQ(read->livelli[i].fusione, layers[i].fusione) << i;
    EXPECT_DOUBLE_EQ(read->livelli[i].opacita, expectedOpacity[i]) << i;
    EXPECT_EQ(read->livelli[i].visibile, layers[i].visibile) << i;
  }
}

// Megabytes of layers are read on workers, one layer each: the same layers come back, all
// at once on their canvases or one at a time, whatever part of the canvas each covers.
TEST(FileALivelli, ALargeFileReadsBackTheSameLayersEitherWay) {
  constexpr int w = 420, h = 380;
  QRandomGenerator random(3);
  const auto noisyLayer = [&](const QRect& box) {
    QByteArray rgba(w * h * 4, '\0');
    for (int y = box.top(); y <= box.bottom(); ++y) {
      for (int x = box.left(); x <= box.right(); ++x) {
        const std::uint32_t v = random.generate() | 0x01000000u;
        std::memcpy(rgba.data() + (y * w + x) * 4, &v, 4);
      }
    }
    return rgba;
  };
  std::vector<LivelloFile> layers;
  for (const QRect& box : {QRect(0, 0, w, h), QRect(13, 7, 200, 300), QRect(), QRect(w - 1, h - 1, 1, 1),
                           QRect(100, 0, 320, 380)})
    layers.push_back(layer(QStringLiteral("Livello"), noisyLayer(box)));
  const std::optional<QByteArray> bytes = scriviFileALivelli(w, h, layers);
  ASSERT_TRUE(bytes);
  ASSERT_GT(bytes->size(), 3 << 19);  // past the megabyte from which a read takes workers
  const std::optional<FileALivelli> all = leggiFileALivelli(*bytes);
  ASSERT_TRUE(all);
  ASSERT_EQ(all->livelli.size(), layers.size());
  std::vector<QByteArray> oneByOne;
  ASSERT_TRUE(
      leggiFileALivelliUnoAllaVolta(*bytes, [&](int, int, LivelloFile&& l) { oneByOne.push_back(l.rgba); }));
  ASSERT_EQ(oneByOne.size(), layers.size());
  for (size_t i = 0; i < layers.size(); ++i) {
    EXPECT_EQ(all->livelli[i].rgba, layers[i].rgba) << i;
    EXPECT_EQ(oneByOne[i], layers[i].rgba) << i;
  }
}

TEST(FileALivelli, EveryBlendModeTravelsUnderItsKey) {
  const int w = 2, h = 1;
  std::vector<LivelloFile> layers;
  for (ImageBlendMode mode : allImageBlendModes()) {
    layers.push_back(layer(imageBlendModeName(mode), solidLayer(w, h, QRect(0, 0, 1, 1), qRgba(9, 9, 9, 9)),
                           1, true, mode));
  }
  const std::optional<FileALivelli> read = leggiFileALivelli(*scriviFileALivelli(w, h, layers));
  ASSERT_TRUE(read);
  ASSERT_EQ(read->livelli.size(), layers.size());
  for (size_t i = 0; i < layers.size(); ++i) EXPECT_EQ(read->livelli[i].fusione, layers[i].fusione);
  EXPECT_EQ(chiaveDiFusione(ImageBlendMode::multiply), QByteArray("mul "));
  EXPECT_EQ(chiaveDiFusione(ImageBlendMode::exclusion), QByteArray("smud"));
  EXPECT_EQ(fusioneDaChiave("what"), ImageBlendMode::normal);
}

TEST(FileALivelli, OpacityBytesAreRoundedAndClamped) {
  const int w = 1, h = 1;
  const double opacities[] = {0.5, 1.2, -0.1, 0.0};
  const int bytes[] = {128, 255, 0, 0};
  for (int i = 0; i < 4; ++i) {
    const QByteArray file = *scriviFileALivelli(
        w, h, {layer("a", solidLayer(1, 1, QRect(0, 0, 1, 1), 0xffffffff), opacities[i])});
    const FileALivelli read = *leggiFileALivelli(file);
    EXPECT_EQ(qRound(read.livelli[0].opacita * 255), bytes[i]) << opacities[i];
  }
}

TEST(FileALivelli, AnEmptyLayerHasAZeroBoxAndTwoByteChannels) {
  const int w = 4, h = 3;
  const QByteArray file = *scriviFileALivelli(w, h, {layer("", QByteArray(w * h * 4, '\0'))});
  // The record starts with top, left, bottom, right.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(u32At(file, kFirstRecordAt + i * 4), 0u);
  // Four channels of 2 bytes each.
  for (int c = 0; c < 4; ++c) EXPECT_EQ(u32At(file, kFirstRecordAt + 16 + 2 + c * 6 + 2), 2u);
  const FileALivelli read = *leggiFileALivelli(file);
  EXPECT_EQ(read.livelli[0].rgba, QByteArray(w * h * 4, '\0'));
}

TEST(FileALivelli, LayerInformationIsPaddedToAnEvenLength) {
  for (int side = 1; side < 6; ++side) {
    const QByteArray file =
        *scriviFileALivelli(side, 1, {layer("n", solidLayer(side, 1, QRect(0, 0, 1, 1), 0xff000000))});
    const std::uint32_t infoLength = u32At(file, kLayerInfoAt);
    EXPECT_EQ(infoLength % 2, 0u);
    EXPECT_EQ(u32At(file, kLayerAndMaskAt), infoLength + 8);
  }
}

TEST(FileALivelli, TheFileStatesItsPrintResolutionInAResolutionResource) {
  struct Case {
    double pixelsPerInch;
    std::uint32_t fixed;  // 16.16
  };
  for (const Case c :
       {Case{299.9619, 19658303}, Case{175.16, 11479286}, Case{72, 72u << 16}, Case{0, 72u << 16},
        Case{-5, 72u << 16}, Case{std::nan(""), 72u << 16}, Case{1e9, 72u << 16}}) {
    const QByteArray file = *scriviFileALivelli(1, 1, {layer("a", QByteArray(4, '\x05'))}, c.pixelsPerInch);
    EXPECT_EQ(u32At(file, kResourcesAt), 28u);
    EXPECT_EQ(file.mid(kResourcesAt + 4, 4), QByteArray("8BIM"));
    EXPECT_EQ(u16At(file, kResourcesAt + 8), 1005);
    EXPECT_EQ(u16At(file, kResourcesAt + 10), 0) << "an empty name, padded";
    EXPECT_EQ(u32At(file, kResourcesAt + 12), 16u);
    for (const qint64 axis : {kResourcesAt + 16, kResourcesAt + 24}) {
      EXPECT_EQ(u32At(file, axis), c.fixed) << c.pixelsPerInch;
      EXPECT_EQ(u16At(file, axis + 4), 1) << "pixels per inch";
      EXPECT_EQ(u16At(file, axis + 6), 1) << "shown in inches";
    }
    const std::optional<FileALivelli> read = leggiFileALivelli(file);
    ASSERT_TRUE(read) << "the reader steps over the resource";
    EXPECT_EQ(read->livelli.at(0).rgba, QByteArray(4, '\x05'));
  }
}

TEST(FileALivelli, PascalNamesArePaddedToFourAndShortened) {
  EXPECT_EQ(latinoCorto(QString(300, QChar('a'))).size(), 255);
  EXPECT_EQ(latinoCorto(QString::fromUtf8("a\xF0\x9F\x96\x8B"
                                          "b\xE2\x82\xAC")),
            QByteArray("a?b?"));
  // Extra data length = 8 (mask and ranges) + Pascal form + 12 + 4 + 2 per code unit.
  const int pascalSizes[][2] = {{0, 4}, {3, 4}, {4, 8}};
  for (const auto& [chars, pascal] : pascalSizes) {
    const QByteArray file =
        *scriviFileALivelli(1, 1, {layer(QString(chars, QChar('x')), QByteArray(4, '\0'))});
    const qint64 extraLengthAt = kFirstRecordAt + 16 + 2 + 4 * 6 + 4 + 4 + 4;
    EXPECT_EQ(u32At(file, extraLengthAt), std::uint32_t(8 + pascal + 16 + 2 * chars)) << chars;
  }
}

TEST(FileALivelli, ComposesVisibleLayersOnWhiteWithOpacityClamped) {
  const int w = 2, h = 1;
  std::vector<LivelloFile> layers = {
      layer("red", solidLayer(w, h, QRect(0, 0, 1, 1), qRgba(255, 0, 0, 255)), 1.2),
      layer("hidden", solidLayer(w, h, QRect(0, 0, 2, 1), qRgba(0, 0, 0, 255)), 1, false),
      layer("half", solidLayer(w, h, QRect(1, 0, 1, 1), qRgba(0, 0, 0, 255)), 0.5),
  };
  const QByteArray composite = componiSulBianco(w, h, layers);
  const auto px = [&](int i) {
    const auto* p = reinterpret_cast<const unsigned char*>(composite.constData()) + i * 4;
    return qRgba(p[0], p[1], p[2], p[3]);
  };
  EXPECT_EQ(px(0), qRgba(255, 0, 0, 255));
  EXPECT_EQ(px(1), qRgba(128, 128, 128, 255));  // 255 * 0.5 = 127.5 rounds away from zero
}

TEST(FileALivelliCorse, RowPackingRunsAndLiterals) {
  EXPECT_EQ(corseRiga("", 0), QByteArray());
  EXPECT_EQ(corseRiga("aa", 2), QByteArray("\xff"
                                           "a",
                                           2));
  EXPECT_EQ(corseRiga("abc", 3), QByteArray("\x02"
                                            "abc",
                                            4));
  EXPECT_EQ(corseRiga("abb", 3), QByteArray("\x00"
                                            "a"
                                            "\xff"
                                            "b",
                                            4));
  const QByteArray run(300, 'z');
  const QByteArray packed = corseRiga(run.constData(), int(run.size()));
  EXPECT_EQ(packed, QByteArray("\x81z\x81z\xd5z", 6));  // 128 + 128 + 44
  QByteArray literal(300, '\0');
  for (int i = 0; i < 300; ++i) literal[i] = char(i % 2 ? 'a' : 'b');
  const QByteArray lit = corseRiga(literal.constData(), 300);
  EXPECT_EQ(static_cast<unsigned char>(lit[0]), 127);  // a literal never exceeds 128
}

// PackBits one byte at a time: a pair of equal bytes starts a run of up to 128; anything
// else is a literal of up to 128 that stops in front of such a pair.
QByteArray plainPackBits(const QByteArray& row) {
  QByteArray out;
  const auto* b = reinterpret_cast<const unsigned char*>(row.constData());
  const int n = int(row.size());
  int a = 0;
  while (a < n) {
    int run = 1;
    while (a + run < n && run < 128 && b[a + run] == b[a]) ++run;
    if (run >= 2) {
      out.append(char(257 - run)).append(char(b[a]));
      a += run;
      continue;
    }
    int taken = 0;
    while (taken < 128 && a + taken < n && !(a + taken + 1 < n && b[a + taken] == b[a + taken + 1])) ++taken;
    out.append(char(taken - 1)).append(row.constData() + a, taken);
    a += taken;
  }
  return out;
}

// Runs and literals of every length around the steps the packer reads at once and the
// 128-byte limit, in rows of every length up to a few hundred.
TEST(FileALivelliCorse, RowPackingIsPlainPackBitsByteForByte) {
  QRandomGenerator random(11);
  const int lengths[] = {1, 2, 3, 15, 16, 17, 18, 31, 32, 33, 127, 128, 129, 130, 200, 255, 256, 257};
  for (int trial = 0; trial < 400; ++trial) {
    QByteArray row;
    char next = 0;
    const int pieces = int(random.bounded(1, 8));
    for (int piece = 0; piece < pieces; ++piece) {
      const int length = lengths[random.bounded(int(std::size(lengths)))];
      const bool literal = random.bounded(2) == 0;
      for (int i = 0; i < length; ++i) row.append(literal ? next++ : next);
      ++next;
    }
    EXPECT_EQ(corseRiga(row.constData(), int(row.size())), plainPackBits(row)) << trial;
  }
}

// A layer's box holds its visible pixels wherever they lie along a row.
TEST(FileALivelliCorse, TheVisibleBoxFindsPixelsAtEveryColumn) {
  constexpr int kW = 37, kH = 3;
  for (int x = 0; x < kW; ++x) {
    for (int second = x; second < kW; second += 7) {
      QByteArray rgba(kW * kH * 4, '\0');
      rgba[(kW + x) * 4 + 3] = char(1);
      rgba[(2 * kW + second) * 4 + 3] = char(255);
      const RiquadroLivello box = riquadroVisibile(rgba, kW, kH);
      EXPECT_EQ(box.top, 1);
      EXPECT_EQ(box.bottom, 3);
      EXPECT_EQ(box.left, x);
      EXPECT_EQ(box.right, second + 1) << x << " " << second;
    }
  }
  EXPECT_TRUE(riquadroVisibile(QByteArray(kW * kH * 4, '\0'), kW, kH).vuoto());
}

// Scattered pixels anywhere, later rows reaching further left or right than the first
// and colour left in clear pixels: the box is the plain bounds of the pixels with alpha.
TEST(FileALivelliCorse, TheVisibleBoxIsThePlainBoundsOfScatteredPixels) {
  constexpr int kW = 37, kH = 6;
  QRandomGenerator random(5);
  for (int trial = 0; trial < 300; ++trial) {
    QByteArray rgba(kW * kH * 4, '\0');
    for (int i = 0; i < 6; ++i) rgba[int(random.bounded(kW * kH)) * 4] = char(200);
    int top = kH, left = kW, bottom = 0, right = 0;
    const int pixels = int(random.bounded(1, 5));
    for (int i = 0; i < pixels; ++i) {
      const int x = int(random.bounded(kW)), y = int(random.bounded(kH));
      rgba[(y * kW + x) * 4 + 3] = char(random.bounded(1, 256));
      top = std::min(top, y);
      bottom = std::max(bottom, y + 1);
      left = std::min(left, x);
      right = std::max(right, x + 1);
    }
    const RiquadroLivello box = riquadroVisibile(rgba, kW, kH);
    EXPECT_EQ((std::array{box.top, box.left, box.bottom, box.right}), (std::array{top, left, bottom, right}))
        << trial;
  }
}

// Tall layers are looked at in bands of rows: their boxes join across the bands.
TEST(FileALivelliCorse, TheBoxesOfTallLayersJoinTheirBands) {
  constexpr int kW = 9, kH = 700;
  const auto layerWith = [&](std::initializer_list<std::pair<int, int>> pixels) {
    LivelloFile layer;
    layer.rgba = QByteArray(kW * kH * 4, '\0');
    for (const auto& [x, y] : pixels) layer.rgba[(y * kW + x) * 4 + 3] = char(255);
    return layer;
  };
  const std::vector<LivelloFile> layers = {layerWith({{4, 10}, {1, 300}, {7, 650}}), layerWith({}),
                                           layerWith({{8, 699}}), layerWith({{0, 255}, {2, 256}})};
  const std::vector<RiquadroLivello> boxes = riquadriVisibili(layers, kW, kH);
  ASSERT_EQ(boxes.size(), layers.size());
  const auto edges = [](const RiquadroLivello& b) { return std::array{b.top, b.left, b.bottom, b.right}; };
  EXPECT_EQ(edges(boxes[0]), (std::array{10, 1, 651, 8}));
  EXPECT_TRUE(boxes[1].vuoto());
  EXPECT_EQ(edges(boxes[2]), (std::array{699, 8, 700, 9}));
  EXPECT_EQ(edges(boxes[3]), (std::array{255, 0, 257, 3}));
}

TEST(FileALivelliCorse, PackedRowsUnpackToTheSameBytes) {
  QRandomGenerator random(7);
  for (int trial = 0; trial < 200; ++trial) {
    const int length = int(random.bounded(1, 700));
    QByteArray row(length, '\0');
    for (int i = 0; i < length; ++i) row[i] = char(random.bounded(trial % 3 == 0 ? 2 : 256));
    const QByteArray packed = corseRiga(row.constData(), length);
    LettoreBE reader(packed);
    QByteArray out(length, '\0');
    _decodifica(reader, out, packed.size());
    ASSERT_EQ(out, row) << trial;
  }
}

TEST(FileALivelli, AFileWithoutLayerRecordsGivesOneFlatLayer) {
  for (int channels : {3, 4}) {
    ScrittoreBE file;
    writeHeader(file, 2, 1, channels);
    file.u32(0);  // no layer and mask information
    file.u16(0);
    const char planes[4][2] = {{10, 11}, {20, 21}, {30, 31}, {40, 41}};
    for (int p = 0; p < channels; ++p) file.bytes(QByteArray(planes[p], 2));
    const std::optional<FileALivelli> read = leggiFileALivelli(file.toBytes());
    ASSERT_TRUE(read) << channels;
    ASSERT_EQ(read->livelli.size(), 1u);
    const LivelloFile& flat = read->livelli[0];
    EXPECT_EQ(flat.nome, QStringLiteral("Livello 1"));
    EXPECT_EQ(flat.opacita, 1.0);
    EXPECT_TRUE(flat.visibile);
    const char alpha0 = channels == 4 ? 40 : char(255), alpha1 = channels == 4 ? 41 : char(255);
    const char expected[8] = {10, 20, 30, alpha0, 11, 21, 31, alpha1};
    EXPECT_EQ(flat.rgba, QByteArray(expected, 8));
  }
}

TEST(FileALivelli, ALayerWithoutAlphaIsOpaqueOverItsBoxClippedToTheCanvas) {
  // A 3 x 3 box starting at (-1, -1) on a 3 x 2 canvas: only its on-canvas part stays.
  const QByteArray file = oneRecordFile(3, 2, QRect(-1, -1, 3, 3),
                                        {{0, rawPlane(9, 7)}, {1, rawPlane(9, 8)}, {2, rawPlane(9, 9)}});
  const std::optional<FileALivelli> read = leggiFileALivelli(file);
  ASSERT_TRUE(read);
  const QByteArray& rgba = read->livelli[0].rgba;
  const auto alpha = [&](int x, int y) { return static_cast<unsigned char>(rgba[(y * 3 + x) * 4 + 3]); };
  EXPECT_EQ(alpha(0, 0), 255);
  EXPECT_EQ(alpha(1, 1), 255);
  EXPECT_EQ(alpha(2, 0), 0);
  EXPECT_EQ(alpha(2, 1), 0);
  EXPECT_EQ(rgba[0], 7);
  EXPECT_EQ(read->livelli[0].nome, QStringLiteral("L"));
}

TEST(FileALivelli, AChannelGivenTwiceIsReadFromItsLaterCopyEitherWay) {
  // 20 pixels a row, so the four channels once each are also laid sixteen at a time; red and
  // alpha come again later in the record, and the later copies are what the pixels hold.
  const std::vector<RawChannel> once = {
      {0, rawPlane(40, 7)}, {1, rawPlane(40, 8)}, {2, rawPlane(40, 9)}, {-1, rawPlane(40, 100)}};
  std::vector<RawChannel> twice = once;
  twice.push_back({0, rawPlane(40, 70)});
  twice.push_back({-1, rawPlane(40, char(200))});
  struct Case {
    std::vector<RawChannel> channels;
    std::array<int, 4> pixel;
  };
  const Case cases[] = {{once, {7, 8, 9, 100}}, {twice, {70, 8, 9, 200}}};
  for (const Case& c : cases) {
    const std::optional<FileALivelli> read =
        leggiFileALivelli(oneRecordFile(20, 2, QRect(0, 0, 20, 2), c.channels));
    ASSERT_TRUE(read);
    const QByteArray& rgba = read->livelli[0].rgba;
    for (int i = 0; i < 40; ++i) {
      for (int b = 0; b < 4; ++b)
        EXPECT_EQ(static_cast<unsigned char>(rgba[i * 4 + b]), c.pixel[size_t(b)])
            << c.channels.size() << " " << i;
    }
  }
}

TEST(FileALivelli, AdditionalInformationSignatures) {
  const auto luni = [](const char* signature, const QString& name) {
    ScrittoreBE block;
    block.ascii(signature);
    block.ascii("luni");
    block.u32(std::uint32_t(4 + 2 * name.size()));
    block.u32(std::uint32_t(name.size()));
    for (QChar c : name) block.u16(c.unicode());
    return block.toBytes();
  };
  const std::vector<RawChannel> alphaOnly = {{-1, rawPlane(1, 1)}};
  EXPECT_EQ(leggiFileALivelli(oneRecordFile(1, 1, QRect(0, 0, 1, 1), alphaOnly, "norm", luni("8B64", "Sei")))
                ->livelli[0]
                .nome,
            QStringLiteral("Sei"));
  EXPECT_EQ(leggiFileALivelli(oneRecordFile(1, 1, QRect(0, 0, 1, 1), alphaOnly, "norm", luni("XXXX", "Sei")))
                ->livelli[0]
                .nome,
            QStringLiteral("L"));
  EXPECT_EQ(leggiFileALivelli(oneRecordFile(1, 1, QRect(0, 0, 1, 1), alphaOnly, "zzzz"))->livelli[0].fusione,
            ImageBlendMode::normal);
}

TEST(FileALivelli, ANegativeLayerCountReadsAsPositive) {
  QByteArray file = *scriviFileALivelli(1, 1, {layer("a", QByteArray(4, '\x05'))});
  file[kLayerCountAt] = char(0xff);
  file[kLayerCountAt + 1] = char(0xff);  // -1
  const std::optional<FileALivelli> read = leggiFileALivelli(file);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->livelli[0].nome, QStringLiteral("a"));
}

TEST(FileALivelli, RefusedFilesGiveNothing) {
  const QByteArray good =
      *scriviFileALivelli(3, 2, {layer("a", solidLayer(3, 2, QRect(0, 0, 2, 2), 0xff336699))});
  ASSERT_TRUE(leggiFileALivelli(good));
  // Every truncation inside the layer data is refused (what follows it, a pad byte,
  // the global mask and the composite, is read only for flat files).
  const qint64 layerDataEnd = kLayerCountAt + u32At(good, kLayerInfoAt) - 1;
  for (qsizetype n = 0; n < layerDataEnd; ++n) EXPECT_FALSE(leggiFileALivelli(good.left(n))) << n;

  const auto patched = [&](qint64 at, std::initializer_list<int> values) {
    QByteArray bytes = good;
    for (int v : values) bytes[at++] = char(v);
    return bytes;
  };
  EXPECT_FALSE(leggiFileALivelli(patched(0, {'8', 'B', 'P', 'B'})));
  EXPECT_FALSE(leggiFileALivelli(patched(4, {0, 2})));         // version 2
  EXPECT_FALSE(leggiFileALivelli(patched(22, {0, 16})));       // 16 bits
  EXPECT_FALSE(leggiFileALivelli(patched(24, {0, 4})));        // CMYK
  EXPECT_FALSE(leggiFileALivelli(patched(12, {0, 2})));        // two channels
  EXPECT_FALSE(leggiFileALivelli(patched(14, {0, 0, 0, 0})));  // height 0
  // Absurd sizes are refused before anything is allocated.
  EXPECT_FALSE(leggiFileALivelli(patched(14, {0, 0, 0x75, 0x31})));  // height 30001
  EXPECT_FALSE(
      leggiFileALivelli(patched(14, {0, 0, 0x75, 0x30, 0, 0, 0x75, 0x30})));  // 30000^2: over the memory cap
  EXPECT_FALSE(leggiFileALivelli(patched(kLayerCountAt, {0x7f, 0xff})));   // 32767 records that are not there
  EXPECT_FALSE(leggiFileALivelli(patched(26, {0x7f, 0xff, 0xff, 0xff})));  // colour data past the end
  // Layer box of absurd width.
  EXPECT_FALSE(leggiFileALivelli(patched(kFirstRecordAt + 12, {0x7f, 0xff, 0xff, 0xff})));
  EXPECT_FALSE(leggiFileALivelli(patched(kResourcesAt, {0x7f, 0xff, 0xff, 0xff})));  // resources past the end
}

TEST(FileALivelli, AnUnknownChannelCompressionRefusesTheWholeFile) {
  ScrittoreBE bad;
  bad.u16(2);
  bad.u8(0);
  EXPECT_FALSE(
      leggiFileALivelli(oneRecordFile(1, 1, QRect(0, 0, 1, 1), {{-1, rawPlane(1, 1)}, {0, bad.toBytes()}})));
  EXPECT_TRUE(
      leggiFileALivelli(oneRecordFile(1, 1, QRect(0, 0, 1, 1), {{-1, rawPlane(1, 1)}, {7, bad.toBytes()}})));
}

TEST(FileALivelli, WriterRefusesInputTheFormatCannotHold) {
  EXPECT_FALSE(scriviFileALivelli(0, 1, {}));
  EXPECT_FALSE(scriviFileALivelli(30001, 1, {}));
  EXPECT_FALSE(scriviFileALivelli(2, 2, {layer("short", QByteArray(3, '\0'))}));
  EXPECT_TRUE(scriviFileALivelli(2, 2, {}));
}

// A file of empty layers whose header claims a w x h canvas: the layer boxes are empty,
// so the file stays a few hundred bytes whatever it claims.
QByteArray emptyLayersClaiming(int w, int h, int layers) {
  QByteArray file =
      *scriviFileALivelli(1, 1, std::vector<LivelloFile>(size_t(layers), layer("", QByteArray(4, 0))));
  ScrittoreBE size;
  size.u32(std::uint32_t(h));
  size.u32(std::uint32_t(w));
  file.replace(14, 8, size.toBytes());
  return file;
}

constexpr std::int64_t kMiB = 1 << 20;

TEST(FileALivelli, LayersAreHeldAtTheirBoxesAndHandedOnOneCanvasAtATime) {
  constexpr int side = 4000;  // 61 MiB a canvas
  const QByteArray file = emptyLayersClaiming(side, side, 6);
  ASSERT_LT(file.size(), 1000);
  int handed = 0;
  const std::optional<std::int64_t> peak = orv::testing::peakMemoryGrowth([&] {
    leggiFileALivelliUnoAllaVolta(file, [&](int w, int h, LivelloFile&& livello) {
      if (w == side && h == side && livello.rgba.size() == qint64(side) * side * 4) ++handed;
    });
    if (handed != 6) std::abort();
  });
  if (!peak) GTEST_SKIP() << "peak memory not measurable here";
  // One canvas buffer at a time, not one per layer (6 x 61 MiB).
  EXPECT_LT(*peak, 2 * 61 * kMiB);
}

TEST(FileALivelli, AShortFileIsRefusedBeforeTheCanvasItClaimsIsAllocated) {
  // 38 bytes claiming a 16384 x 16384 flat picture, then a flat picture with its
  // compression but not the rows it needs, then one layer box with channels too short.
  ScrittoreBE flat;
  writeHeader(flat, 16384, 16384);
  flat.u32(0);
  ScrittoreBE rows;
  writeHeader(rows, 16384, 16384);
  rows.u32(0);
  rows.u16(1);
  rows.zeri(1000);
  const QRect box(0, 0, 16000, 16000);
  const QByteArray shortChannels = oneRecordFile(16000, 16000, box, {{-1, QByteArray("\0\1", 2)}});
  // A budget far above the canvas: only the length checks stand between the file and it.
  constexpr std::int64_t budget = std::int64_t(8) << 30;
  for (const QByteArray& file : {flat.toBytes(), rows.toBytes(), shortChannels}) {
    bool read = true;
    const std::optional<std::int64_t> peak = orv::testing::peakMemoryGrowth([&] {
      read = leggiFileALivelli(file, budget).has_value();
      if (read) std::abort();
    });
    if (!peak) GTEST_SKIP() << "peak memory not measurable here";
    EXPECT_LT(*peak, 64 * kMiB) << file.size();
  }
  ASSERT_EQ(flat.size(), 38);
  EXPECT_FALSE(leggiFileALivelli(flat.toBytes(), budget));
  EXPECT_FALSE(leggiFileALivelli(rows.toBytes(), budget));
  EXPECT_FALSE(leggiFileALivelli(shortChannels, budget));
}

// One channel of a w x h box under compression 1, row y holding rowAt(y).
QByteArray packedPlane(int w, int h, const std::function<QByteArray(int y)>& rowAt) {
  std::vector<QByteArray> rows;
  for (int y = 0; y < h; ++y) {
    const QByteArray row = rowAt(y);
    rows.push_back(corseRiga(row.constData(), w));
  }
  ScrittoreBE out;
  out.u16(1);
  for (const QByteArray& row : rows) out.u16(std::uint32_t(row.size()));
  for (const QByteArray& row : rows) out.bytes(row);
  return out.toBytes();
}

// A layer over the whole w x h canvas whose alpha is 0 everywhere, with a red channel that
// is not (those bytes are never shown).
RawRecord transparentRecord(int w, int h) {
  return {QRect(0, 0, w, h),
          {{-1, packedPlane(w, h, [w](int) { return QByteArray(w, '\0'); })},
           {0, packedPlane(w, h, [w](int) { return QByteArray(w, char(77)); })}}};
}

TEST(FileALivelli, TransparentLayersHoldNoPixelsAndWhatAReadHoldsFitsTheBudget) {
  constexpr int side = 400;
  constexpr std::int64_t canvas = std::int64_t(side) * side * 4;
  const QByteArray transparent =
      recordsFile(side, side, {transparentRecord(side, side), transparentRecord(side, side)});
  const QByteArray opaque =
      recordsFile(side, side, {{QRect(0, 0, side, side), {}}, {QRect(0, 0, side, side), {}}});
  struct Case {
    const char* what;
    const QByteArray& file;
    std::int64_t budget;
    bool oneAtATime;  // read as layers handed on one at a time
    bool all;         // read as all layers at once
  };
  const Case cases[] = {
      {"transparent, below one canvas", transparent, canvas - 1, false, false},
      {"transparent, one canvas", transparent, canvas, true, false},
      {"transparent, a canvas per layer", transparent, 2 * canvas, true, true},
      {"opaque, a canvas per layer", opaque, 2 * canvas, false, false},
      {"opaque, a canvas and both boxes", opaque, 3 * canvas, true, true},
  };
  for (const Case& c : cases) {
    int handed = 0;
    bool allTransparentBlack = true;
    const bool read = leggiFileALivelliUnoAllaVolta(
        c.file,
        [&](int w, int h, LivelloFile&& layer) {
          ++handed;
          EXPECT_EQ(layer.rgba.size(), qint64(w) * h * 4);
          if (&c.file == &transparent) allTransparentBlack &= layer.rgba.count('\0') == layer.rgba.size();
        },
        c.budget);
    EXPECT_EQ(read, c.oneAtATime) << c.what;
    EXPECT_EQ(handed, read ? 2 : 0) << c.what;
    EXPECT_TRUE(allTransparentBlack) << c.what;
    EXPECT_EQ(leggiFileALivelli(c.file, c.budget).has_value(), c.all) << c.what;
  }
}

TEST(FileALivelli, ALayerIsHeldAtThePartOfItsBoxThatShowsAPixel) {
  // The box reaches past the canvas on the top left; alpha is above 0 in a 10 x 10 square
  // only, red is 9 everywhere.
  constexpr int side = 400;
  const QRect box(-50, -50, 450, 450);
  const QRect square(100, 120, 10, 10);  // on the canvas
  const auto alphaRow = [&](int y) {
    QByteArray row(box.width(), '\0');
    if (y + box.top() >= square.top() && y + box.top() <= square.bottom())
      for (int x = square.left(); x <= square.right(); ++x)
        row[x - box.left()] = char(30 + x - square.left());
    return row;
  };
  const QByteArray file = recordsFile(side, side,
                                      {{box,
                                        {{-1, packedPlane(box.width(), box.height(), alphaRow)},
                                         {0, packedPlane(box.width(), box.height(), [&](int) {
                                            return QByteArray(box.width(), char(9));
                                          })}}}});
  QByteArray expected(qint64(side) * side * 4, '\0');
  for (int y = square.top(); y <= square.bottom(); ++y) {
    for (int x = square.left(); x <= square.right(); ++x) {
      expected[(qint64(y) * side + x) * 4] = char(9);
      expected[(qint64(y) * side + x) * 4 + 3] = char(30 + x - square.left());
    }
  }
  const std::int64_t canvas = std::int64_t(side) * side * 4;
  const std::int64_t part = std::int64_t(square.width()) * square.height() * 4;
  for (const std::int64_t budget : {canvas + part - 1, canvas + part}) {
    std::optional<QByteArray> got;
    const bool read = leggiFileALivelliUnoAllaVolta(
        file, [&](int, int, LivelloFile&& layer) { got = layer.rgba; }, budget);
    EXPECT_EQ(read, budget >= canvas + part) << budget;
    if (read) {
      EXPECT_TRUE(got == expected);
    }
  }
  // Read all at once, within a budget the whole box fits (the part found as the layer is
  // laid) and one it does not (the part found first): the same canvas.
  for (const std::int64_t budget : {4 * canvas, canvas + part}) {
    const std::optional<FileALivelli> all = leggiFileALivelli(file, budget);
    ASSERT_TRUE(all.has_value()) << budget;
    ASSERT_EQ(all->livelli.size(), 1u);
    EXPECT_TRUE(all->livelli[0].rgba == expected) << budget;
  }
}

// A colour channel whose rows claim more bytes than the file holds, under an alpha that
// shows nothing: the layer shows no pixel, so the file is read either way, the layer clear;
// under an alpha that shows a pixel, it is refused either way.
TEST(FileALivelli, ADamagedChannelIsRefusedOnlyWhereItsLayerShows) {
  constexpr int side = 300;
  const QRect box(0, 0, side, side);
  const auto damaged = [&] {
    ScrittoreBE out;
    out.u16(1);
    for (int y = 0; y < side; ++y) out.u16(0xFFFF);
    out.bytes(QByteArray(side * 8, char(0x80)));  // enough for the check of its length
    return out.toBytes();
  }();
  for (const bool shows : {false, true}) {
    const QByteArray file = recordsFile(
        side, side,
        {{box,
          {{-1, packedPlane(side, side,
                            [&](int y) { return QByteArray(side, shows && y == 7 ? char(200) : '\0'); })},
           {0, damaged}}}});
    const std::optional<FileALivelli> all = leggiFileALivelli(file);
    const bool oneByOne = leggiFileALivelliUnoAllaVolta(file, [](int, int, LivelloFile&&) {});
    EXPECT_EQ(all.has_value(), !shows);
    EXPECT_EQ(oneByOne, !shows);
    if (all) {
      ASSERT_EQ(all->livelli.size(), 1u);
      EXPECT_TRUE(all->livelli[0].rgba == QByteArray(qint64(side) * side * 4, '\0'));
    }
  }
}

TEST(FileALivelli, HugeDeclaredLayersAreRefusedOrReadWithinTheBudget) {
  // Two 16000 x 16000 layers without channel data, in a few hundred bytes: refused before
  // their pixels exist, whatever the device's budget.
  constexpr int huge = 16000;
  const QRect whole(0, 0, huge, huge);
  const QByteArray declared = recordsFile(huge, huge, {{whole, {}}, {whole, {}}});
  ASSERT_LT(declared.size(), 300);
  // Two transparent 6000 x 6000 layers (137 MiB a canvas): read, one canvas at a time.
  constexpr int big = 6000;
  const QByteArray transparent =
      recordsFile(big, big, {transparentRecord(big, big), transparentRecord(big, big)});
  struct Case {
    const char* what;
    const QByteArray& file;
    DeviceExportTier tier;
    bool read;
  };
  const Case cases[] = {
      {"declared, default budget", declared, kDefaultExportTier, false},
      {"declared, largest budget", declared, DeviceExportTier::premium, false},
      {"transparent, default budget", transparent, kDefaultExportTier, true},
  };
  for (const Case& c : cases) {
    const std::optional<std::int64_t> peak = orv::testing::peakMemoryGrowth([&] {
      int handed = 0;
      const bool read = leggiFileALivelliUnoAllaVolta(
          c.file,
          [&](int, int, LivelloFile&& layer) { handed += layer.rgba.count('\0') == layer.rgba.size(); },
          CanvasMemoryBudget::forTier(c.tier).bytes);
      if (read != c.read || handed != (c.read ? 2 : 0)) std::abort();
    });
    if (!peak) GTEST_SKIP() << "peak memory not measurable here";
    EXPECT_LT(*peak, 300 * 1000 * 1000) << c.what;
  }
  EXPECT_FALSE(leggiFileALivelli(declared)) << "the default budget";
}

}  // namespace
}  // namespace orv
