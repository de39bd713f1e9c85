#include "orv_canvas_ui/src/widgets/popups/velo_popup.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "orv_canvas_ui/src/widgets/popups/un_popup_alla_volta.h"

namespace orv::ui {
namespace {

// A screen with a tool button, and popups each made of a veil and a card above it.
struct VeiledScreen {
  VeiledScreen() {
    window.resize(400, 300);
    tool = new QPushButton(QStringLiteral("tool"), &window);
    tool->setGeometry(10, 250, 60, 30);
    window.show();
  }
  QWidget* open(QRect cardRect, int& closes) {
    auto* veil = new VeloPopup([&closes] { ++closes; }, &window);
    veil->show();
    auto* card = new QWidget(&window);
    card->setGeometry(cardRect);
    card->show();
    veils.push_back(veil);
    return card;
  }
  ~VeiledScreen() {
    for (const QPointer<VeloPopup>& veil : veils) delete veil.data();
  }
  QWidget window;
  QPushButton* tool = nullptr;
  std::vector<QPointer<VeloPopup>> veils;
};

TEST(VeloPopupTest, OnePressOutsideClosesEveryVeiledPopupButNotAPressOnACard) {
  VeiledScreen screen;
  int firstCloses = 0, secondCloses = 0;
  screen.open({20, 20, 100, 80}, firstCloses);
  QWidget* second = screen.open({200, 20, 100, 80}, secondCloses);
  ASSERT_EQ(VeloPopup::aperti(), 2);

  // The newest card lies above both veils.
  QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(firstCloses + secondCloses, 0);

  QTest::mouseClick(&screen.window, Qt::LeftButton, {}, QPoint(150, 200));
  EXPECT_EQ(firstCloses, 1);
  EXPECT_EQ(secondCloses, 1);
  EXPECT_EQ(VeloPopup::aperti(), 0);
  // A veil that already closed its popup does nothing on a later press.
  QTest::mouseClick(&screen.window, Qt::LeftButton, {}, QPoint(150, 200));
  EXPECT_EQ(firstCloses + secondCloses, 2);
}

TEST(VeloPopupTest, WhatIsStackedAboveTheVeilKeepsItsPresses) {
  VeiledScreen screen;
  int closes = 0;
  screen.open({20, 20, 100, 80}, closes);
  auto* dialog = new QWidget(&screen.window);  // opened later, so above the veil
  dialog->setGeometry(150, 100, 100, 100);
  dialog->show();
  QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(50, 50));
  EXPECT_EQ(closes, 0);
  QTest::mouseClick(screen.tool, Qt::LeftButton);
  EXPECT_EQ(closes, 1);
}

TEST(VeloPopupTest, ChiudiTuttiClosesEveryVeilOnceAndEmptiesTheRegistry) {
  VeiledScreen screen;
  int firstCloses = 0, secondCloses = 0;
  screen.open({20, 20, 100, 80}, firstCloses);
  screen.open({200, 20, 100, 80}, secondCloses);
  UnPopupAllaVolta::chiudiTutti();
  EXPECT_EQ(firstCloses, 1);
  EXPECT_EQ(secondCloses, 1);
  EXPECT_EQ(VeloPopup::aperti(), 0);
  VeloPopup::chiudiTutti();
  EXPECT_EQ(firstCloses + secondCloses, 2);
}

TEST(VeloPopupTest, ThePressThatClosedAPopupIsKnownUntilAnotherPress) {
  VeiledScreen screen;
  int closes = 0;
  screen.open({20, 20, 100, 80}, closes);
  std::vector<bool> tapsAfterAClose;
  QObject::connect(screen.tool, &QPushButton::clicked,
                   [&] { tapsAfterAClose.push_back(VeloPopup::puntatoreChiusura().has_value()); });

  QTest::mouseClick(screen.tool, Qt::LeftButton);  // closes the popup, then taps the button
  EXPECT_EQ(closes, 1);
  QTest::mouseClick(screen.tool, Qt::LeftButton);  // a new press: an ordinary tap
  EXPECT_EQ(tapsAfterAClose, (std::vector<bool>{true, false}));
  EXPECT_FALSE(VeloPopup::puntatoreChiusura());
}

}  // namespace
}  // namespace orv::ui
