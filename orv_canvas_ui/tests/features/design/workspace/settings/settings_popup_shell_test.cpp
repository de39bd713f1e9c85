#include "orv_canvas_ui/src/features/design/workspace/settings/settings_popup_shell.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "orv_canvas_ui/src/widgets/popups/carta_popup.h"
#include "orv_canvas_ui/src/widgets/popups/design_floating_popup_geometry.h"
#include "orv_canvas_ui/src/widgets/popups/sposta_carta.h"

namespace orv::ui {
namespace {

TEST(SettingsPopupShellTest, CentredCardKeepsTheRightBandOnlyWhenThereIsRoom) {
  struct Case {
    double screen, maxWidth, rightInset, left, right;
  } const cases[] = {
      {704, 320, 400, 0, 400}, {703, 320, 400, 12, 12}, {356, 336, 52, 0, 52},
      {355, 336, 52, 12, 12},  {355, 280, 52, 12, 12},  {1000, 336, 0, 12, 12},
  };
  for (const Case& c : cases) {
    const auto [left, right] = SettingsPopupShell::_centeredPadding(c.screen, c.maxWidth, c.rightInset);
    EXPECT_EQ(left, c.left) << c.screen << " " << c.maxWidth;
    EXPECT_EQ(right, c.right) << c.screen << " " << c.maxWidth;
  }
}

class ShellFixture : public ::testing::Test {
 protected:
  ShellFixture() {
    SpostaCarta::_spostamenti().clear();
    screen.resize(800, 600);
    below = new QPushButton(QStringLiteral("below"), &screen);
    below->setGeometry(5, 5, 40, 30);
    QObject::connect(below, &QPushButton::clicked, [this] { ++belowClicks; });
    screen.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&screen));
  }
  SettingsPopupShell* open(bool closeOutside, QWidget* anchor = nullptr,
                           const QString& title = "Impostazioni") {
    auto* body = new QLabel(QStringLiteral("body"));
    body->setFixedHeight(200);
    auto* shell = new SettingsPopupShell(
        &screen, body,
        SettingsPopupShellOptions{title, QIcon(), [this] { ++closes; }, 336, 0.76, 52, closeOutside, anchor});
    shell->show();
    return shell;
  }
  QWidget screen;
  QPushButton* below;
  int belowClicks = 0;
  int closes = 0;
};

TEST_F(ShellFixture, AnOutsideTapReachesTheWidgetBelowAndClosesOnlyWhenAsked) {
  // Through the window, so the press finds its widget by position as a real one does.
  auto tapBelow = [this] { QTest::mouseClick(screen.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20)); };
  SettingsPopupShell* kept = open(false);
  tapBelow();
  EXPECT_EQ(belowClicks, 1);
  EXPECT_EQ(closes, 0);
  delete kept;

  SettingsPopupShell* closing = open(true);
  tapBelow();
  EXPECT_EQ(belowClicks, 2);
  EXPECT_EQ(closes, 1);
  // A tap on the card itself closes nothing.
  QTest::mouseClick(closing->card()->body(), Qt::LeftButton);
  EXPECT_EQ(closes, 1);
}

TEST_F(ShellFixture, TheCentredCardSitsLeftOfTheRightBandAndDragsStay8PxInside) {
  SettingsPopupShell* shell = open(false);
  const QRect card = shell->mover()->geometry();
  EXPECT_EQ(card.width(), 336);
  EXPECT_NEAR(card.center().x(), (800 - 52) / 2.0, 1.0);
  EXPECT_LE(card.height(), int(600 * 0.76));

  shell->mover()->_trascina(QPointF(-2000, -2000));
  EXPECT_EQ(shell->mover()->pos(), QPoint(8, 8));
  shell->mover()->_trascina(QPointF(5000, 5000));
  EXPECT_EQ(shell->mover()->geometry().right() + 1, 800 - 8);
  shell->mover()->_lascia();
  const QPoint dragged = shell->mover()->pos();
  delete shell;

  // The next popup with the same title opens where the last one was left.
  EXPECT_EQ(open(false)->mover()->pos(), dragged);
  EXPECT_NE(open(false, nullptr, QStringLiteral("Altro"))->mover()->pos(), dragged);
}

TEST_F(ShellFixture, AnAnchoredCardOpensUnderItsButtonRightAligned) {
  auto* button = new QPushButton(QStringLiteral("⚙"), &screen);
  button->setGeometry(600, 20, 40, 40);
  button->show();
  SettingsPopupShell* shell = open(true, button);
  const QRect card = shell->mover()->geometry();
  EXPECT_EQ(card.left(), 640 - 336 - 58);
  EXPECT_GE(card.top(), 20 + 40 + 6);
  EXPECT_FALSE(card.intersects(button->geometry()));
}

TEST_F(ShellFixture, AnAnchoredCardFadesInThenDrawsAsItselfWhileACentredOneNeverFades) {
  auto* button = new QPushButton(QStringLiteral("⚙"), &screen);
  button->setGeometry(600, 20, 40, 40);
  button->show();
  const QColor background = screen.grab().toImage().pixelColor(400, 300);
  SettingsPopupShell* shell = open(true, button);
  const QPoint middle = shell->mover()->geometry().center();
  // At the start of its entrance the card is not drawn yet.
  EXPECT_EQ(screen.grab().toImage().pixelColor(middle), background);
  ASSERT_NE(shell->mover()->graphicsEffect(), nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return shell->mover()->graphicsEffect() == nullptr; }, 3000));
  EXPECT_NE(screen.grab().toImage().pixelColor(middle), background);
  delete shell;

  EXPECT_EQ(open(true)->mover()->graphicsEffect(), nullptr);
}

TEST(DesignFloatingPopupGeometryTest, SizesAndPlaces) {
  using G = DesignFloatingPopupGeometry;
  const G portrait = G::compute({800, 1200}, {}, std::nullopt, 300, 300);
  EXPECT_EQ(portrait.height, 624);
  const G small = G::compute({300, 200}, {}, std::nullopt, 480, 300);
  EXPECT_EQ(small.height, 128);
  EXPECT_EQ(small.width, 288);
  const G tiny = G::compute({300, 200}, {}, std::nullopt, 108, 100);
  EXPECT_EQ(tiny.height, 120);
  EXPECT_EQ(tiny.width, 160);

  const QSizeF host(1200, 800);
  const G nearLeft = G::compute(host, QMarginsF(20, 0, 0, 0), QRectF(30, 10, 40, 40), 300, 300,
                                DesignFloatingPopupOptions{true, false, 58});
  EXPECT_EQ(nearLeft.left, 28);
  const G flips =
      G::compute(host, {}, QRectF(1100, 100, 40, 40), 300, 300, DesignFloatingPopupOptions{false, true, 0});
  EXPECT_EQ(flips.left, 1100 - 300 - 12);
  const G above = G::compute(host, {}, QRectF(500, 700, 40, 40), 300, 300);
  EXPECT_EQ(above.top, 700 - 300 - 8);
}

}  // namespace
}  // namespace orv::ui
