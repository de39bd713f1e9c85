#include "orv_canvas_ui/src/features/design/brushes/pennelli_nell_archivio.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <bit>
#include <cmath>

#include "orv_canvas_ui/src/features/design/brushes/pennelli_importati_salvati.h"
#include "orv_canvas_ui/tests/features/design/brush_registry_restore.h"
#include "orv_canvas_ui/tests/features/design/plist_builder.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "platform/src/json/json.h"
#include "platform/testing/stored_zip.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

using Entries = std::vector<std::pair<QString, QByteArray>>;

QByteArray squarePng(QColor colour, int side = 4) {
  QImage image(side, side, QImage::Format_ARGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

std::vector<QString> names(const std::vector<PennelloNellArchivio>& brushes) {
  std::vector<QString> out;
  for (const PennelloNellArchivio& b : brushes) out.push_back(b.nome);
  return out;
}

TEST(PennelliNellArchivio, ArchivesAreReadAsOneBrushASetOrFoldersOfBrushes) {
  const QByteArray red = squarePng(Qt::red), blue = squarePng(Qt::blue);
  struct Case {
    const char* what;
    QString file;
    Entries entries;
    std::vector<QString> names;
    QByteArray firstTip;
  };
  const QByteArray one = orv::testing::storedZip({{QStringLiteral("shape.png"), red}});
  const QByteArray two = orv::testing::storedZip({{QStringLiteral("Shape.PNG"), blue}});
  const std::vector<Case> cases{
      {"files at the top level",
       QStringLiteral("dl/Soft Ink.brush"),
       {{QStringLiteral("shape.png"), red}},
       {QStringLiteral("Soft Ink")},
       red},
      {"two folders, in name order",
       QStringLiteral("Kit.brush"),
       {{QStringLiteral("B/shape.png"), blue}, {QStringLiteral("A/shape.png"), red}},
       {QStringLiteral("Kit 1"), QStringLiteral("Kit 2")},
       red},
      {"the tip nearest the folder's top",
       QStringLiteral("Deep.brush"),
       {{QStringLiteral("A/x/shape.png"), blue}, {QStringLiteral("A/shape.png"), red}},
       {QStringLiteral("Deep")},
       red},
      {"system entries are no brushes",
       QStringLiteral("Mac.brush"),
       {{QStringLiteral("__MACOSX/A/shape.png"), red},
        {QStringLiteral("B/.shape.png"), red},
        {QStringLiteral("C/"), QByteArray()}},
       {},
       {}},
      {"a set, in entry order",
       QStringLiteral("All.brushset"),
       {{QStringLiteral("sets/Zeta.brush"), one},
        {QStringLiteral("readme.txt"), red},
        {QStringLiteral("Alpha.BRUSH"), two}},
       {QStringLiteral("Zeta"), QStringLiteral("Alpha")},
       red},
      {"back-slashed paths",
       QStringLiteral("Win.brush"),
       {{QStringLiteral("A\\shape.png"), red}},
       {QStringLiteral("Win")},
       red},
  };
  for (const Case& c : cases) {
    const std::vector<PennelloNellArchivio> found =
        pennelliNellArchivio(orv::testing::storedZip(c.entries), c.file);
    EXPECT_EQ(names(found), c.names) << c.what;
    if (found.empty()) continue;
    EXPECT_EQ(found.front().forma, c.firstTip) << c.what;
  }
  EXPECT_TRUE(pennelliNellArchivio(QByteArray("not a zip"), QStringLiteral("x.brush")).empty());
  EXPECT_TRUE(eUnFileDiPennelli(QStringLiteral("A.BrushSet")));
  EXPECT_FALSE(eUnFileDiPennelli(QStringLiteral("brush.png")));
}

TEST(PennelliNellArchivio, TheSettingsFileAndGrainAreTakenFromTheBrushFolder) {
  const QByteArray tip = squarePng(Qt::white);
  const std::vector<PennelloNellArchivio> found = pennelliNellArchivio(
      orv::testing::storedZip({{QStringLiteral("P/shape.png"), tip},
                               {QStringLiteral("P/grain.png"), squarePng(Qt::gray)},
                               {QStringLiteral("P/brush.plist"), QByteArray("{\"flow\": 0.5}")},
                               {QStringLiteral("P/Brush.archive"), QByteArray("{\"flow\": 0.3}")}}),
      QStringLiteral("P.brush"));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].impostazioni, QByteArray("{\"flow\": 0.3}")) << "brush.archive before brush.plist";
  EXPECT_TRUE(found[0].grana);
}

TEST(PennelliNellArchivio, SetsInsideSetsAreReadOnlyAFewLevelsDeep) {
  QByteArray archive = orv::testing::storedZip({{QStringLiteral("shape.png"), squarePng(Qt::red)}});
  for (int level = 1; level <= 6; ++level) {
    archive = orv::testing::storedZip({{QStringLiteral("Inner.brush"), archive}});
    EXPECT_EQ(pennelliNellArchivio(archive, QStringLiteral("Outer.brushset")).size(), level <= 4 ? 1u : 0u)
        << level;
  }
}

TEST(PennelliNellArchivio, AnArchiveThatInflatesPastTheLimitsGivesNoBrushAtAll) {
  using orv::testing::zipOf;
  const QByteArray tip = squarePng(Qt::red);
  // Zeros one byte past what one part may take, deflated to a few kilobytes.
  const QByteArray bomb(kPennelliNellArchivioLimiti.entryBytes + 1, '\0');
  struct Case {
    const char* what;
    std::vector<orv::testing::ZipEntryBytes> entries;
  };
  const Case cases[] = {
      {"the tip", {{QStringLiteral("shape.png"), bomb, true}}},
      {"the tip, claiming 10 bytes", {{QStringLiteral("shape.png"), bomb, true, 10u}}},
      {"the grain of a good tip",
       {{QStringLiteral("shape.png"), tip}, {QStringLiteral("grain.png"), bomb, true}}},
      {"the second brush of two",
       {{QStringLiteral("A/shape.png"), tip}, {QStringLiteral("B/shape.png"), bomb, true}}},
  };
  for (const Case& c : cases) {
    const QByteArray archive = zipOf(c.entries);
    EXPECT_LT(archive.size(), 200 * 1024) << c.what;
    EXPECT_TRUE(pennelliNellArchivio(archive, QStringLiteral("Bomb.brush")).empty()) << c.what;
  }

  // A set of three brushes whose tips (1000 bytes each, deflated) fit one by one: the whole
  // set must fit what the import may hold.
  const QByteArray part(1000, 'x');
  const QByteArray brush = zipOf({{QStringLiteral("shape.png"), part, true}});
  const QByteArray set = zipOf({{QStringLiteral("1.brush"), brush, true},
                                {QStringLiteral("2.brush"), brush, true},
                                {QStringLiteral("3.brush"), brush, true}});
  EXPECT_TRUE(pennelliNellArchivio(set, QStringLiteral("S.brushset"), {1000, 2500}).empty());
  EXPECT_EQ(pennelliNellArchivio(set, QStringLiteral("S.brushset"), {1000, 3000}).size(), 3u);
}

TEST(PennelliNellArchivio, AnArchiveListingTooManyEntriesGivesNoBrush) {
  std::vector<orv::testing::ZipEntryBytes> entries{{QStringLiteral("shape.png"), squarePng(Qt::red)}};
  for (int i = 0; i < 16384; ++i) entries.push_back({QStringLiteral("n/%1").arg(i), QByteArray("x")});
  EXPECT_TRUE(pennelliNellArchivio(orv::testing::zipOf(entries), QStringLiteral("Many.brush")).empty());
  entries.pop_back();
  EXPECT_EQ(pennelliNellArchivio(orv::testing::zipOf(entries), QStringLiteral("Many.brush")).size(), 1u);
}

TEST(PennelliNellArchivio, StartingValuesComeFromWordsInTheNameThenFromTheSettings) {
  struct Case {
    const char* name;
    double spacing, flow, angleJitter;
  };
  const std::vector<Case> cases{
      {"Airbrush", 0.04, 0.25, 0}, {"Pink", 0.05, 1.0, 0},      {"White Chalk", 0.06, 0.65, 0.8},
      {"Rough", 0.09, 0.7, 0.4},   {"Dry Ink", 0.09, 0.7, 0.4}, {"Plain", 0.1, 0.9, 0},
  };
  for (const Case& c : cases) {
    const _BrushArchiveImportDynamics d = _BrushArchiveImportDynamics::forName(QString::fromLatin1(c.name));
    EXPECT_DOUBLE_EQ(d.spacing, c.spacing) << c.name;
    EXPECT_DOUBLE_EQ(d.flow, c.flow) << c.name;
    EXPECT_DOUBLE_EQ(d.angleJitter, c.angleJitter) << c.name;
    EXPECT_DOUBLE_EQ(d.tiltToAngle, 0.2) << c.name;
  }
  _BrushArchiveImportDynamics d = _BrushArchiveImportDynamics::forName(QStringLiteral("Plain"));
  d.mergeJson(*parseJson(
      R"({"spacing": 0.9, "grainEnabled": 1, "drawing": {"spacing": 0.01}, "properties": {"flow": 2, "grainScale": "3"}})"));
  EXPECT_DOUBLE_EQ(d.spacing, 0.02) << "the drawing's value wins, then is clamped";
  EXPECT_DOUBLE_EQ(d.flow, 1);
  EXPECT_DOUBLE_EQ(d.grainScale, 1) << "a text is no number";
  EXPECT_FALSE(d.grainEnabled) << "a number is no boolean";
}

// A keyed archive whose root holds the given entries (texts and numbers).
QByteArray settingsArchive(double plotSpacing, std::int64_t grainDepth, const QByteArray& name) {
  PlistBuilder b;
  b.add(bytesOf({0xD2, 3, 4, 1, 2}));                                     // 0: {$objects: 1, $top: 2}
  b.add(bytesOf({0xA2, 5, 6}));                                           // 1: [$null, root]
  b.add(bytesOf({0xD1, 7, 8}));                                           // 2: {root: UID 1}
  b.text("$objects");                                                     // 3
  b.text("$top");                                                         // 4
  b.text("$null");                                                        // 5
  b.add(bytesOf({0xD3, 9, 10, 11, 12, 13, 14}));                          // 6: the root
  b.text("root");                                                         // 7
  b.uid(1);                                                               // 8
  b.text("plotSpacing");                                                  // 9
  b.text("grainDepth");                                                   // 10
  b.text("name");                                                         // 11
  b.add(char(0x23) + bigEndian(std::bit_cast<quint64>(plotSpacing), 8));  // 12
  b.integer(grainDepth);                                                  // 13
  b.text(name);                                                           // 14
  return b.bytes(0);
}

TEST(PennelliNellArchivio, BinarySettingsAreMappedAndAnythingElseIsTriedAsJson) {
  const std::optional<Json> read = impostazioniDaBrushArchive(settingsArchive(0.3, 0, "  Soft  "));
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, Json::parse(R"({"name": "Soft", "spacing": 0.3, "grainEnabled": false})"));
  EXPECT_EQ(impostazioniDaBrushArchive(settingsArchive(std::nan(""), 2, "   ")),
            Json::parse(R"({"grainEnabled": true})"));
  // Seven bytes beginning "bp" are no property list, and no JSON either.
  EXPECT_FALSE(impostazioniDaBrushArchive(QByteArray("bp{}xyz")));
  EXPECT_FALSE(_tryDecodeJsonBrushPlist(QByteArray("bp{}xyz")));
  EXPECT_EQ(_tryDecodeJsonBrushPlist(QByteArray(" \n{\"flow\": 1}")), Json::parse(R"({"flow": 1})"));
  EXPECT_FALSE(_tryDecodeJsonBrushPlist(QByteArray("[1]")));
}

class RegisterBrushArchiveTest : public ::testing::Test {
 protected:
  BrushRegistryRestore restore;
};

TEST_F(RegisterBrushArchiveTest, ABrushIsRegisteredWithItsTipSettingsAndGrain) {
  PennelloNellArchivio archived{QStringLiteral("Big Airbrush"), squarePng(Qt::white, 8), std::nullopt,
                                settingsArchive(0.3, 0, "Soft")};
  const std::optional<QString> id = orv::testing::waitTask(_registerBrushArchive(archived));
  ASSERT_TRUE(id);
  EXPECT_TRUE(id->startsWith(QLatin1String("brush.import.")));
  const StampBrushPtr brush = BrushRegistry::instance().byId(*id);
  ASSERT_TRUE(brush);
  EXPECT_EQ(brush->id, *id);
  EXPECT_EQ(brush->name, QStringLiteral("Soft"));
  EXPECT_EQ(brush->tipImage->size(), QSize(8, 8));
  EXPECT_DOUBLE_EQ(brush->spacing, 0.3);
  EXPECT_DOUBLE_EQ(brush->flow, 0.25) << "airbrush start";
  EXPECT_FALSE(brush->grainEnabled) << "grain depth 0";

  archived.grana = squarePng(Qt::gray, 16);
  const std::optional<QString> grained = orv::testing::waitTask(_registerBrushArchive(archived));
  ASSERT_TRUE(grained);
  EXPECT_NE(*grained, *id) << "two brushes made at once keep apart";
  EXPECT_TRUE(BrushRegistry::instance().byId(*grained)->grainEnabled) << "a grain image switches grain on";

  const int before = BrushRegistry::instance().size();
  archived.forma = QByteArray("no image");
  EXPECT_FALSE(orv::testing::waitTask(_registerBrushArchive(archived)));
  EXPECT_EQ(BrushRegistry::instance().size(), before);
}

TEST_F(RegisterBrushArchiveTest, ATipThatWouldTakeMoreMemoryThanAnyPartMayIsNotDecoded) {
  // 6000 x 6000 pixels take 137 MiB once decoded: a few hundred kilobytes of PNG.
  PennelloNellArchivio archived{QStringLiteral("Huge"), squarePng(Qt::red, 6000), std::nullopt, std::nullopt};
  EXPECT_LT(archived.forma.size(), 4 * 1024 * 1024);
  EXPECT_FALSE(orv::testing::waitTask(_registerBrushArchive(archived)));
  archived.forma = squarePng(Qt::red, 2000);
  EXPECT_TRUE(orv::testing::waitTask(_registerBrushArchive(archived))) << "15 MiB decoded is a tip";
}

}  // namespace
}  // namespace orv::ui
