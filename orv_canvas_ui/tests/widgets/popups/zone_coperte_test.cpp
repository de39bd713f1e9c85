#include "orv_canvas_ui/src/widgets/popups/zone_coperte.h"

#include <gtest/gtest.h>

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <numbers>

#include "orv_canvas_ui/src/features/design/workspace/shell/canvas_widget_overlay.h"

namespace orv::ui {
namespace {

TEST(ZoneCoperte, ACardDrawnTurnedAndZoomedGivesItsTopLeftOnScreenAtItsOwnSize) {
  QWidget window;
  window.resize(800, 600);
  QGraphicsView view(&window);
  view.setGeometry(window.rect());
  view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
  view.setFrameShape(QFrame::NoFrame);
  QGraphicsScene scene(QRectF(0, 0, 800, 600));
  view.setScene(&scene);
  auto* card = new QWidget;
  card->setFixedSize(200, 100);
  auto* zona = new ZonaCoperta(card);
  QGraphicsProxyWidget* proxy = scene.addWidget(zona);
  proxy->setPos(300, 120);
  proxy->setTransform(canvasTransformOf(2, std::numbers::pi / 2));
  window.show();
  ASSERT_EQ(ZoneCoperte::rettangoli().size(), 1u);
  const QRectF covered = ZoneCoperte::rettangoli().front();
  EXPECT_EQ(covered.size(), QSizeF(200, 100));
  const QPointF expected = view.viewport()->mapToGlobal(QPointF(300, 120));
  EXPECT_NEAR(covered.left(), expected.x(), 1);
  EXPECT_NEAR(covered.top(), expected.y(), 1);
  delete proxy;
  EXPECT_TRUE(ZoneCoperte::rettangoli().empty());
}

}  // namespace
}  // namespace orv::ui
