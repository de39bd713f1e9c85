#include "orv_canvas_ui/src/widgets/popups/popup_spostabile.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "orv_canvas_ui/src/widgets/popups/carta_popup.h"
#include "orv_canvas_ui/src/widgets/popups/manico_popup_spostabile.h"
#include "orv_canvas_ui/src/widgets/popups/popup_segnaposto.h"
#include "orv_canvas_ui/src/widgets/popups/popup_trascinabile.h"
#include "orv_canvas_ui/src/widgets/popups/un_popup_alla_volta.h"
#include "orv_canvas_ui/src/widgets/popups/velo_popup.h"
#include "platform/src/frame_scheduler.h"

namespace orv::ui {
namespace {

QWidget* tallBody(int height) {
  auto* body = new QLabel(QStringLiteral("corpo"));
  body->setObjectName(QStringLiteral("corpo_di_prova"));
  body->setMinimumHeight(height);
  return body;
}

struct MovableScreen {
  MovableScreen() {
    window.resize(800, 600);
    anchorButton = new QToolButton(&window);
    anchorButton->setGeometry(12, 300, 40, 40);
    anchor.attach(anchorButton);
    window.show();
  }
  ~MovableScreen() {
    ManicoPopupSpostabile::chiudiTutti();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  std::shared_ptr<ManicoPopupSpostabile> open(const QString& name, MostraPopupSpostabileOpzioni options = {},
                                              int bodyHeight = 100) {
    return mostraPopupSpostabile(
        &window, [bodyHeight] { return tallBody(bodyHeight); }, name, QIcon(), QStringLiteral("Titolo"), 300,
        std::move(options));
  }
  PopupSpostabile* popup(const std::shared_ptr<ManicoPopupSpostabile>& handle) const {
    return qobject_cast<PopupSpostabile*>(handle->entry());
  }
  void dragHeader(PopupSpostabile* popup, QPoint by) {
    auto* header = popup->findChild<TestataPopup*>();
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(40, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 10) + by, header->mapToGlobal(QPointF(40, 10) + by),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(header, &move);
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(40, 10) + by);
  }
  QWidget window;
  QToolButton* anchorButton = nullptr;
  WidgetKey anchor;
};

MostraPopupSpostabileOpzioni anchoredTo(const WidgetKey* anchor) {
  MostraPopupSpostabileOpzioni options;
  options.ancora = anchor;
  return options;
}

MostraPopupSpostabileOpzioni closingWith(std::function<void()> onChiudi) {
  MostraPopupSpostabileOpzioni options;
  options.onChiudi = std::move(onChiudi);
  return options;
}

TEST(PopupSpostabileTest, PlacementInsideTheScreen) {
  const QSizeF screen(800, 600);
  EXPECT_EQ(PopupSpostabile::dentro({-50, 700}, {300, 200}, screen), QPointF(8, 392));
  EXPECT_EQ(PopupSpostabile::dentro({100, 100}, {300, 700}, screen), QPointF(100, 8))
      << "too tall: pinned to the top";
  EXPECT_EQ(PopupSpostabile::posizioneIniziale(screen, QRectF(700, 300, 40, 40), 200, 300),
            QPointF(700 - 300 - 10, 292));
  EXPECT_EQ(PopupSpostabile::posizioneIniziale(screen, QRectF(12, 300, 40, 40), 200, 300), QPointF(8, 292))
      << "near the left edge: 8 px from it";
  EXPECT_EQ(PopupSpostabile::posizioneIniziale(screen, std::nullopt, 200, 300), QPointF(250, 200));
}

TEST(PopupSpostabileTest, OpeningAnOpenNameChangesNothingAnotherNameClosesEveryPopupFirst) {
  MovableScreen s;
  int veiledCloses = 0, screenCloses = 0;
  auto* veil = new VeloPopup([&] { ++veiledCloses; }, &s.window);
  const int owner = 0;
  UnPopupAllaVolta::iscrivi(&owner, [&] { ++screenCloses; });

  auto first = s.open(QStringLiteral("stencil_test"), anchoredTo(&s.anchor));
  EXPECT_EQ(veiledCloses, 1);
  EXPECT_EQ(screenCloses, 1);
  s.dragHeader(s.popup(first), {0, 50});
  const QPointF dragged = *s.popup(first)->posizione();
  EXPECT_EQ(s.open(QStringLiteral("stencil_test")), first);
  EXPECT_EQ(*s.popup(first)->posizione(), dragged);
  EXPECT_EQ(screenCloses, 1) << "the same name opens nothing and closes nothing";

  auto second = s.open(QStringLiteral("scanner_test"));
  EXPECT_FALSE(first->aperto());
  EXPECT_TRUE(second->aperto());
  EXPECT_EQ(screenCloses, 2);
  EXPECT_EQ(ManicoPopupSpostabile::aperti().value(), QSet<QString>{QStringLiteral("scanner_test")});
  UnPopupAllaVolta::cancella(&owner);
  delete veil;
}

TEST(PopupSpostabileTest, OnChiudiRunsOnlyForTheCloseButtonAndBack) {
  MovableScreen s;
  int closes = 0;
  auto handle = s.open(QStringLiteral("chiudi_test"), closingWith([&] { ++closes; }));
  handle->chiudi();
  EXPECT_EQ(closes, 0);
  s.open(QStringLiteral("chiudi_test"), closingWith([&] { ++closes; }));
  ManicoPopupSpostabile::chiudiTutti();
  EXPECT_EQ(closes, 0);
  handle = s.open(QStringLiteral("chiudi_test"), closingWith([&] { ++closes; }));
  QTest::mouseClick(s.popup(handle)->findChild<QToolButton*>("popup_spostabile_chiudi"), Qt::LeftButton);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(handle->aperto());
}

TEST(PopupSpostabileTest, DefaultHeightCapAndADraggedPopupReopensWhereItWasLeft) {
  MovableScreen s;
  auto handle = s.open(QStringLiteral("alto_test"), {}, 2000);
  PopupSpostabile* popup = s.popup(handle);
  EXPECT_EQ(popup->height(), int((600 - 16) * 0.75));
  EXPECT_EQ(popup->geometry().topLeft(), QPoint(250, (600 - popup->height()) / 2)) << "no anchor: centred";
  s.dragHeader(popup, {-1000, 30});
  EXPECT_EQ(popup->x(), 8);
  handle->chiudi();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  handle = s.open(QStringLiteral("alto_test"), {}, 2000);
  EXPECT_EQ(s.popup(handle)->geometry().topLeft(), QPoint(8, (600 - s.popup(handle)->height()) / 2 + 30));
  s.window.resize(400, 300);  // a smaller window never leaves it outside
  EXPECT_TRUE(QRect(0, 0, 400, 300).contains(s.popup(handle)->geometry().topLeft()));
}

TEST(PopupSpostabileTest, ABodyThatGrowsOrShrinksTakesTheCardWithItUpToItsCap) {
  MovableScreen s;
  auto handle = s.open(QStringLiteral("cresce_test"), {}, 100);
  PopupSpostabile* popup = s.popup(handle);
  const int small = popup->height();
  auto* body = popup->findChild<QLabel*>(QStringLiteral("corpo_di_prova"));
  ASSERT_TRUE(body);
  // The card follows once the body's layout request is handled; a loaded machine may take a while.
  const auto heightBecomes = [popup](int height) {
    (void)QTest::qWaitFor([&] { return popup->height() == height; }, 5000);
    return popup->height();
  };
  body->setMinimumHeight(250);
  EXPECT_EQ(heightBecomes(small + 150), small + 150);
  body->setMinimumHeight(2000);
  EXPECT_EQ(heightBecomes(int((600 - 16) * 0.75)), int((600 - 16) * 0.75));
  body->setMinimumHeight(100);
  EXPECT_EQ(heightBecomes(small), small);
}

// A body with a text wrapped at the popup's width: the card is as tall as its lines, so
// the last one is not cut off behind a scroll bar.
TEST(PopupSpostabileTest, AWrappedTextInTheBodyShowsAllItsLines) {
  MovableScreen s;
  auto handle = mostraPopupSpostabile(
      &s.window,
      [] {
        auto* text = new QLabel(QString(12, QLatin1Char(' '))
                                    .replace(QLatin1Char(' '), QStringLiteral("una parola che va a capo ")));
        text->setObjectName(QStringLiteral("testo_a_capo"));
        text->setWordWrap(true);
        return text;
      },
      QStringLiteral("a_capo_test"), QIcon(), QStringLiteral("Titolo"), 300);
  PopupSpostabile* popup = s.popup(handle);
  auto* text = popup->findChild<QLabel*>(QStringLiteral("testo_a_capo"));
  ASSERT_TRUE(text);
  QApplication::processEvents();
  ASSERT_GT(text->heightForWidth(text->width()), 3 * text->fontMetrics().lineSpacing()) << "it wraps";
  EXPECT_GE(text->height(), text->heightForWidth(text->width()));
  auto* body = popup->findChild<QScrollArea*>(QStringLiteral("popup_spostabile_corpo"));
  ASSERT_TRUE(body);
  EXPECT_FALSE(body->verticalScrollBar()->isVisible()) << "room for every line, nothing to scroll";
}

TEST(PopupTrascinabileTest, APressInTheHeaderBandDragsItABodyPressNeverAndTheDropIsRemembered) {
  PopupSpostabile::_posizioni().remove(QStringLiteral("pennelli"));
  QWidget window;
  window.resize(800, 600);
  CartaPopupOptions options;
  options.title = QStringLiteral("Pennelli");
  auto* card = new CartaPopup(tallBody(300), options);
  auto* popup = new PopupTrascinabile(QStringLiteral("pennelli"), QPointF(100, 100), QSizeF(300, 400), card,
                                      44, &window);
  window.show();
  auto* header = popup->findChild<TestataPopup*>();
  ASSERT_LE(header->geometry().bottom(), 44) << "the header lies in the band";
  const auto drag = [&](QWidget* on, QPoint at, QPoint by) {
    QTest::mousePress(on, Qt::LeftButton, {}, at);
    QMouseEvent move(QEvent::MouseMove, QPointF(at + by), on->mapToGlobal(QPointF(at + by)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(on, &move);
    QTest::mouseRelease(on, Qt::LeftButton, {}, at + by);
  };
  QWidget* body = popup->findChild<QWidget*>(QStringLiteral("corpo_di_prova"));
  drag(body, body->mapFrom(popup, QPoint(40, 100)), {50, 50});
  EXPECT_EQ(popup->pos(), QPoint(100, 100)) << "a press 100 px below the top never drags";
  EXPECT_FALSE(PopupSpostabile::posizioneRicordata());
  drag(header, {40, 20}, {50, 50});
  EXPECT_EQ(popup->pos(), QPoint(150, 150));
  drag(header, {40, 20}, {-1000, 0});
  EXPECT_EQ(popup->pos(), QPoint(8, 150)) << "kept 8 px inside the window";
  EXPECT_EQ(PopupSpostabile::posizioneRicordata(), QPointF(8, 150));
  PopupSpostabile::_posizioni().remove(QStringLiteral("pennelli"));
}

TEST(PopupSpostabileTest, ThePopupBodyKnowsItIsInsideAMovablePopup) {
  MovableScreen s;
  auto handle = s.open(QStringLiteral("dentro_test"));
  EXPECT_TRUE(DentroPopupSpostabile::di(s.popup(handle)->findChild<QLabel*>("corpo_di_prova")));
  EXPECT_FALSE(DentroPopupSpostabile::di(s.anchorButton));
}

TEST(ManicoPopupSpostabileTest, TheOpenNamesNeverChangeWhileAFrameIsBuilt) {
  ManualFrameScheduler frames;
  ManicoPopupSpostabile::usaFotogrammi(&frames);
  QWidget screen;
  std::optional<bool> changedDuringBuild;
  const ListenerSubscription during = frames.addPersistentFrameCallback([&] {
    const QSet<QString> before = ManicoPopupSpostabile::aperti().value();
    ManicoPopupSpostabile::apri(QStringLiteral("in_frame"), new QWidget(&screen));
    changedDuringBuild = ManicoPopupSpostabile::aperti().value() != before;
  });
  frames.pumpFrame();
  ManicoPopupSpostabile::usaFotogrammi(nullptr);
  EXPECT_EQ(changedDuringBuild, false);
  EXPECT_TRUE(ManicoPopupSpostabile::aperti().value().contains(QStringLiteral("in_frame")));
  ManicoPopupSpostabile::chiudiTutti();
}

}  // namespace
}  // namespace orv::ui

namespace orv::ui {
namespace {

TEST(PopupConCorpo, AnAnchorDrawnInAGraphicsSceneOpensThePopupInTheHostsWindow) {
  QWidget host;
  host.resize(800, 600);
  auto* view = new QGraphicsView(&host);
  view->resize(800, 600);
  auto* scene = new QGraphicsScene(view);
  view->setScene(scene);
  auto* button = new QWidget;
  button->resize(40, 40);
  scene->addWidget(button);
  host.show();
  auto anchor = std::make_shared<WidgetKey>();
  anchor->attach(button);
  const QString id = QStringLiteral("prova-scena");
  ASSERT_TRUE(apriChiudiPopupConCorpo(
      id, QStringLiteral("workspace.side_stencil"), anchor.get(), &host, [] { return new QWidget; }, 300));
  const auto open = ManicoPopupSpostabile::apertoPer(id);
  ASSERT_TRUE(open);
  EXPECT_EQ(open->entry()->window(), &host) << "not the scene's hidden window";
  open->chiudi();
}

}  // namespace
}  // namespace orv::ui
