#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace orv::ui {
namespace {

TEST(OrvCanvasProjectCodec, ContentHashIsTwelveLowerCaseHexDigits) {
  EXPECT_EQ(OrvCanvasProjectCodec::contentHash12(QByteArray()), QStringLiteral("1c9dc5cd7450"));
  EXPECT_EQ(OrvCanvasProjectCodec::contentHash12(QByteArray("abc")), QStringLiteral("47e90bbf6e90"));
  const QRegularExpression form(QStringLiteral("^[0-9a-f]{12}$"));
  for (int i = 0; i < 300; ++i) {
    const QString hash = OrvCanvasProjectCodec::contentHash12(QByteArray(i, char(i * 7)));
    EXPECT_TRUE(form.match(hash).hasMatch()) << hash.toStdString();
  }
  EXPECT_NE(OrvCanvasProjectCodec::contentHash12("abd"), OrvCanvasProjectCodec::contentHash12("abc"));
}

TEST(OrvCanvasProjectCodec, PngHeaderSize) {
  QByteArray png(24, '\0');
  png.replace(12, 4, "IHDR");
  png[18] = 0x13;
  png[19] = char(0x88);  // 5000
  png[22] = 0x0b;
  png[23] = char(0xb8);  // 3000
  EXPECT_EQ(OrvCanvasProjectCodec::_pngHeaderWidth(png), 5000u);
  EXPECT_EQ(OrvCanvasProjectCodec::_pngHeaderHeight(png), 3000u);
  EXPECT_FALSE(OrvCanvasProjectCodec::_pngHeaderWidth(png.left(23)));
  png[12] = 'X';
  EXPECT_FALSE(OrvCanvasProjectCodec::_pngHeaderHeight(png));
}

}  // namespace
}  // namespace orv::ui
