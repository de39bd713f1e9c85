#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_ai_bar.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

ManichinoAiMeshItem voce(const char* id, const char* kind = "scan") {
  ManichinoAiMeshItem item;
  item.id = QString::fromLatin1(id);
  item.usdzPath = QStringLiteral("memoria:/") + item.id;
  item.kind = QString::fromLatin1(kind);
  return item;
}

TEST(ManichinoAiBar, TheRunningRowComesFirstAndNeverShowsAHundred) {
  const struct {
    double progress;
    int percent;
  } cases[] = {{0.996, 99}, {0.5, 50}, {0.004, 0}, {0, 0}, {1.0, 99}, {-2, 0}, {std::nan(""), 0}};
  for (const auto& c : cases) {
    const auto rows =
        manichinoAiBarRows({voce("a")}, QStringLiteral("Corre"), c.progress, QStringLiteral("human"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, QStringLiteral("running"));
    EXPECT_TRUE(rows[0].isRunning);
    EXPECT_FALSE(rows[0].item);
    EXPECT_EQ(rows[0].progress, c.percent) << c.progress;
    EXPECT_EQ(rows[1].id, QStringLiteral("a"));
    ASSERT_TRUE(rows[1].item);
  }
  EXPECT_EQ(manichinoAiBarRows({voce("a")}, std::nullopt, 0.5, QStringLiteral("scan")).size(), 1u);
  EXPECT_EQ(manichinoAiRunningCaption(0), S::current()->t(QStringLiteral("common.loading")));
  EXPECT_EQ(manichinoAiRunningCaption(99), QStringLiteral("99%"));
}

TEST(ManichinoAiBar, EachKindHasItsBadge) {
  const struct {
    const char* kind;
    QRgb colour;
    char letter;
  } cases[] = {{"human", 0xFF8B5CF6, 'H'},
               {"object_capture", 0xFF06B6D4, 'O'},
               {"scan", 0xFF3B82F6, '3'},
               {"qualcosa", 0xFF3B82F6, '3'},
               {"", 0xFF3B82F6, '3'}};
  for (const auto& c : cases) {
    const ManichinoAiBadge b = manichinoAiBadge(QString::fromLatin1(c.kind));
    EXPECT_EQ(b.colore, c.colour) << c.kind;
    EXPECT_EQ(b.lettera, QLatin1Char(c.letter)) << c.kind;
  }
}

struct Bar {
  RecordingHaptics haptics;
  QWidget window;
  ManichinoAiBar* bar = new ManichinoAiBar(haptics, &window);
  std::vector<std::pair<QString, QPointF>> placed;
  std::vector<QString> removed;
  int scans = 0, humans = 0;
  Bar() {
    window.resize(800, 400);
    bar->setGeometry(0, 0, 600, 72);
    window.show();
  }
  void set(std::vector<ManichinoAiMeshItem> items, std::optional<QString> running = std::nullopt,
           double progress = 0) {
    ManichinoAiBarInputs in;
    in.items = std::move(items);
    in.runningLabel = running;
    in.runningProgress = progress;
    in.onPlace = [this](const ManichinoAiMeshItem& item, QPointF at) { placed.emplace_back(item.id, at); };
    in.onRemove = [this](const QString& id) { removed.push_back(id); };
    in.onScan = [this] { ++scans; };
    in.onHuman = [this] { ++humans; };
    bar->setInputs(std::move(in));
    // The old content goes once control returns to the loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  ManichinoAiChip* chip(const QString& id) {
    for (ManichinoAiChip* c : bar->chips())
      if (c->entry().id == id) return c;
    return nullptr;
  }
};

TEST(ManichinoAiBar, WithNothingTheEmptyBarOffersTheScanAndTheHuman) {
  Bar b;
  b.set({});
  EXPECT_EQ(b.bar->objectName(), QStringLiteral("manichino-ai-bar-vuota"));
  EXPECT_TRUE(b.bar->chips().empty());
  QTest::mouseClick(b.bar->findChild<QPushButton*>(QStringLiteral("manichino-ai-scan")), Qt::LeftButton);
  QTest::mouseClick(b.bar->findChild<QPushButton*>(QStringLiteral("manichino-ai-human")), Qt::LeftButton);
  EXPECT_EQ(b.scans, 1);
  EXPECT_EQ(b.humans, 1);
  EXPECT_EQ(b.haptics.impacts.size(), 2u);
}

TEST(ManichinoAiBar, AReadyChipPlacesOnATapOrADropAnywhereAndGoesOnALongPress) {
  Bar b;
  b.set({voce("a"), voce("b", "human")}, QStringLiteral("Corre"), 0);
  EXPECT_EQ(b.bar->objectName(), QStringLiteral("manichino-ai-bar"));
  ManichinoAiChip* running = b.chip(QStringLiteral("running"));
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(running->width(), 112);
  auto* progress = running->findChild<QProgressBar*>(QStringLiteral("manichino-ai-progresso"));
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->maximum(), 0) << "indeterminate at 0";
  EXPECT_EQ(running->findChild<QLabel*>(QStringLiteral("manichino-ai-didascalia"))->text(),
            S::current()->t(QStringLiteral("common.loading")));
  QTest::mouseClick(running, Qt::LeftButton);
  EXPECT_TRUE(b.placed.empty()) << "the running row takes no gesture";

  ManichinoAiChip* a = b.chip(QStringLiteral("a"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->width(), 52);
  QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(26, 20));
  ASSERT_EQ(b.placed.size(), 1u);
  EXPECT_EQ(b.placed[0], std::make_pair(QStringLiteral("a"), QPointF()));

  // Dragged out of the bar and let go anywhere: placed, with the drop position.
  a = b.chip(QStringLiteral("a"));
  QTest::mousePress(a, Qt::LeftButton, {}, QPoint(26, 20));
  QMouseEvent move(QEvent::MouseMove, QPointF(26, 220), a->mapToGlobal(QPointF(26, 220)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(a, &move);
  EXPECT_TRUE(a->trascinando());
  EXPECT_NE(b.window.findChild<QWidget*>(QStringLiteral("manichino-ai-trascinato")), nullptr);
  QTest::mouseRelease(a, Qt::LeftButton, {}, QPoint(26, 220));
  ASSERT_EQ(b.placed.size(), 2u);
  EXPECT_EQ(b.placed[1].second, QPointF(a->mapToGlobal(QPoint(26, 220))));
  EXPECT_EQ(b.window.findChild<QWidget*>(QStringLiteral("manichino-ai-trascinato")), nullptr);

  ManichinoAiChip* human = b.chip(QStringLiteral("b"));
  QTest::mousePress(human, Qt::LeftButton, {}, QPoint(26, 20));
  QTest::qWait(ManichinoAiChip::kPressioneLungaMs + 150);
  QTest::mouseRelease(human, Qt::LeftButton, {}, QPoint(26, 20));
  EXPECT_EQ(b.removed, std::vector<QString>{QStringLiteral("b")});
  EXPECT_EQ(b.placed.size(), 2u) << "a long press removes, it does not place";
}

TEST(ManichinoAiBar, ARestoredRunningItemShowsItsProgressAndTakesNoGesture) {
  Bar b;
  ManichinoAiMeshItem item = voce("r", "object_capture");
  item.isRunning = true;
  b.set({item});
  ManichinoAiChip* chip = b.chip(QStringLiteral("r"));
  ASSERT_NE(chip, nullptr);
  EXPECT_EQ(chip->findChild<QLabel*>(QStringLiteral("manichino-ai-didascalia"))->text(),
            QStringLiteral("100%"));
  QTest::mouseClick(chip, Qt::LeftButton);
  EXPECT_TRUE(b.placed.empty());
}

}  // namespace
}  // namespace orv::ui
