#include "orv_canvas_ui/src/features/design/widgets/brush_cards/pennello_tavoletta.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTabletEvent>
#include <QTest>

#include "orv_canvas_ui/src/features/design/widgets/brush_cards/cursore_avanzato.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/pennello_correzione_modi.h"

namespace orv::ui {
namespace {

StampBrush brushWith(int mode, bool complete, double streamline = 0.5) {
  StampBrush b;
  b.id = QStringLiteral("stamp.prova");
  b.correzioneModo = mode;
  b.completaLinea = complete;
  b.streamline = streamline;
  return b;
}

TEST(PennelloCorrezioneModiTest, AnOutOfRangeModeShowsSteadyAndEachControlHandsOnAChangedCopy) {
  std::vector<StampBrush> changes;
  PennelloCorrezioneModi block(brushWith(5, true, 1), [&](const StampBrush& b) { changes.push_back(b); });
  block.resize(280, 260);
  const auto card = [&](int mode) {
    return block.findChild<_SchedaModo*>(QStringLiteral("correzione-modo-%1").arg(mode));
  };
  EXPECT_FALSE(card(0)->selezionata());
  EXPECT_FALSE(card(1)->selezionata());
  EXPECT_TRUE(card(2)->selezionata());
  auto* amount = block.findChild<CursoreAvanzato*>(QStringLiteral("correzione-quanta"));
  EXPECT_DOUBLE_EQ(amount->cursore()->posizione(), 1);
  EXPECT_EQ(amount->testoValore(), QStringLiteral("95%"));
  QTest::mouseClick(card(1), Qt::LeftButton);
  QTest::mouseClick(block.findChild<_RigaSiNo*>(QStringLiteral("correzione-completa")), Qt::LeftButton);
  QTest::mouseClick(block.findChild<_RigaSiNo*>(QStringLiteral("correzione-liscia-spessore")),
                    Qt::LeftButton);
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes[0].correzioneModo, 1);
  EXPECT_FALSE(changes[1].completaLinea);
  EXPECT_EQ(changes[1].correzioneModo, 5) << "each change starts from the brush it was given";
  EXPECT_TRUE(changes[2].lisciaSpessore);
  block.setBrush(changes[0]);
  EXPECT_TRUE(card(1)->selezionata());
  EXPECT_FALSE(card(2)->selezionata());
}

PennelloTavoletta::Input area(std::optional<StampBrush> brush, double width = 10, double opacity = 1) {
  return {std::move(brush), QColor(200, 0, 0), width, opacity, 0.5};
}

QImage painted(const PennelloTavoletta& t) {
  QImage image(QSize(240, 88), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter p(&image);
  _Scarabocchi::paint(p, t.tratti(), t.inchiostro(), 10);
  return image;
}

TEST(PennelloTavolettaTest, ATapLeavesADotOfHalfThePenWidthAndTheClearButtonEmptiesTheArea) {
  PennelloTavoletta t(area(brushWith(0, true)));
  t.resize(240, 88);
  EXPECT_EQ(t.height(), 88);
  EXPECT_EQ(t.objectName(), QStringLiteral("pennello-tavoletta"));
  auto* clear = t.findChild<QPushButton*>(QStringLiteral("pennello-pulisci"));
  EXPECT_TRUE(clear->isHidden());
  QTest::mouseClick(&t, Qt::LeftButton, {}, QPoint(100, 40));
  ASSERT_EQ(t.tratti().size(), 1u);
  EXPECT_EQ(t.tratti()[0].grezzi.size(), 1u);
  EXPECT_EQ(t.tratti()[0].corretti.size(), 1u);
  const QImage image = painted(t);
  EXPECT_EQ(image.pixelColor(100, 40).red(), 200);
  EXPECT_EQ(image.pixelColor(100, 43).green(), 0) << "within the 5-pixel radius";
  EXPECT_EQ(image.pixelColor(100, 47), QColor(Qt::white)) << "outside it";
  EXPECT_FALSE(clear->isHidden());
  QTest::mouseClick(clear, Qt::LeftButton);
  EXPECT_TRUE(t.tratti().empty());
}

TEST(PennelloTavolettaTest, WidthAndOpacityKeepTheirBounds) {
  EXPECT_DOUBLE_EQ(_Scarabocchi::larghezza(100), 40);
  EXPECT_DOUBLE_EQ(_Scarabocchi::larghezza(0.1), 0.6);
  EXPECT_DOUBLE_EQ(_Scarabocchi::larghezza(12), 12);
  PennelloTavoletta faint(area(std::nullopt, 10, 0));
  EXPECT_NEAR(faint.inchiostro().alphaF(), 0.05, 0.005);
  EXPECT_EQ(faint.inchiostro().red(), 200);
}

TEST(PennelloTavolettaTest, TheModeGoesToTheCorrectionUnchangedAndLiftingFollowsCompletaLinea) {
  const std::vector<QPointF> path{{20, 20}, {60, 30}, {100, 60}, {140, 40}};
  for (const bool complete : {false, true}) {
    PennelloTavoletta t(area(brushWith(5, complete)));
    CorrezioneLinea reference;
    t._giu(path[0], 0);
    reference.parti(path[0]);
    std::vector<QPointF> expected{path[0]};
    for (std::size_t i = 1; i < path.size(); ++i) {
      t._muovi(path[i], static_cast<qint64>(i * 8));
      expected.push_back(reference.avanza(path[i], 8.0, 5, 0.5));
    }
    EXPECT_EQ(t.tratti()[0].corretti, expected) << "mode 5 is passed on as it is";
    t._su();
    if (complete)
      EXPECT_GT(t.tratti()[0].corretti.size(), expected.size()) << "the line goes on to the pen";
    else
      EXPECT_EQ(t.tratti()[0].corretti, expected) << "lifting adds nothing";
    EXPECT_EQ(t.tratti()[0].grezzi, path);
  }
  // Without time stamps no interval is passed.
  PennelloTavoletta t(area(std::nullopt));
  CorrezioneLinea reference;
  t._giu(path[0], std::nullopt);
  reference.parti(path[0]);
  t._muovi(path[1], std::nullopt);
  EXPECT_EQ(t.tratti()[0].corretti.back(), reference.avanza(path[1], std::nullopt, 0, 0.5));
}

TEST(PennelloTavolettaTest, APenScribblesThroughTabletEvents) {
  PennelloTavoletta t(area(brushWith(0, true)));
  t.resize(240, 88);
  QPointingDevice stylus(QStringLiteral("pen"), 9, QInputDevice::DeviceType::Stylus,
                         QPointingDevice::PointerType::Pen, QInputDevice::Capability::Position, 1, 2);
  const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QTabletEvent e(type, &stylus, at, t.mapToGlobal(at), buttons ? 0.5 : 0, 0, 0, 0, 0, 0, {}, Qt::LeftButton,
                   buttons);
    QCoreApplication::sendEvent(&t, &e);
  };
  send(QEvent::TabletPress, {30, 30}, Qt::LeftButton);
  send(QEvent::TabletMove, {60, 40}, Qt::LeftButton);
  send(QEvent::TabletMove, {90, 50}, Qt::LeftButton);
  send(QEvent::TabletRelease, {90, 50}, Qt::NoButton);
  ASSERT_EQ(t.tratti().size(), 1u);
  EXPECT_EQ(t.tratti()[0].grezzi.size(), 3u);
  EXPECT_GE(t.tratti()[0].corretti.size(), 3u);
}

}  // namespace
}  // namespace orv::ui
