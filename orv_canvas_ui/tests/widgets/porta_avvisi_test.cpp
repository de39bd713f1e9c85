#include "orv_canvas_ui/src/widgets/porta_avvisi.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "orv_canvas_ui/src/api/canvas_api_errors.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/http_session.h"

namespace orv::ui {
namespace {

constexpr std::int64_t kMs = 1000;

struct NoticeScreen {
  NoticeScreen() {
    host.setTimers(&timers);
    host.resize(800, 600);
    auto* content = new QWidget;
    under = new QPushButton(QStringLiteral("under"), content);
    under->setGeometry(0, 0, 800, 600);
    host.setChild(content);
    host.show();
  }
  // Lets the notices removed so far go.
  void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  ManualTimerService timers;
  PortaAvvisi host;
  QPushButton* under = nullptr;
};

TEST(PortaAvvisiTest, ANewNoticeReplacesTheOldOneAtOnceAndTheOldTimerLeavesItAlone) {
  NoticeScreen s;
  s.host.mostra(QStringLiteral("primo"), {});
  s.timers.advance(1000 * kMs);
  s.host.mostra(QStringLiteral("secondo"), {});
  s.settle();
  EXPECT_EQ(s.host.testo(), QStringLiteral("secondo"));
  EXPECT_EQ(s.host.findChildren<PillolaAvviso*>().size(), 1);
  s.timers.advance(2000 * kMs);  // the first one's time is over
  EXPECT_EQ(s.host.testo(), QStringLiteral("secondo"));
  s.timers.advance(600 * kMs);  // the second one's 2.6 s
  EXPECT_EQ(s.host.pill(), nullptr);
}

TEST(PortaAvvisiTest, DurationsAndWhetherTouchesPassThrough) {
  struct Case {
    const char* name;
    std::optional<QString> azione;
    bool suAzione;
    int durata;
    bool takesTouches;
  };
  const std::vector<Case> cases = {
      {"no action", std::nullopt, false, 2600, false},
      {"a label without a handler", QStringLiteral("Annulla"), false, 2600, false},
      {"a handler without a label", std::nullopt, true, 2600, false},
      {"an action", QStringLiteral("Annulla"), true, 6000, true},
  };
  for (const Case& c : cases) {
    NoticeScreen s;
    AvvisoOpzioni options;
    options.azione = c.azione;
    if (c.suAzione) options.suAzione = [] {};
    s.host.mostra(QStringLiteral("fatto"), options);
    PillolaAvviso* pill = s.host.pill();
    ASSERT_NE(pill, nullptr) << c.name;
    EXPECT_EQ(pill->durataMs(), c.durata) << c.name;
    EXPECT_EQ(pill->findChild<QPushButton*>("avviso_azione") != nullptr, c.takesTouches) << c.name;
    EXPECT_EQ(!pill->testAttribute(Qt::WA_TransparentForMouseEvents), c.takesTouches) << c.name;
    s.timers.advance((c.durata - 1) * kMs);
    EXPECT_NE(s.host.pill(), nullptr) << c.name << ": visible for its whole duration";
    s.timers.advance(2 * kMs);
    EXPECT_EQ(s.host.pill(), nullptr) << c.name;
  }
}

TEST(PortaAvvisiTest, ItFadesInRisingAndOutSinkingAndAShortOneFadesOutAtOnce) {
  NoticeScreen s;
  s.host.mostra(QStringLiteral("fatto"), {});
  PillolaAvviso* pill = s.host.pill();
  EXPECT_EQ(pill->_dissolvi(), 0.0);
  const int restingBottom = 600 - 20;
  EXPECT_EQ(pill->geometry().bottom() + 1, restingBottom + 6);
  s.timers.advance(160 * kMs);
  EXPECT_EQ(pill->_dissolvi(), 1.0);
  EXPECT_EQ(pill->geometry().bottom() + 1, restingBottom);
  s.timers.advance((2600 - 160 - 160 + 80) * kMs);
  EXPECT_NEAR(pill->_dissolvi(), 0.5, 0.11);

  AvvisoOpzioni brief;
  brief.durataMs = 100;
  s.host.mostra(QStringLiteral("breve"), brief);
  ASSERT_NE(s.host.pill(), nullptr);
  s.timers.advance(1 * kMs);
  EXPECT_EQ(s.host.pill(), nullptr) << "the fade-out starts right after it is shown";
}

TEST(PortaAvvisiTest, ATapOnTheActionRemovesTheNoticeThenRunsTheAction) {
  NoticeScreen s;
  bool pillGoneWhenRun = false;
  AvvisoOpzioni options;
  options.azione = QStringLiteral("Annulla");
  options.suAzione = [&] { pillGoneWhenRun = s.host.pill() == nullptr; };
  s.host.mostra(QStringLiteral("cancellato"), options);
  s.timers.advance(200 * kMs);
  QTest::mouseClick(s.host.pill()->findChild<QPushButton*>("avviso_azione"), Qt::LeftButton);
  EXPECT_TRUE(pillGoneWhenRun);
}

TEST(PortaAvvisiTest, ALongMessageKeepsTwoLinesAndThePillAtMost360Wide) {
  NoticeScreen s;
  QString longText;
  for (int i = 0; i < 60; ++i) longText += QStringLiteral("parola ");
  s.host.mostra(longText.trimmed(), AvvisoOpzioni::diErrore());
  PillolaAvviso* pill = s.host.pill();
  EXPECT_LE(pill->width(), PillolaAvviso::kLarghezzaMassima);
  // Centred to the pixel: an odd width leaves the odd pixel on one side, whatever font the
  // application draws with.
  EXPECT_NEAR(pill->x() * 2 + pill->width(), 800, 1) << "centred";
  const QString shown = pill->findChild<QLabel*>("avviso_testo")->text();
  EXPECT_EQ(shown.count(QLatin1Char('\n')), 1);
  EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
  EXPECT_NE(pill->findChild<QWidget*>("avviso_pillola_puntino"), nullptr);
}

TEST(PortaAvvisiTest, AFailedCallShowsTheLabelAndTheMessageForFourSecondsUnlessCancelled) {
  NoticeScreen s;
  QWidget* context = s.host.child();
  mostraAvvisoErroreCanvas(context, HttpFailure(HttpFailureKind::cancel, QStringLiteral("cancelled")),
                           QStringLiteral("Errore"));
  EXPECT_EQ(s.host.pill(), nullptr);
  const HttpFailure timeout(HttpFailureKind::receiveTimeout, QStringLiteral("late"));
  mostraAvvisoErroreCanvas(context, timeout, QStringLiteral("Errore"));
  ASSERT_NE(s.host.pill(), nullptr);
  EXPECT_TRUE(s.host.errore());
  EXPECT_EQ(s.host.durataMs(), 4000);
  const QString expected = QStringLiteral("Errore: ") + formatCanvasApiError(timeout, [](const QString& key) {
                             return S::current()->t(key);
                           });
  EXPECT_EQ(s.host.testo(), expected);

  QWidget stray;
  mostraAvviso(&stray, QStringLiteral("nessuno"));  // no overlay above: nothing happens
  EXPECT_EQ(s.host.testo(), expected);
}

}  // namespace
}  // namespace orv::ui
