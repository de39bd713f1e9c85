#include "orv_canvas_ui/src/features/design/brushes/plist_binaria.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/tests/features/design/plist_builder.h"
#include "platform/testing/test_support.h"

#include <QTimeZone>
#include <utility>
#include <vector>

namespace orv::ui {
namespace {

QByteArray single(const QByteArray& object) {
  PlistBuilder b;
  b.add(object);
  return b.bytes(0);
}

TEST(PlistBinaria, BytesThatAreNotAReadablePlistGiveNone) {
  QByteArray badOffsetSize = single(bytesOf({0x09}));
  badOffsetSize[badOffsetSize.size() - 26] = 0;
  // The trailer's sizes: the offset size 26 bytes from the end, the reference size 25.
  const auto withTrailerByte = [](int fromEnd, char value) {
    QByteArray bytes = single(bytesOf({0x09}));
    bytes[bytes.size() - fromEnd] = value;
    return bytes;
  };
  QByteArray topPastTheObjects = single(bytesOf({0x09}));
  topPastTheObjects[topPastTheObjects.size() - 9] = 1;
  QByteArray tableIntoTheTrailer = single(bytesOf({0x09}));
  tableIntoTheTrailer[tableIntoTheTrailer.size() - 1] += 1;
  QByteArray notBplist = single(bytesOf({0x09}));
  notBplist[0] = 'B';
  const std::vector<std::pair<const char*, QByteArray>> cases{
      {"39 bytes", QByteArray("bplist00") + QByteArray(31, '\0')},
      {"offset size 0", badOffsetSize},
      {"offset size 9", withTrailerByte(26, 9)},
      {"reference size 0", withTrailerByte(25, 0)},
      {"reference size 9", withTrailerByte(25, 9)},
      {"top index equal to the object count", topPastTheObjects},
      {"offset table running into the trailer", tableIntoTheTrailer},
      {"wrong magic", notBplist},
      {"long count without an integer marker", single(bytesOf({0x5F, 0x20, 'a'}))},
      {"unknown marker", single(bytesOf({0x70}))},
      {"text longer than the file", single(bytesOf({0x5F, 0x10, 0x7F, 'a'}))},
      {"reference past the objects", single(bytesOf({0xA1, 0x05}))},
  };
  for (const auto& [what, bytes] : cases) EXPECT_TRUE(leggiPlistBinaria(bytes).isNone()) << what;
}

TEST(PlistBinaria, ScalarsReadByTheirMarkers) {
  QByteArray sixteen = bytesOf({0x14});
  sixteen += bigEndian(0x0102030405060708ULL, 8) + bigEndian(5, 8);
  QByteArray longText = bytesOf({0x5F, 0x10, 0x14});
  longText += QByteArray(20, 'x');
  const std::vector<std::pair<QByteArray, PlistValue>> cases{
      {bytesOf({0x08}), {false}},
      {bytesOf({0x09}), {true}},
      {bytesOf({0x00}), {}},
      {bytesOf({0x10, 0xFF}), {std::int64_t{255}}},
      {bytesOf({0x12, 0xFF, 0xFF, 0xFF, 0xFF}), {std::int64_t{4294967295}}},
      {bytesOf({0x13, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), {std::int64_t{-1}}},
      {sixteen, {std::int64_t{5}}},
      {bytesOf({0x22, 0x3F, 0xC0, 0x00, 0x00}), {1.5}},
      {bytesOf({0x23, 0x40, 0x02, 0x00, 0, 0, 0, 0, 0}), {2.25}},
      {bytesOf({0x33, 0, 0, 0, 0, 0, 0, 0, 0}), {DataPlist{978307200LL * 1000000LL}}},
      {bytesOf({0x43, 1, 2, 3}), {QByteArray("\x01\x02\x03", 3)}},
      {longText, {QString(20, QLatin1Char('x'))}},
      {bytesOf({0x53, 'a', 0xE9, 'z'}), {QStringLiteral(u"a\u00E9z")}},
      {bytesOf({0x62, 0x00, 0xE9, 0x20, 0xAC}), {QStringLiteral(u"\u00E9\u20AC")}},
      {bytesOf({0x81, 0x01, 0x02}), {UidPlist{258}}},
  };
  for (const auto& [object, expected] : cases)
    EXPECT_EQ(leggiPlistBinaria(single(object)).value, expected.value) << object.toHex().toStdString();
}

TEST(PlistBinaria, ADateIsMicrosecondsAfterTheStartOf2001) {
  const PlistValue zero = leggiPlistBinaria(single(bytesOf({0x33, 0, 0, 0, 0, 0, 0, 0, 0})));
  ASSERT_TRUE(zero.as<DataPlist>());
  EXPECT_EQ(zero.as<DataPlist>()->toUtc(), QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()));
  // 1.5 s, then -0.25 s.
  const PlistValue later = leggiPlistBinaria(single(bytesOf({0x33, 0x3F, 0xF8, 0, 0, 0, 0, 0, 0})));
  const PlistValue earlier = leggiPlistBinaria(single(bytesOf({0x33, 0xBF, 0xD0, 0, 0, 0, 0, 0, 0})));
  EXPECT_EQ(later.as<DataPlist>()->microsecondsSinceEpoch - zero.as<DataPlist>()->microsecondsSinceEpoch,
            1500000);
  EXPECT_EQ(earlier.as<DataPlist>()->microsecondsSinceEpoch - zero.as<DataPlist>()->microsecondsSinceEpoch,
            -250000);
}

TEST(PlistBinaria, MapsKeepKeyOrderAndReadOtherKeysByTheirText) {
  PlistBuilder b;
  // Keys "b", 5, "a", "b"; values 1, [1, "b"], 3, 2.
  b.add(bytesOf({0xD4, 1, 2, 3, 1, 4, 7, 6, 5}));
  b.text("b");      // 1
  b.integer(5);     // 2
  b.text("a");      // 3
  b.integer(1);     // 4
  b.integer(2);     // 5
  b.integer(3);     // 6
  b.array({4, 1});  // 7

  const PlistValue read = leggiPlistBinaria(b.bytes(0));
  const PlistMap* map = read.as<PlistMap>();
  ASSERT_TRUE(map);
  ASSERT_EQ(map->size(), 3u);
  // A repeated key replaces the earlier value where the key first stood.
  EXPECT_EQ((*map)[0].key, QStringLiteral("b"));
  EXPECT_EQ((*map)[0].value.value, PlistValue{std::int64_t{2}}.value);
  EXPECT_EQ((*map)[1].key, QStringLiteral("5"));
  const PlistList* items = (*map)[1].value.as<PlistList>();
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 2u);
  EXPECT_EQ((*items)[1].value, PlistValue{QStringLiteral("b")}.value);
  EXPECT_EQ((*map)[2].key, QStringLiteral("a"));
  EXPECT_EQ((*map)[2].value.value, PlistValue{std::int64_t{3}}.value);
}

TEST(PlistBinaria, ReferenceLoopsAndSharedBranchesEndInNoneAtOnce) {
  PlistBuilder loop;
  loop.array({0});
  EXPECT_TRUE(leggiPlistBinaria(loop.bytes(0)).isNone());

  // Each list holds the next one twice: 2^200 reads if shared objects were followed
  // without a bound.
  PlistBuilder shared;
  constexpr int kLists = 200;
  for (int i = 0; i < kLists - 1; ++i) shared.array({i + 1, i + 1});
  shared.integer(7);
  EXPECT_TRUE(leggiPlistBinaria(shared.bytes(0)).isNone());

  // A short shared chain still reads whole.
  PlistBuilder small;
  for (int i = 0; i < 9; ++i) small.array({i + 1, i + 1});
  small.integer(7);
  const PlistValue read = leggiPlistBinaria(small.bytes(0));
  const PlistValue* deepest = &read;
  for (int i = 0; i < 9; ++i) {
    ASSERT_TRUE(deepest->as<PlistList>());
    deepest = &deepest->as<PlistList>()->back();
  }
  EXPECT_EQ(deepest->value, PlistValue{std::int64_t{7}}.value);
}

TEST(PlistBinaria, SharedObjectsExpandNoFurtherThanTheBound) {
  // 17 lists each holding the next one twice, then a 32 KiB text: 2^17 copies of the text
  // (8 GiB) once read in full.
  const QByteArray text(32768, 'a');
  const auto chain = [&](int lists) {
    PlistBuilder b;
    for (int i = 0; i < lists; ++i) b.array({i + 1, i + 1});
    b.text(text);
    return b.bytes(0);
  };
  const QByteArray wide = chain(17);
  ASSERT_LT(wide.size(), 34 * 1024);
  const std::optional<std::int64_t> peak =
      orv::testing::peakMemoryGrowth([&] { (void)leggiPlistBinaria(wide); });
  if (peak) {
    EXPECT_LT(*peak, 128 << 20);
  }
  EXPECT_TRUE(leggiPlistBinaria(wide).isNone());
  // A few copies of the same text still read whole.
  const PlistValue few = leggiPlistBinaria(chain(3));
  const PlistValue* deepest = &few;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(deepest->as<PlistList>());
    deepest = &deepest->as<PlistList>()->front();
  }
  EXPECT_EQ(deepest->value, PlistValue{QString::fromLatin1(text)}.value);
}

TEST(PlistBinaria, AKeyedArchiveResolvesItsRootWithTheClassNameFirst) {
  PlistBuilder b;
  // Indices are fixed up front so references can point forwards.
  // 0 top-level dict, 1 "$objects" list, 2 "$top" dict, 3.. keys and objects
  QByteArray top(1, char(0xD3));
  top += bytesOf({3, 4, 5});
  top += bytesOf({1, 2, 6});
  b.add(top);                           // 0
  b.add(bytesOf({0xA4, 7, 8, 9, 10}));  // 1: $objects
  b.add(bytesOf({0xD1, 11, 12}));       // 2: $top = {root: UID 1}
  b.text("$objects");                   // 3
  b.text("$top");                       // 4
  b.text("$archiver");                  // 5
  b.text("NSKeyedArchiver");            // 6
  b.text("$null");                      // 7: $objects[0]
  // 8: $objects[1] = {$class: UID 2, size: 3, label: UID 3, gone: UID 0}
  b.add(bytesOf({0xD4, 13, 14, 15, 16, 17, 18, 19, 20}));
  b.add(bytesOf({0xD1, 21, 22}));  // 9: $objects[2] = {$classname: "BrushSettings"}
  b.text("soft");                  // 10: $objects[3]
  b.text("root");                  // 11
  b.uid(1);                        // 12
  b.text("$class");                // 13
  b.text("size");                  // 14
  b.text("label");                 // 15
  b.text("gone");                  // 16
  b.uid(2);                        // 17
  b.integer(3);                    // 18
  b.uid(3);                        // 19
  b.uid(0);                        // 20
  b.text("$classname");            // 21
  b.text("BrushSettings");         // 22

  const PlistValue root = apriArchivioAChiavi(leggiPlistBinaria(b.bytes(0)));
  const PlistMap* map = root.as<PlistMap>();
  ASSERT_TRUE(map);
  ASSERT_EQ(map->size(), 4u);
  EXPECT_EQ((*map)[0].key, QStringLiteral("$classe"));
  EXPECT_EQ((*map)[0].value.value, PlistValue{QStringLiteral("BrushSettings")}.value);
  EXPECT_EQ((*map)[1].key, QStringLiteral("size"));
  EXPECT_EQ((*map)[1].value.value, PlistValue{std::int64_t{3}}.value);
  EXPECT_EQ((*map)[2].value.value, PlistValue{QStringLiteral("soft")}.value);
  EXPECT_EQ((*map)[3].key, QStringLiteral("gone"));
  EXPECT_TRUE((*map)[3].value.isNone());
}

// Wraps `objects` as a keyed archive whose "$top" maps `topKey` to UID 1.
PlistValue archiveOf(const PlistList& objects, const QString& topKey = QStringLiteral("root")) {
  PlistMap top{{topKey, PlistValue{UidPlist{1}}}};
  PlistMap archive{{QStringLiteral("$objects"), PlistValue{objects}},
                   {QStringLiteral("$top"), PlistValue{top}}};
  return apriArchivioAChiavi(PlistValue{archive});
}

PlistValue objectMap(std::initializer_list<std::pair<const char*, PlistValue>> entries) {
  PlistMap map;
  for (const auto& [key, value] : entries) map.push_back({QString::fromLatin1(key), value});
  return {map};
}

TEST(PlistBinaria, FoundationCollectionsAndStringsResolveToPlainValues) {
  const PlistValue null{QStringLiteral("$null")};
  const PlistValue keys{
      PlistList{PlistValue{UidPlist{2}}, PlistValue{std::int64_t{9}}, PlistValue{UidPlist{3}}}};
  const PlistValue values{PlistList{PlistValue{1.5}, PlistValue{UidPlist{4}}}};
  const PlistValue dict = archiveOf({null, objectMap({{"NS.keys", keys}, {"NS.objects", values}}),
                                     PlistValue{QStringLiteral("spacing")}, PlistValue{QStringLiteral("c")},
                                     objectMap({{"NS.string", PlistValue{QStringLiteral("soft")}}})});
  const PlistMap* map = dict.as<PlistMap>();
  ASSERT_TRUE(map);
  ASSERT_EQ(map->size(), 2u);
  EXPECT_EQ((*map)[0].key, QStringLiteral("spacing"));
  EXPECT_EQ((*map)[0].value.value, PlistValue{1.5}.value);
  EXPECT_EQ((*map)[1].key, QStringLiteral("9"));
  EXPECT_EQ((*map)[1].value.value, PlistValue{QStringLiteral("soft")}.value);

  const PlistValue list = archiveOf(
      {null, objectMap({{"NS.objects", PlistValue{PlistList{PlistValue{UidPlist{0}}, PlistValue{true}}}}})});
  ASSERT_TRUE(list.as<PlistList>());
  EXPECT_TRUE(list.as<PlistList>()->front().isNone());
  EXPECT_EQ(list.as<PlistList>()->back().value, PlistValue{true}.value);

  const PlistValue data = archiveOf({null, objectMap({{"NS.data", PlistValue{QByteArray("ab")}}})});
  EXPECT_EQ(data.value, PlistValue{QByteArray("ab")}.value);

  // Without "root" the first entry of "$top" is the start.
  EXPECT_EQ(archiveOf({null, PlistValue{std::int64_t{4}}}, QStringLiteral("other")).value,
            PlistValue{std::int64_t{4}}.value);
}

TEST(PlistBinaria, AKeyedArchiveWhoseReferencesExpandPastTheBoundResolvesToNone) {
  // "$objects" 1 to 17 each refer twice to the next, 18 is a 32 KiB text.
  const auto chain = [](int lists) {
    PlistList objects{PlistValue{QStringLiteral("$null")}};
    for (int i = 1; i <= lists; ++i)
      objects.push_back(PlistValue{PlistList{PlistValue{UidPlist{i + 1}}, PlistValue{UidPlist{i + 1}}}});
    objects.push_back(PlistValue{QString(32768, QLatin1Char('a'))});
    return archiveOf(objects);
  };
  EXPECT_TRUE(chain(17).isNone());
  const PlistValue few = chain(3);
  ASSERT_TRUE(few.as<PlistList>());
  EXPECT_EQ(few.as<PlistList>()->size(), 2u);
}

TEST(PlistBinaria, WhatIsNoKeyedArchiveOrCannotBeFollowedResolvesToNone) {
  EXPECT_TRUE(apriArchivioAChiavi(PlistValue{std::int64_t{1}}).isNone());
  EXPECT_TRUE(apriArchivioAChiavi(objectMap({{"$objects", PlistValue{PlistList{}}}})).isNone());
  EXPECT_TRUE(archiveOf({PlistValue{}}).isNone());  // UID 1 past "$objects"
  EXPECT_TRUE(apriArchivioAChiavi(
                  objectMap({{"$objects", PlistValue{PlistList{}}}, {"$top", PlistValue{PlistMap{}}}}))
                  .isNone());

  // An object that refers to itself nests a bounded number of times, then ends in none.
  const PlistValue loop = archiveOf({PlistValue{}, objectMap({{"next", PlistValue{UidPlist{1}}}})});
  int levels = 0;
  const PlistValue* at = &loop;
  while (const PlistValue* next = at->find(QStringLiteral("next"))) {
    at = next;
    ++levels;
  }
  EXPECT_TRUE(at->isNone());
  EXPECT_GT(levels, 10);
  EXPECT_LE(levels, 64);
}

}  // namespace
}  // namespace orv::ui
