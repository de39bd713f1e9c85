#include "platform/src/files/zip_archive.h"

#include <gtest/gtest.h>

#include "platform/testing/stored_zip.h"

namespace orv {
namespace {

constexpr ZipLimits kRoomy{std::int64_t(1) << 20, std::int64_t(4) << 20};

TEST(ZipArchive, ListsEntriesInArchiveOrderAndReadsEachOnDemand) {
  const QByteArray bytes = testing::storedZip({{QStringLiteral("set/"), QByteArray()},
                                               {QStringLiteral("set/shape.png"), QByteArray("tip")},
                                               {QStringLiteral(u"n\u00E9/x.txt"), QByteArray(70000, 'x')}});
  std::optional<ZipArchive> zip = ZipArchive::open(bytes, kRoomy);
  ASSERT_TRUE(zip);
  ASSERT_EQ(zip->count(), 3);
  EXPECT_EQ(zip->name(0), QStringLiteral("set/"));
  EXPECT_EQ(zip->name(2), QStringLiteral(u"n\u00E9/x.txt"));
  EXPECT_EQ(zip->read(1), QByteArray("tip"));
  EXPECT_EQ(zip->read(2), QByteArray(70000, 'x')) << "read past one buffer";
  EXPECT_FALSE(zip->read(3));
}

TEST(ZipArchive, BytesThatAreNoZipOrADamagedEntryGiveNothing) {
  EXPECT_FALSE(ZipArchive::open(QByteArray(), kRoomy));
  EXPECT_FALSE(ZipArchive::open(QByteArray("PK not really a zip archive at all"), kRoomy));
  QByteArray damaged = testing::storedZip({{QStringLiteral("a.txt"), QByteArray("hello")}});
  damaged[damaged.indexOf("hello")] = 'j';  // the stored checksum no longer matches
  std::optional<ZipArchive> zip = ZipArchive::open(damaged, kRoomy);
  ASSERT_TRUE(zip);
  EXPECT_FALSE(zip->read(0));
  EXPECT_FALSE(zip->limitReached());
}

TEST(ZipArchive, ReadsStopAtTheEntryAndArchiveLimitsWhateverTheEntriesClaim) {
  // 1000 bytes allowed an entry, 2500 the archive.
  constexpr ZipLimits limits{1000, 2500};
  const QByteArray full(1000, 'a');
  const QByteArray over(1001, 'b');
  struct Case {
    const char* what;
    testing::ZipEntryBytes entry;
    bool read;
  };
  const Case cases[] = {
      {"stored at the limit", {QStringLiteral("a"), full}, true},
      {"deflated at the limit", {QStringLiteral("a"), full, true}, true},
      {"stored past it", {QStringLiteral("b"), over}, false},
      {"deflated past it", {QStringLiteral("b"), over, true}, false},
      {"deflated past it, claiming 10 bytes", {QStringLiteral("b"), over, true, 10u}, false},
      {"deflated far past it, claiming 10 bytes",
       {QStringLiteral("c"), QByteArray(5000000, 'c'), true, 10u},
       false},
  };
  for (const Case& c : cases) {
    std::optional<ZipArchive> zip = ZipArchive::open(testing::zipOf({c.entry}), limits);
    ASSERT_TRUE(zip) << c.what;
    const std::optional<QByteArray> got = zip->read(0);
    EXPECT_EQ(got.has_value(), c.read) << c.what;
    if (got) {
      EXPECT_EQ(*got, c.entry.data) << c.what;
    }
    EXPECT_EQ(zip->limitReached(), !c.read) << c.what;
    EXPECT_LE(zip->inflatedBytes(), limits.entryBytes) << c.what;
  }

  // Three entries at the entry limit: the third would pass the archive's 2500 bytes.
  std::optional<ZipArchive> zip = ZipArchive::open(testing::zipOf({{QStringLiteral("1"), full, true},
                                                                   {QStringLiteral("2"), full, true},
                                                                   {QStringLiteral("3"), full, true}}),
                                                   limits);
  ASSERT_TRUE(zip);
  EXPECT_TRUE(zip->read(0));
  EXPECT_TRUE(zip->read(1));
  EXPECT_FALSE(zip->limitReached());
  EXPECT_FALSE(zip->read(2));
  EXPECT_TRUE(zip->limitReached());
  EXPECT_EQ(zip->inflatedBytes(), 2000) << "refused by what the entry claims, before inflating";
}

}  // namespace
}  // namespace orv
