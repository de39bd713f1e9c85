#include "orv_canvas_ui/src/features/design/workspace/layer_panel/riquadro_maschera.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPushButton>
#include <QTest>

#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

QStringList pills(const QWidget& box) {
  QStringList names;
  for (const auto* child : box.findChildren<QPushButton*>())
    if (child->objectName().startsWith(QLatin1String("maschera_"))) names << child->objectName();
  return names;
}

bool lit(const QWidget& box, const char* key) {
  return box.findChild<QPushButton*>(QString::fromLatin1(key))->property("attiva").toBool();
}

struct Box {
  explicit Box(std::optional<MascheraInfo> mask)
      : widget(
            QStringLiteral("Layer 3"), std::move(mask), [this](AzioneMaschera a) { asked.push_back(a); },
            haptics) {
    widget.show();
  }
  void tap(const char* key) {
    QTest::mouseClick(widget.findChild<QWidget*>(QString::fromLatin1(key)), Qt::LeftButton);
  }
  RecordingHaptics haptics;
  std::vector<AzioneMaschera> asked;
  RiquadroMaschera widget;
};

TEST(RiquadroMaschera, WithoutAMaskOnlyTheAddPillIsThere) {
  Box none(std::nullopt);
  EXPECT_EQ(pills(none.widget), QStringList{"maschera_aggiungi"});
  none.tap("maschera_aggiungi");
  EXPECT_EQ(none.asked, std::vector<AzioneMaschera>{AzioneMaschera::aggiungi});
  EXPECT_EQ(none.haptics.impacts.size(), 1u) << "the click comes before the action";
}

TEST(RiquadroMaschera, TheModePillsLightForTheirOwnModeAndEndItWhenLit) {
  struct Case {
    bool inModifica, inCancellazione, hideLit, restoreLit;
    AzioneMaschera hideTap, restoreTap;
  };
  using enum AzioneMaschera;
  for (const Case& c :
       {Case{true, false, true, false, fine, rimetti}, Case{true, true, false, true, nascondi, fine},
        // Being edited elsewhere reaches the box as not being edited.
        Case{false, false, false, false, nascondi, rimetti}}) {
    MascheraInfo mask;
    mask.inModifica = c.inModifica;
    mask.inCancellazione = c.inCancellazione;
    Box box(mask);
    EXPECT_EQ(lit(box.widget, "maschera_nascondi"), c.hideLit);
    EXPECT_EQ(lit(box.widget, "maschera_rimetti"), c.restoreLit);
    box.tap("maschera_nascondi");
    box.tap("maschera_rimetti");
    EXPECT_EQ(box.asked, (std::vector<AzioneMaschera>{c.hideTap, c.restoreTap}));
  }
}

TEST(RiquadroMaschera, TheOtherPillsSayTheMaskState) {
  MascheraInfo mask;
  mask.accesa = false;
  mask.invertita = true;
  Box box(mask);
  EXPECT_EQ(pills(box.widget), (QStringList{"maschera_nascondi", "maschera_rimetti", "maschera_spegni",
                                            "maschera_inverti", "maschera_applica", "maschera_togli"}));
  EXPECT_EQ(box.widget.findChild<QPushButton*>("maschera_spegni")->text(),
            S::current()->t(QStringLiteral("design.maschera_accendi")));
  EXPECT_FALSE(lit(box.widget, "maschera_spegni"));
  EXPECT_TRUE(lit(box.widget, "maschera_inverti"));
  for (const char* key : {"maschera_spegni", "maschera_inverti", "maschera_applica", "maschera_togli"})
    box.tap(key);
  using enum AzioneMaschera;
  EXPECT_EQ(box.asked, (std::vector<AzioneMaschera>{spegni, inverti, applica, togli}));
}

TEST(AnteprimaMaschera, KeepsTheSheetsProportionAndInvertsItsInk) {
  EXPECT_EQ(AnteprimaMaschera::dimensione(QSizeF(100, 200)), QSizeF(48, 96));
  EXPECT_EQ(AnteprimaMaschera::dimensione(QSizeF(0, 10)), QSizeF(48, 480));
  MascheraInfo mask;
  mask.invertita = true;
  mask.paintSize = QSizeF(100, 200);
  auto stroke = std::make_shared<DrawStroke>();
  stroke->points = std::vector<StrokePoint>{StrokePoint(QPointF(10, 100)), StrokePoint(QPointF(90, 100))};
  stroke->width = 20;
  auto eraser = std::make_shared<DrawStroke>();
  eraser->points = std::vector<StrokePoint>{StrokePoint(QPointF(50, 60)), StrokePoint(QPointF(50, 140))};
  eraser->width = 10;
  eraser->isEraser = true;
  mask.strokes = {stroke, eraser};
  QImage image(48, 96, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  AnteprimaMaschera::paint(painter, QSizeF(48, 96), mask);
  painter.end();
  EXPECT_EQ(image.pixel(2, 2), qRgb(0, 0, 0)) << "inverted: a black ground";
  EXPECT_EQ(image.pixel(12, 48), qRgb(255, 255, 255)) << "and white strokes";
  EXPECT_EQ(image.pixel(24, 48), qRgb(0, 0, 0)) << "an eraser stroke in the ground's colour";
  mask.accesa = false;
  mask.invertita = false;
  QImage off(48, 96, QImage::Format_ARGB32_Premultiplied);
  QPainter veiled(&off);
  AnteprimaMaschera::paint(veiled, QSizeF(48, 96), mask);
  veiled.end();
  EXPECT_NEAR(qRed(off.pixel(12, 48)), 153, 2) << "off: the strokes under a 60 % white veil";
}

}  // namespace
}  // namespace orv::ui
