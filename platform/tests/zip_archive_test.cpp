#include "platform/src/zip_archive.h"

#include <gtest/gtest.h>

#include "platform/testing/stored_zip.h"

namespace orv {
namespace {

TEST(ZipArchive, ListsEntriesInArchiveOrderAndReadsEachOnDemand) {
  const QByteArray bytes = testing::storedZip({{QStringLiteral("set/"), QByteArray()},
                                               {QStringLiteral("set/shape.png"), QByteArray("tip")},
                                               {QStringLiteral(u"n\u00E9/x.txt"), QByteArray(70000, 'x')}});
  std::optional<ZipArchive> zip = ZipArchive::open(bytes);
  ASSERT_TRUE(zip);
  ASSERT_EQ(zip->count(), 3);
  EXPECT_EQ(zip->name(0), QStringLiteral("set/"));
  EXPECT_EQ(zip->name(2), QStringLiteral(u"n\u00E9/x.txt"));
  EXPECT_EQ(zip->read(1), QByteArray("tip"));
  EXPECT_EQ(zip->read(2), QByteArray(70000, 'x')) << "read past one buffer";
  EXPECT_FALSE(zip->read(3));
}

TEST(ZipArchive, BytesThatAreNoZipOrADamagedEntryGiveNothing) {
  EXPECT_FALSE(ZipArchive::open(QByteArray()));
  EXPECT_FALSE(ZipArchive::open(QByteArray("PK not really a zip archive at all")));
  QByteArray damaged = testing::storedZip({{QStringLiteral("a.txt"), QByteArray("hello")}});
  damaged[damaged.indexOf("hello")] = 'j';  // the stored checksum no longer matches
  std::optional<ZipArchive> zip = ZipArchive::open(damaged);
  ASSERT_TRUE(zip);
  EXPECT_FALSE(zip->read(0));
}

}  // namespace
}  // namespace orv
