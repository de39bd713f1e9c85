#include "orv_canvas_ui/src/features/design/workspace/testo_sulla_linea_overlay.h"

#include <gtest/gtest.h>

#include <QTest>

#include "orv_canvas_ui/src/features/design/workspace/shell/canvas_widget_overlay.h"
#include "orv_canvas_ui/tests/features/design/workspace/toolbar/toolbar_fixture.h"

namespace orv::ui {
namespace {

// The workspace's layer over the canvas, the view at rest, with a text being edited whose
// line setter records what it is given.
struct LineLayer : ::testing::Test, testing::ToolbarFixture {
  ManualFrameScheduler frames;
  QWidget* canvasBox = new QWidget(&window);
  std::unique_ptr<CanvasWidgetOverlay> overlay;
  TextElementPtr text = std::make_shared<TextElement>();
  std::vector<std::vector<QPointF>> given;

  LineLayer() {
    canvasBox->setGeometry(QRect(0, 0, 1000, 700));
    const auto b = bridge();
    b->viewportController = std::make_shared<ValueNotifier<ViewMatrix>>(identityViewMatrix());
    b->canvasKey = std::make_shared<WidgetKey>();
    b->canvasKey->attach(canvasBox);
    b->setTextLinePoints = [this](const std::vector<QPointF>& points) { given.push_back(points); };
    text->position = {100, 100};
    b->editingText = text;
    overlay = std::make_unique<CanvasWidgetOverlay>(
        CanvasWidgetOverlay::Services{container, frames, timers, haptics, [] { return true; }}, &window);
    overlay->setGeometry(window.rect());
    show();
    publish();
  }
  TestoSullaLineaOverlay* layer() { return overlay->findChild<TestoSullaLineaOverlay*>(); }
  void drag(std::vector<QPoint> path) {
    QTest::mousePress(layer(), Qt::LeftButton, {}, path.front());
    for (std::size_t i = 1; i < path.size(); ++i) {
      QMouseEvent move(QEvent::MouseMove, QPointF(path[i]), layer()->mapToGlobal(QPointF(path[i])),
                       Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(layer(), &move);
    }
    QTest::mouseRelease(layer(), Qt::LeftButton, {}, path.back());
  }
};

TEST_F(LineLayer, WithNoTextEditedItTakesNothing) {
  bridge()->editingText = nullptr;
  publish();
  ASSERT_NE(layer(), nullptr);
  EXPECT_EQ(layer()->vista(), TestoSullaLineaOverlay::Vista::niente);
  EXPECT_TRUE(layer()->regione().isEmpty());
}

TEST_F(LineLayer, ADrawnStrokeBecomesTheLineAndATapOrAShortOneLeavesDrawingOn) {
  bridge()->disegnoLineaTesto->setValue(true);
  ASSERT_EQ(layer()->vista(), TestoSullaLineaOverlay::Vista::disegno);
  EXPECT_EQ(layer()->objectName(), QStringLiteral("testo_linea_disegno"));
  EXPECT_EQ(layer()->regione().boundingRect(), layer()->rect()) << "the whole canvas is the drawing's";
  drag({{200, 300}});
  drag({{200, 300}, {205, 300}, {210, 300}, {215, 300}});
  EXPECT_TRUE(given.empty());
  EXPECT_TRUE(bridge()->disegnoLineaTesto->value());
  std::vector<QPoint> path;
  for (int x = 200; x <= 500; x += 3) path.emplace_back(x, 300);
  drag(path);
  ASSERT_EQ(given.size(), 1u);
  EXPECT_FALSE(bridge()->disegnoLineaTesto->value());
  EXPECT_EQ(given[0].front(), QPointF(100, 200)) << "relative to the text's position";
  EXPECT_EQ(given[0].back(), QPointF(400, 200));
  EXPECT_LE(given[0].size(), 64u);
}

TEST_F(LineLayer, ALineShowsSixHandlesAndBendingOneGivesTheLineOnceAtTheEnd) {
  text->mode = TextElementMode::line;
  for (int i = 0; i < 64; ++i) text->linePoints.emplace_back(i * 10, 0);
  publish();
  ASSERT_EQ(layer()->vista(), TestoSullaLineaOverlay::Vista::tiro);
  const auto handles = layer()->pallini();
  std::vector<int> indices;
  for (const auto& [index, at] : handles) indices.push_back(index);
  EXPECT_EQ(indices, (std::vector<int>{0, 13, 25, 38, 50, 63}));
  EXPECT_FALSE(layer()->regione().contains(QPoint(500, 500))) << "away from the handles the canvas takes it";
  const QPoint at = handles[2].second.toPoint();
  drag({at, at + QPoint(0, 10), at + QPoint(0, 40)});
  ASSERT_EQ(given.size(), 1u);
  EXPECT_NEAR(given[0][25].y(), 40, 1e-9);
  EXPECT_EQ(given[0][0], QPointF(0, 0));
  EXPECT_FALSE(layer()->lineaViva());
}

}  // namespace
}  // namespace orv::ui
