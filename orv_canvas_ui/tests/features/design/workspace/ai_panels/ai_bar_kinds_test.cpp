#include "orv_canvas_ui/src/features/design/workspace/ai_panels/ai_bar_kinds.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>

#include "orv_canvas_ui/src/features/design/workspace/ai_panels/ai_loading_bar.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/base/timer_service.h"

namespace orv::ui {
namespace {

QString tr(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

TEST(AiBarKinds, EveryKindHasItsLabelLetterAndColourAndAnythingElseIsGenerate) {
  const struct {
    const char* kind;
    const char* label;
    const char* letter;
    quint32 colour;
  } cases[] = {
      {"reference", "design.canvas_ai_reference", "R", 0xFF3B82F6},
      {"variante", "design.variante", "V", 0xFF10B981},
      {"stencil", "design.stencil", "S", 0xFFF59E0B},
      {"testo", "design.text_ai_generate", "T", 0xFFEC4899},
      {"font", "design.canvas_ai_font", "F", 0xFF8B5CF6},
      {"componi", "design.componi_title", "C", 0xFF6366F1},
      {"modifica", "design.modifica_title", "M", 0xFF0EA5E9},
      {"genera", "design.canvas_ai_generate", "G", 0xFF8B5CF6},
      {"", "design.canvas_ai_generate", "G", 0xFF8B5CF6},
      {"Stencil", "design.canvas_ai_generate", "G", 0xFF8B5CF6},
  };
  for (const auto& c : cases) {
    const QString kind = QString::fromLatin1(c.kind);
    EXPECT_EQ(aiBarKindLabelKey(kind), QString::fromLatin1(c.label)) << c.kind;
    EXPECT_EQ(aiBarBadgeFor(kind), std::make_pair(c.colour, QString::fromLatin1(c.letter))) << c.kind;
  }
}

AiJobBridgeItem item(int progress, AiBarStatoTessera tile, const char* label = "Rosa",
                     std::optional<QString> error = std::nullopt) {
  AiJobBridgeItem i;
  i.label = QString::fromLatin1(label);
  i.progress = progress;
  i.tile = tile;
  i.kind = QStringLiteral("variante");
  i.error = std::move(error);
  return i;
}

TEST(AiBarKinds, ARunningTileSaysItsStateWithItsBarAndAFailedOneIsRed) {
  const quint32 green = 0xFF10B981;
  const QString title = tr("design.variante");
  const struct {
    AiJobBridgeItem item;
    TesseraInCorsoTesti expected;
  } cases[] = {
      {item(0, AiBarStatoTessera::inCorso),
       {green, title, QStringLiteral("Rosa"), tr("common.loading"), std::nullopt}},
      {item(1, AiBarStatoTessera::inCorso),
       {green, title, QStringLiteral("Rosa"), QStringLiteral("1%"), 0.01}},
      {item(40, AiBarStatoTessera::inCorso, ""), {green, title, std::nullopt, QStringLiteral("40%"), 0.4}},
      {item(150, AiBarStatoTessera::sospeso),
       {green, title, tr("design.ai_job_sospeso"), tr("design.ai_job_sospeso_breve"), 1.0}},
      {item(-5, AiBarStatoTessera::sospeso),
       {green, title, tr("design.ai_job_sospeso"), tr("design.ai_job_sospeso_breve"), 0.0}},
      {item(30, AiBarStatoTessera::fallito, "Rosa", QString()),
       {kAiTesseraFallita, title, tr("design.ai_job_fallito"), tr("design.ai_job_fallito_breve"), 0.3}},
  };
  for (const auto& c : cases) EXPECT_EQ(testiTesseraInCorso(c.item), c.expected) << c.item.progress;

  const TesseraInCorsoTesti withReason =
      testiTesseraInCorso(item(30, AiBarStatoTessera::fallito, "Rosa", QStringLiteral("payload_too_large")));
  ASSERT_TRUE(withReason.sottotitolo);
  EXPECT_NE(*withReason.sottotitolo, tr("design.ai_job_fallito")) << "the reason form";
}

TEST(AiBarKinds, ARunningTileCountsItsSecondsFromItsStart) {
  ManualTimerService timers{1'766'100'000'000'000};
  AiLoadingBarInputs in;
  in.timers = &timers;
  AiJobBridgeItem job = item(10, AiBarStatoTessera::inCorso);
  job.jobId = QStringLiteral("job-1");
  job.startedAt = timers.nowMicros() - 125'000'000;
  in.inCorso = {job};
  AiLoadingBar bar(std::move(in));
  const auto* tile = bar.findChild<QWidget*>(QStringLiteral("ai-in-corso-job-1"));
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->property("secondi").toString(), QStringLiteral("125s"));
  timers.advance(1'000'000);
  EXPECT_EQ(tile->property("secondi").toString(), QStringLiteral("126s"));
}

// A long press opens the ready tile's card for 3 s; "Copia URL" copies the result's address,
// not its preview's; the bin dismisses the result.
TEST(AiBarKinds, ALongPressOnAReadyTileOffersToCopyItsResultAddressOrDismissIt) {
  ManualTimerService timers{1'766'100'000'000'000};
  QWidget window;
  window.resize(400, 400);
  QStringList calls;
  AiLoadingBarInputs in;
  in.timers = &timers;
  AiJobBridgeItem ready = item(100, AiBarStatoTessera::inCorso);
  ready.jobId = QStringLiteral("job-7");
  ready.imageUrl = QStringLiteral("https://results.example/job-7.png");
  ready.thumbnailUrl = QStringLiteral("file:///tmp/job-7.thumb.png");
  in.pronti = {ready};
  in.onDismiss = [&](const AiJobBridgeItem& i) { calls << QStringLiteral("dismiss:") + i.jobId; };
  in.onPlace = [&](const AiJobBridgeItem& i, QPointF) { calls << QStringLiteral("place:") + i.jobId; };
  auto* bar = new AiLoadingBar(std::move(in), &window);
  window.show();
  QWidget* tile = bar->findChild<QWidget*>(QStringLiteral("ai-pronto-job-7"));
  ASSERT_NE(tile, nullptr);
  const auto card = [&] { return window.findChild<QWidget*>(QStringLiteral("ai-pronto-azioni")); };

  QTest::mousePress(tile, Qt::LeftButton, {}, QPoint(5, 5));
  timers.advance(500'000);
  ASSERT_NE(card(), nullptr);
  timers.advance(3'000'000);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(card(), nullptr) << "held past 3 s, the card closes under the finger";
  QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(calls.isEmpty()) << "a long press places nothing";

  QTest::mousePress(tile, Qt::LeftButton, {}, QPoint(5, 5));
  timers.advance(600'000);
  QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(5, 5));
  timers.advance(5'000'000);
  ASSERT_NE(card(), nullptr) << "the end of the press leaves it open";
  QTest::mouseClick(card()->findChild<QWidget*>(QStringLiteral("ai-pronto-copia-url")), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://results.example/job-7.png"));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(card(), nullptr);

  QTest::mousePress(tile, Qt::LeftButton, {}, QPoint(5, 5));
  timers.advance(600'000);
  QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseClick(card()->findChild<QWidget*>(QStringLiteral("ai-pronto-elimina")), Qt::LeftButton);
  EXPECT_EQ(calls, QStringList{"dismiss:job-7"});
}

}  // namespace
}  // namespace orv::ui
