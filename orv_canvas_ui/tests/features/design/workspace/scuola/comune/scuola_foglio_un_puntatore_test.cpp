#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_foglio_un_puntatore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTest>
#include <QTouchEvent>
#include <string>
#include <vector>

namespace orv::ui {
namespace {

// Made once and never freed: a device destroyed after the application crashes at exit.
QPointingDevice* pennaDiProva(QPointingDevice::PointerType punta) {
  static auto* penna = new QPointingDevice(
      QStringLiteral("pen of the one-pointer sheet"), 4301, QInputDevice::DeviceType::Stylus,
      QPointingDevice::PointerType::Pen, QInputDevice::Capability::Position, 1, 2);
  static auto* gomma = new QPointingDevice(
      QStringLiteral("eraser of the one-pointer sheet"), 4302, QInputDevice::DeviceType::Stylus,
      QPointingDevice::PointerType::Eraser, QInputDevice::Capability::Position, 1, 2);
  return punta == QPointingDevice::PointerType::Eraser ? gomma : penna;
}

QPointingDevice* schermoDiProva() {
  static QPointingDevice* schermo = QTest::createTouchDevice();
  return schermo;
}

// Every report the sheet hands on, as "giu -1 10,20 mouse".
struct FoglioRegistrato {
  std::vector<std::string> voci;
  FoglioUnPuntatore foglio;

  static std::string tipo(PointerDeviceKind kind) {
    switch (kind) {
      case PointerDeviceKind::mouse:
        return "mouse";
      case PointerDeviceKind::touch:
        return "dito";
      case PointerDeviceKind::stylus:
        return "penna";
      case PointerDeviceKind::invertedStylus:
        return "gomma";
      default:
        return "altro";
    }
  }
  auto voce(const char* nome) {
    return [this, nome](const PointerEvent& e) {
      voci.push_back(std::string(nome) + " " + std::to_string(e.pointer) + " " +
                     std::to_string(int(e.position.x())) + "," + std::to_string(int(e.position.y())) + " " +
                     tipo(e.kind));
    };
  }

  explicit FoglioRegistrato(std::function<bool(QPointF)> prende = {})
      : foglio({.prende = std::move(prende),
                .giu = voce("giu"),
                .muovi = voce("muovi"),
                .su = voce("su"),
                .annulla = [this] { voci.emplace_back("annulla"); }}) {
    foglio.resize(300, 200);
    foglio.show();
  }

  void penna(QEvent::Type tipo, QPointF dove,
             QPointingDevice::PointerType punta = QPointingDevice::PointerType::Pen) {
    const bool giu = tipo != QEvent::TabletRelease;
    QTabletEvent evento(tipo, pennaDiProva(punta), dove, foglio.mapToGlobal(dove), giu ? 0.5 : 0, 0, 0, 0, 0,
                        0, {}, Qt::LeftButton, giu ? Qt::LeftButton : Qt::NoButton);
    QCoreApplication::sendEvent(&foglio, &evento);
  }
  void annullaOgniTocco() {
    QTouchEvent annullato(QEvent::TouchCancel, schermoDiProva());
    QCoreApplication::sendEvent(&foglio, &annullato);
  }
};

TEST(FoglioUnPuntatore, TheMouseAndThePenDrawWithTheirOwnPointersAndNoHoverIsReported) {
  FoglioRegistrato f;
  QTest::mouseMove(&f.foglio, QPoint(5, 5));
  QTest::mousePress(&f.foglio, Qt::LeftButton, {}, QPoint(10, 20));
  QTest::mouseMove(&f.foglio, QPoint(30, 20));
  QTest::mouseRelease(&f.foglio, Qt::LeftButton, {}, QPoint(30, 20));
  f.penna(QEvent::TabletMove, {40, 40});
  f.penna(QEvent::TabletPress, {50, 40});
  f.penna(QEvent::TabletMove, {60, 40});
  f.penna(QEvent::TabletRelease, {60, 40});
  f.penna(QEvent::TabletPress, {70, 40}, QPointingDevice::PointerType::Eraser);
  f.penna(QEvent::TabletRelease, {70, 40}, QPointingDevice::PointerType::Eraser);
  EXPECT_EQ(f.voci,
            (std::vector<std::string>{"giu -1 10,20 mouse", "muovi -1 30,20 mouse", "su -1 30,20 mouse",
                                      "giu -3 50,40 penna", "muovi -3 60,40 penna", "su -3 60,40 penna",
                                      "giu -3 70,40 gomma", "su -3 70,40 gomma"}));
  EXPECT_FALSE(f.foglio.seguito());
}

TEST(FoglioUnPuntatore, OnlyTheFirstPointerDownDrawsUntilItLifts) {
  FoglioRegistrato f;
  QTest::touchEvent(&f.foglio, schermoDiProva()).press(7, QPoint(10, 10), &f.foglio);
  QTest::mousePress(&f.foglio, Qt::LeftButton, {}, QPoint(90, 90));
  f.penna(QEvent::TabletPress, {80, 80});
  QTest::touchEvent(&f.foglio, schermoDiProva())
      .move(7, QPoint(20, 10), &f.foglio)
      .press(8, QPoint(70, 70), &f.foglio);
  QTest::mouseRelease(&f.foglio, Qt::LeftButton, {}, QPoint(90, 90));
  f.penna(QEvent::TabletRelease, {80, 80});
  QTest::touchEvent(&f.foglio, schermoDiProva())
      .release(8, QPoint(70, 70), &f.foglio)
      .move(7, QPoint(30, 10), &f.foglio);
  EXPECT_EQ(f.foglio.seguito(), 7);
  QTest::touchEvent(&f.foglio, schermoDiProva()).release(7, QPoint(30, 10), &f.foglio);
  EXPECT_EQ(f.voci, (std::vector<std::string>{"giu 7 10,10 dito", "muovi 7 20,10 dito", "muovi 7 30,10 dito",
                                              "su 7 30,10 dito"}));
}

// A cancel that names no touch point ends a finger's stroke, never the mouse's or the pen's.
TEST(FoglioUnPuntatore, ACancelOfEveryTouchEndsOnlyAFingersStroke) {
  struct Caso {
    const char* chi;
    std::function<void(FoglioRegistrato&)> giu;
    bool annullato;
  };
  const std::vector<Caso> casi = {
      {"finger",
       [](FoglioRegistrato& f) {
         QTest::touchEvent(&f.foglio, schermoDiProva()).press(3, QPoint(10, 10), &f.foglio);
       },
       true},
      {"mouse", [](FoglioRegistrato& f) { QTest::mousePress(&f.foglio, Qt::LeftButton, {}, QPoint(10, 10)); },
       false},
      {"pen",
       [](FoglioRegistrato& f) {
         f.penna(QEvent::TabletPress, {10, 10});
       },
       false},
  };
  for (const Caso& caso : casi) {
    FoglioRegistrato f;
    caso.giu(f);
    ASSERT_TRUE(f.foglio.seguito()) << caso.chi;
    f.annullaOgniTocco();
    EXPECT_EQ(f.foglio.seguito().has_value(), !caso.annullato) << caso.chi;
    EXPECT_EQ(f.voci.back() == "annulla", caso.annullato) << caso.chi;
  }
}

TEST(FoglioUnPuntatore, APressWhereNoStrokeMayStartFollowsNothing) {
  FoglioRegistrato f([](QPointF p) { return p.x() < 100; });
  QTest::mousePress(&f.foglio, Qt::LeftButton, {}, QPoint(150, 20));
  QTest::mouseMove(&f.foglio, QPoint(50, 20));
  QTest::mouseRelease(&f.foglio, Qt::LeftButton, {}, QPoint(50, 20));
  EXPECT_TRUE(f.voci.empty());
  QTest::touchEvent(&f.foglio, schermoDiProva()).press(1, QPoint(40, 20), &f.foglio);
  EXPECT_EQ(f.voci, (std::vector<std::string>{"giu 1 40,20 dito"})) << "the next pointer down still may draw";
}

}  // namespace
}  // namespace orv::ui
