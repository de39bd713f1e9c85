#include "orv_canvas_ui/src/features/portfolio/prepara/firma_controller.h"

#include <gtest/gtest.h>

#include <QTest>

namespace orv::ui {
namespace {

QImage firmaDecodificata(const FirmaController& pad) {
  const std::optional<QByteArray> png = pad.png();
  return png ? QImage::fromData(*png, "PNG") : QImage();
}

TEST(Signature, TapsAloneSignNothing) {
  FirmaController pad;
  pad.setPadSize({300, 104});
  EXPECT_TRUE(pad.vuota());
  pad._continua({5, 5});
  EXPECT_TRUE(pad.tratti().empty());
  pad._inizia({10, 10});
  pad._inizia({20, 20});
  EXPECT_TRUE(pad.vuota());
  EXPECT_EQ(pad.png(), std::nullopt);
}

TEST(Signature, ThePngDrawsOnlyStrokesOfTwoPointsOrMoreAtTwiceThePadsSize) {
  FirmaController pad;
  pad._inizia({20, 20});
  pad._inizia({100, 50});
  pad._continua({150, 50});
  pad._continua({200, 50});
  EXPECT_FALSE(pad.vuota());
  EXPECT_EQ(pad.png(), std::nullopt) << "a pad never laid out";

  pad.setPadSize({300.4, 104});
  const QImage image = firmaDecodificata(pad);
  ASSERT_EQ(image.size(), QSize(601, 208));
  EXPECT_EQ(qAlpha(image.pixel(40, 40)), 0) << "the lone tap";
  EXPECT_EQ(image.pixel(300, 100), 0xFF141414) << "the stroke, 5.2 wide at twice the size";
  EXPECT_EQ(qAlpha(image.pixel(300, 106)), 0);
  EXPECT_EQ(qAlpha(image.pixel(10, 200)), 0) << "a clear background";

  int notified = 0;
  const auto id = pad.addListener([&] { ++notified; });
  pad.cancella();
  EXPECT_EQ(notified, 1);
  EXPECT_TRUE(pad.tratti().empty());
  pad.removeListener(id);
}

TEST(Signature, ThePadKeepsItsSizeAndTurnsDragsIntoStrokes) {
  auto pad = std::make_shared<FirmaController>();
  FirmaCampo field(pad, QStringLiteral("Firma qui"));
  field.resize(320, 104);
  field.show();
  EXPECT_EQ(pad->padSize(), QSizeF(320, 104));
  QTest::mousePress(&field, Qt::LeftButton, {}, QPoint(10, 20));
  QTest::mouseMove(&field, QPoint(40, 30));
  QTest::mouseMove(&field, QPoint(80, 60));
  QTest::mouseRelease(&field, Qt::LeftButton, {}, QPoint(80, 60));
  QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(200, 50));
  ASSERT_EQ(pad->tratti().size(), 2u);
  EXPECT_EQ(pad->tratti()[0], (TrattoFirma{{10, 20}, {40, 30}, {80, 60}}));
  EXPECT_EQ(pad->tratti()[1].size(), 1u);
}

}  // namespace
}  // namespace orv::ui
