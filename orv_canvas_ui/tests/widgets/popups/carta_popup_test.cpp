#include "orv_canvas_ui/src/widgets/popups/carta_popup.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "orv_canvas_ui/src/features/design/widgets/design_floating_popup_card.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_popup_card.h"
#include "orv_canvas_ui/src/widgets/popups/manico_popup_spostabile.h"
#include "orv_canvas_ui/src/widgets/popups/sposta_carta.h"

namespace orv::ui {
namespace {

CartaPopupOptions titled(const char* title, std::function<void()> onClose = {}) {
  CartaPopupOptions options;
  options.title = QString::fromUtf8(title);
  options.onClose = std::move(onClose);
  return options;
}

TEST(CartaPopupTest, HeaderOnlyWithATitleAndTheSameHeightWithOrWithoutClose) {
  CartaPopup bare(new QLabel("body"), {});
  EXPECT_EQ(bare.findChild<TestataPopup*>(), nullptr);
  EXPECT_EQ(bare.findChild<QWidget*>("carta_popup_divisore"), nullptr);

  int closed = 0;
  CartaPopup withClose(new QLabel("body"), titled("Colore", [&] { ++closed; }));
  CartaPopup noClose(new QLabel("body"), titled("Colore"));
  auto* header = withClose.findChild<TestataPopup*>("popup_spostabile_testata");
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->sizeHint().height(), noClose.findChild<TestataPopup*>()->sizeHint().height());
  EXPECT_EQ(noClose.findChild<QToolButton*>("popup_spostabile_chiudi"), nullptr);
  QTest::mouseClick(withClose.findChild<QToolButton*>("popup_spostabile_chiudi"), Qt::LeftButton);
  EXPECT_EQ(closed, 1);
}

TEST(CartaPopupTest, MaximumHeightBoundsTheCard) {
  auto* tall = new QLabel("tall");
  tall->setMinimumHeight(50);
  CartaPopupOptions options = titled("T");
  options.width = 300;
  options.maxHeight = 200;
  CartaPopup card(tall, options);
  EXPECT_EQ(card.maximumHeight(), 200);
  EXPECT_EQ(card.width(), 300);
}

class SpostaCartaTest : public ::testing::Test {
 protected:
  SpostaCarta* open(const QString& name) {
    auto* card = new CartaPopup(new QLabel("body"), titled("T"));
    auto* sposta = new SpostaCarta(name, card, &screen_);
    sposta->resize(100, 60);
    sposta->setNaturalPosition({50, 50});
    return sposta;
  }
  void drag(SpostaCarta* sposta, QPoint by) {
    auto* header = sposta->findChild<TestataPopup*>();
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(10, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10) + by, header->mapToGlobal(QPointF(10, 10) + by),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header, &move);
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(10, 10) + by);
  }
  QWidget screen_;
  void SetUp() override { screen_.resize(400, 300); }
};

TEST_F(SpostaCartaTest, DragStopsEightPixelsFromTheEdgesAndIsRememberedPerName) {
  SpostaCarta* first = open(QStringLiteral("popup:test_a"));
  drag(first, {1000, -1000});
  EXPECT_EQ(first->pos(), QPoint(400 - 100 - 8, 8));
  delete first;

  SpostaCarta* again = open(QStringLiteral("popup:test_a"));
  EXPECT_EQ(again->pos(), QPoint(292, 8));  // reopened where it was left
  SpostaCarta* other = open(QStringLiteral("popup:test_b"));
  EXPECT_EQ(other->pos(), QPoint(50, 50));  // a new name starts at zero
}

TEST_F(SpostaCartaTest, ACardTooWideMovesOnlyVertically) {
  SpostaCarta* wide = open(QStringLiteral("popup:test_wide"));
  wide->resize(390, 60);  // more than the width less 16
  drag(wide, {40, 30});
  EXPECT_EQ(wide->pos(), QPoint(50, 80));
}

TEST(CartaPopupTest, ACardWithDragHandlersIsDraggedByItsOwnHeaderTheInnermostScopeWins) {
  QPointF moved;
  int ends = 0;
  CartaPopupOptions options = titled("T");
  options.onDragUpdate = [&](QPointF delta) { moved += delta; };
  options.onDragEnd = [&] { ++ends; };
  auto* inner = new CartaPopup(new QLabel("body"), options);
  QPointF outerMoved;
  CartaPopupOptions outerOptions;
  outerOptions.onDragUpdate = [&](QPointF delta) { outerMoved += delta; };
  CartaPopup outer(inner, outerOptions);
  outer.show();
  auto* header = inner->findChild<TestataPopup*>();
  QTest::mousePress(header, Qt::LeftButton, {}, QPoint(10, 10));
  QMouseEvent move(QEvent::MouseMove, QPointF(25, 17), header->mapToGlobal(QPointF(25, 17)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(header, &move);
  QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(25, 17));
  EXPECT_EQ(moved, QPointF(15, 7));
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(outerMoved, QPointF());

  // Outside any scope a header ignores pans; a scope without an end handler ends quietly.
  CartaPopup loose(new QLabel("body"), titled("T"));
  EXPECT_EQ(CartaDragScope::nearest(loose.findChild<TestataPopup*>()), nullptr);
}

TEST(CartaPopupTest, SettingsAndFloatingCardsFillTheirHeightAndOnlySettingsCardsCoverTheScreen) {
  QWidget screen;
  screen.resize(400, 600);
  int closed = 0;
  auto* settings = new SettingsPopupCard(
      QStringLiteral("Impostazioni"), QIcon(), [&] { ++closed; }, new QLabel("body"), &screen);
  settings->setGeometry(0, 0, 300, 500);
  auto* floating = new DesignFloatingPopupCard(QStringLiteral("Pennelli"), QIcon(), QColor(Qt::red), {},
                                               new QLabel("body"), &screen);
  floating->setGeometry(300, 0, 100, 500);
  screen.show();
  EXPECT_EQ(settings->card()->height(), 500);
  EXPECT_EQ(floating->findChild<TestataPopup*>()->findChild<QToolButton*>(), nullptr);
  EXPECT_EQ(ZoneCoperte::rettangoli().size(), 1U);
  QTest::mouseClick(settings->findChild<QToolButton*>("popup_spostabile_chiudi"), Qt::LeftButton);
  EXPECT_EQ(closed, 1);
  delete settings;
  EXPECT_TRUE(ZoneCoperte::rettangoli().empty());
}

TEST(ManicoPopupSpostabileTest, OnlyTheRegisteredHandleClosesItsId) {
  QWidget screen;
  auto first = ManicoPopupSpostabile::apri(QStringLiteral("colore"), new QWidget(&screen));
  auto second = ManicoPopupSpostabile::apri(QStringLiteral("colore"), new QWidget(&screen));
  auto text = ManicoPopupSpostabile::apri(QStringLiteral("testo"), new QWidget(&screen));
  EXPECT_EQ(ManicoPopupSpostabile::aperti().value(), (QSet<QString>{"colore", "testo"}));
  first->chiudi();  // replaced already: nothing happens
  EXPECT_EQ(ManicoPopupSpostabile::apertoPer(QStringLiteral("colore")), second);
  ManicoPopupSpostabile::chiudiTutti();
  EXPECT_TRUE(ManicoPopupSpostabile::aperti().value().isEmpty());
  EXPECT_EQ(ManicoPopupSpostabile::apertoPer(QStringLiteral("testo")), nullptr);
}

}  // namespace
}  // namespace orv::ui
