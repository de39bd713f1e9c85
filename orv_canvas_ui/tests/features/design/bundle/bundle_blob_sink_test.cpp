#include "orv_canvas_ui/src/features/design/bundle/bundle_blob_sink.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/bundle/project_bundle_store.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;
using orv::testing::readFileBytes;
using orv::testing::TempDir;
using orv::testing::writeFileBytes;

TEST(BlobRef, ValidRefsNameAFileInsideOneBlobFolder) {
  for (const char* ref : {"images/a.png", "history/blobs/x-000000000000.png", "refs/r-1.png",
                          "ai/j.thumb.png", "captures/c_1.jpg"}) {
    EXPECT_TRUE(ProjectBundleStore::isValidBlobRef(ref)) << ref;
  }
  for (const char* ref :
       {"images", "images/", "images\\a.png", "/images/a.png", "images/../x.png", "history/x.png",
        "tmp/a.png", "", "images/..", "images/c:evil.png", "Images/a.png"}) {
    EXPECT_FALSE(ProjectBundleStore::isValidBlobRef(ref)) << ref;
  }
}

TEST(BlobRef, SafeIdsHoldNoSeparators) {
  EXPECT_EQ(ProjectBundleStore::safeId("img 1/a\\b:c"), QStringLiteral("img_1_a_b_c"));
  EXPECT_EQ(ProjectBundleStore::safeId("a.b-c_D9"), QStringLiteral("a.b-c_D9"));
  EXPECT_EQ(ProjectBundleStore::safeId(".."), QStringLiteral("__"));
  EXPECT_EQ(ProjectBundleStore::safeId(QString::fromUtf8("caffè")), QStringLiteral("caff_"));
  EXPECT_EQ(ProjectBundleStore::_join("/p", "history/blobs/x.png"), fs::path("/p/history/blobs/x.png"));
}

TEST(BundleBlobSink, WritesOnceAndRefusesInvalidRefs) {
  TempDir dir;
  BundleBlobSink sink(dir.path());
  BlobWrite first = sink.write("images/a-1.png", "pixels");
  ASSERT_TRUE(first.status.ok()) << first.status.error().toStdString();
  EXPECT_EQ(first.ref, QStringLiteral("images/a-1.png"));
  EXPECT_EQ(readFileBytes(dir / "images" / "a-1.png"), "pixels");
  // Same name and size: taken as the same bytes, not written again.
  const auto before = fs::last_write_time(dir / "images" / "a-1.png");
  EXPECT_TRUE(sink.write("images/a-1.png", "pixels").status.ok());
  EXPECT_EQ(fs::last_write_time(dir / "images" / "a-1.png"), before);
  EXPECT_EQ(sink.filesWritten(), 1);
  // A torn copy (another size) is written again.
  writeFileBytes(dir / "images" / "a-1.png", "pix");
  EXPECT_TRUE(sink.write("images/a-1.png", "pixels").status.ok());
  EXPECT_EQ(readFileBytes(dir / "images" / "a-1.png"), "pixels");

  const BlobWrite refused = sink.write("images/../../evil.png", "x");
  EXPECT_FALSE(refused.status.ok());
  EXPECT_EQ(refused.status.error(), QStringLiteral("ref blob non valido: images/../../evil.png"));
  EXPECT_FALSE(fs::exists(dir.path().parent_path() / "evil.png"));
}

}  // namespace
}  // namespace orv::ui
