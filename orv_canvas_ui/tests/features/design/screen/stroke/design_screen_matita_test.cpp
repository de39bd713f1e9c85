#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_matita.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QToolButton>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/menu_rapido_matita.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_canvas_ui/tests/features/design/screen/pointer_canvas_test_support.h"
#include "platform/src/preferences.h"

namespace orv::ui {
namespace {

// The editor under a 1280 × 720 window that the menu stands on.
struct Squeezable : testing::Canvas {
  QWidget window;
  QWidget* stack = new QWidget(&window);

  Squeezable() {
    window.resize(1280, 720);
    stack->setGeometry(window.rect());
    state._canvasStackKey.attach(stack);
    window.show();
  }
  QList<QWidget*> rings() const {
    QList<QWidget*> open;
    for (QWidget* w : window.findChildren<QWidget*>(QStringLiteral("menu-rapido-matita")))
      if (!w->isHidden()) open.push_back(w);
    return open;
  }
  QWidget* catcher() const { return window.findChild<QWidget*>(QStringLiteral("menu-matita-fuori")); }
  void squeeze(std::optional<QPointF> at) {
    DesignScreenMatita(state)._onPencilStringi(at);
    QApplication::processEvents();
  }
  void settle() {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  }
  QToolButton* item(const char* name) const {
    return window.findChild<QToolButton*>(QStringLiteral("menu-matita-") + QLatin1String(name));
  }
};

TEST(PencilSqueezeMenu, StandsInsideTheScreenAndASecondSqueezeMovesIt) {
  Squeezable s;
  s.squeeze(QPointF(20, 500));
  ASSERT_EQ(s.rings().size(), 1);
  EXPECT_EQ(s.rings()[0]->geometry().topLeft(), QPoint(8, 400)) << "centre (108, 500)";
  ASSERT_TRUE(s.catcher());
  EXPECT_EQ(s.catcher()->geometry(), s.window.rect());
  s.squeeze(QPointF(600, 300));
  s.settle();
  ASSERT_EQ(s.rings().size(), 1) << "moved, not stacked";
  EXPECT_EQ(s.rings()[0]->geometry().topLeft(), QPoint(500, 200));
  s.squeeze(std::nullopt);
  s.settle();
  ASSERT_EQ(s.rings().size(), 1);
  EXPECT_EQ(s.rings()[0]->geometry().center() + QPoint(1, 1), QPoint(640, 360)) << "at the screen's centre";
}

TEST(PencilSqueezeMenu, CentreKeptInsideOnEachAxis) {
  struct Case {
    QPointF point;
    QSizeF size;
    QPointF centre;
  };
  for (const Case& c :
       {Case{{20, 500}, {1280, 720}, {108, 500}}, Case{{1279, 5}, {1280, 720}, {1172, 108}},
        Case{{20, 20}, {200, 720}, {100, 108}}, Case{{50, 50}, {216, 216}, {108, 108}},
        Case{{20, 690}, {1000, 700}, {108, 592}}, Case{{500, 350}, {1000, 700}, {500, 350}}}) {
    EXPECT_EQ(MenuRapidoMatita::centroDentro(c.point, c.size), c.centre)
        << c.point.x() << " " << c.size.width();
  }
}

TEST(PencilSqueezeMenu, TheRingShowsTheChosenItemsFirstAtTheTop) {
  Squeezable s;
  s.squeeze(QPointF(640, 360));
  const MatitaPreferenze::Voci defaults = MatitaPreferenze::vociPredefinite();
  for (VoceMenuMatita voce : defaults)
    EXPECT_TRUE(s.item(voceMenuMatitaName(voce).toLatin1().constData()))
        << voceMenuMatitaName(voce).toStdString();
  EXPECT_FALSE(s.item("rifai")) << "not among the default items";
  QToolButton* first = s.item("pennello");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->geometry().center() + QPoint(1, 1), QPoint(100, 31)) << "69 above the ring's centre";
}

TEST(PencilSqueezeMenu, OffMenuAndUnmountedEditorIgnoreTheSqueeze) {
  Squeezable s;
  MemoryPreferences memory;
  TenantPrefs prefs(memory, [] { return std::optional<QString>("ns"); });
  MatitaPreferenze matita(prefs);
  matita.stringiMenu.setValue(false);
  s.state._matitaPreferenze = &matita;
  s.squeeze(QPointF(300, 300));
  EXPECT_TRUE(s.rings().empty());
  Squeezable bare;
  bare.state._canvasStackKey.detach(bare.stack);
  bare.squeeze(QPointF(300, 300));
  EXPECT_TRUE(bare.rings().empty()) << "no overlay above the editor";
}

TEST(PencilSqueezeMenu, AnItemClosesTheMenuThenActs) {
  Squeezable s;
  s.squeeze(QPointF(300, 300));
  QTest::mouseClick(s.item("gomma"), Qt::LeftButton);
  s.settle();
  EXPECT_EQ(s.a._tool(), DrawTool::eraser);
  EXPECT_TRUE(s.rings().empty());
  EXPECT_FALSE(s.state._menuMatita);
  // The brush case with the pen already chosen leaves the tool alone.
  s.a._tool(DrawTool::pen);
  s.squeeze(QPointF(300, 300));
  QTest::mouseClick(s.item("astuccio"), Qt::LeftButton);
  s.settle();
  EXPECT_EQ(s.a._tool(), DrawTool::pen);
  // Undo with nothing to undo does nothing; with a stroke it takes it away.
  s.squeeze(QPointF(300, 300));
  QTest::mouseClick(s.item("annulla"), Qt::LeftButton);
  s.settle();
  s.drag(1, {10, 10}, {60, 10}, PointerDeviceKind::mouse);
  ASSERT_EQ(s.committed(), 1u);
  s.squeeze(QPointF(300, 300));
  QTest::mouseClick(s.item("annulla"), Qt::LeftButton);
  s.settle();
  EXPECT_EQ(s.committed(), 0u);
}

TEST(PencilSqueezeMenu, APressOutsideTheRingClosesItAndGoesOn) {
  Squeezable s;
  s.squeeze(QPointF(300, 300));
  int pressed = 0;
  struct Counter : QObject {
    int* n;
    explicit Counter(int* count) : n(count) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::MouseButtonPress) ++*n;
      return false;
    }
  } counter(&pressed);
  s.stack->installEventFilter(&counter);
  QTest::mousePress(s.stack, Qt::LeftButton, {}, QPoint(900, 600));
  s.settle();
  EXPECT_TRUE(s.rings().empty());
  EXPECT_EQ(pressed, 1) << "the press reached the canvas below";
  QTest::mouseRelease(s.stack, Qt::LeftButton, {}, QPoint(900, 600));
}

}  // namespace
}  // namespace orv::ui
