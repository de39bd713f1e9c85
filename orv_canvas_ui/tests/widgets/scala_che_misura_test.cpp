#include "orv_canvas_ui/src/widgets/scala_che_misura.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>
#include <optional>

namespace orv::ui {
namespace {

// A child of 200 x 400 that remembers where it was pressed.
class Bersaglio : public QWidget {
 public:
  QSize sizeHint() const override { return {200, 400}; }
  std::optional<QPoint> premuto;

 protected:
  void mousePressEvent(QMouseEvent* event) override { premuto = event->position().toPoint(); }
};

TEST(ScalaCheMisura, TakesTheScaledSizeForItsLayoutAndCarriesATapToTheChildUnscaled) {
  QWidget window;
  auto* column = new QVBoxLayout(&window);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* child = new Bersaglio;
  auto* scala = new ScalaCheMisura(0.75, child);
  column->addWidget(scala, 0, Qt::AlignLeft | Qt::AlignTop);
  column->addStretch(1);
  window.resize(600, 800);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  EXPECT_EQ(scala->sizeHint(), QSize(150, 300));
  EXPECT_EQ(scala->size(), QSize(150, 300)) << "the layout makes room for what is seen";
  EXPECT_EQ(child->size(), QSize(200, 400)) << "the child keeps its own size";

  QTest::mouseClick(scala->viewport(), Qt::LeftButton, {}, QPoint(75, 150));
  for (int i = 0; i < 3000 && !child->premuto; ++i) QTest::qWait(10);
  ASSERT_TRUE(child->premuto);
  EXPECT_EQ(*child->premuto, QPoint(100, 200));

  scala->setScala(0.5);
  EXPECT_EQ(scala->sizeHint(), QSize(100, 200));
  EXPECT_EQ(scala->matrice(), QTransform::fromScale(0.5, 0.5));
  EXPECT_EQ(ScalaCheMisura(2).sizeHint(), QSize(0, 0)) << "no child, no size";
}

}  // namespace
}  // namespace orv::ui
