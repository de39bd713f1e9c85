#include "orv_canvas_ui/src/features/portfolio/prepara/prepara_pelle.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <functional>
#include <numbers>

#include "orv_canvas_ui/tests/features/portfolio/test_fingers.h"
#include "orv_design_core/src/surface/canvas_picture.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv::ui {
namespace {

constexpr double kQuarter = std::numbers::pi / 2;

void expectNear(QPointF got, QPointF want, const char* what) {
  EXPECT_NEAR(got.x(), want.x(), 1e-9) << what;
  EXPECT_NEAR(got.y(), want.y(), 1e-9) << what;
}

TEST(SkinViewGeometry, TheDesignsLongerSideIsAFixedShareOfTheViewsShorterSide) {
  struct Case {
    QSizeF view;
    std::optional<QSize> design;
    double scala;
    QSizeF frame;
  };
  const Case cases[] = {
      {{1200, 800}, QSize(2048, 1024), 1, {336, 168}},
      {{1200, 800}, QSize(512, 256), 1, {336, 168}},
      {{400, 1000}, QSize(100, 200), 2, {168, 336}},
      {{1000, 1000}, std::nullopt, 1, {1000 * 420.0 / 1414, 420}},
  };
  for (const Case& c : cases) {
    const QRectF frame = corniceDisegno(c.view, c.design, PosizionePelle{0.25, 0.5, c.scala, 1});
    EXPECT_NEAR(frame.width(), c.frame.width(), 1e-9);
    EXPECT_NEAR(frame.height(), c.frame.height(), 1e-9);
    expectNear(frame.center(), QPointF(c.view.width() * 0.25, c.view.height() * 0.5), "centre");
  }
}

TEST(SkinViewGeometry, GesturesClampToTheEdgesAndTheScaleBounds) {
  const PosizionePelle start{0.5, 0.5, 1, 0.3};
  const QSizeF view(200, 100);
  EXPECT_EQ(posizioneDaGesto(start, view, {50, -25}, 1, 0), (PosizionePelle{0.75, 0.25, 1, 0.3}));
  EXPECT_EQ(posizioneDaGesto(start, view, {500, 500}, 0.01, 0.2), (PosizionePelle{1, 1, 0.2, 0.5}));
  EXPECT_EQ(posizioneDaGesto(start, view, {-500, -500}, 80, -1), (PosizionePelle{0, 0, 5, 0.3 - 1}));
  for (const QSizeF empty : {QSizeF(0, 100), QSizeF(200, 0)}) {
    EXPECT_EQ(posizioneDaGesto(start, empty, {10, 10}, 2, 0), std::nullopt);
  }
}

TEST(SkinViewGeometry, TheHandleResizesAboutTheCentreButNotFromNearIt) {
  const PosizionePelle now{0.2, 0.7, 2, 1};
  const QPointF centre(100, 100);
  EXPECT_EQ(scalaDaManiglia(now, centre, {103, 100}, {150, 100}), std::nullopt);
  EXPECT_EQ(scalaDaManiglia(now, centre, {100, 150}, {100, 175}), (PosizionePelle{0.2, 0.7, 3, 1}));
  EXPECT_EQ(scalaDaManiglia(now, centre, {100, 150}, {100, 100})->scala, 0.2);
  EXPECT_EQ(scalaDaManiglia(now, centre, {104, 100}, {200, 100})->scala, 5);
}

// Remembers the transform each path and circle was drawn under.
class TransformRecorder : public RecordingCanvas {
 public:
  struct Draw {
    QTransform matrix;
    QRectF bounds;
  };
  std::vector<Draw> paths;
  std::vector<QPointF> circles;
  void drawPath(const QPainterPath& path, const CanvasPaint& paint) override {
    if (paint.color == 0xFFFFFFFF && !paint.gradient) paths.push_back({transform(), path.boundingRect()});
    RecordingCanvas::drawPath(path, paint);
  }
  void drawCircle(QPointF centre, double radius, const CanvasPaint& paint) override {
    circles.push_back(transform().map(centre));
    RecordingCanvas::drawCircle(centre, radius, paint);
  }
};

DatiPelle designOn(QSize design, PosizionePelle where, std::optional<MisuraCm> size = std::nullopt) {
  QImage image(design, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::red);
  return {image, {}, where, size};
}

TEST(SkinViewPainting, AQuarterTurnCarriesTheHandleAndLabelsRoundWithUprightText) {
  const QSizeF view(800, 600);
  const PosizionePelle turned{0.5, 0.5, 1, kQuarter};
  const QRectF frame = corniceDisegno(view, QSize(100, 200), turned);
  const QPointF centre = frame.center();
  // The bottom-right corner, a quarter turn clockwise, lands at the bottom left.
  const QPointF corner = centre + QPointF(-frame.height() / 2, frame.width() / 2);
  expectNear(centroManiglia(view, QSize(100, 200), turned), corner, "handle");

  TransformRecorder canvas;
  _dipingiPelle(canvas, view, designOn({100, 200}, turned, MisuraCm{12, 30}));
  ASSERT_EQ(canvas.paths.size(), 2u);
  const QRectF grown = frame.adjusted(-10, -10, 10, 10);
  const QPointF anchors[] = {_ruota({grown.center().x(), grown.bottom() + 18}, centre, kQuarter),
                             _ruota({grown.right() + 30, grown.center().y()}, centre, kQuarter)};
  for (int i = 0; i < 2; ++i) {
    EXPECT_LE(canvas.paths[i].matrix.type(), QTransform::TxTranslate) << "label " << i;
    const QPointF drawn = canvas.paths[i].matrix.map(canvas.paths[i].bounds.center());
    EXPECT_NEAR(drawn.x(), anchors[i].x(), 2) << "label " << i;
    EXPECT_NEAR(drawn.y(), anchors[i].y(), 2) << "label " << i;
  }
  // The width label sits left of the turned design, the height label below it.
  EXPECT_LT(anchors[0].x(), centre.x() - grown.height() / 2);
  EXPECT_GT(anchors[1].y(), centre.y() + grown.width() / 2);
  ASSERT_EQ(canvas.circles.size(), 2u);
  expectNear(canvas.circles.back(), corner, "painted handle");
}

TEST(SkinViewPainting, TheDesignMultipliesInsideItsDashedFrame) {
  const QSizeF view(990, 990);
  const PosizionePelle where{0.5, 0.5, 1, 0};
  const QRectF frame = corniceDisegno(view, QSize(420, 420), where);
  RecordingCanvas canvas;
  _dipingiPelle(canvas, view, designOn({420, 420}, where));
  const std::vector<CanvasOp>& ops = canvas.commands();
  const auto layer = std::find_if(ops.begin(), ops.end(),
                                  [](const CanvasOp& op) { return op.kind == CanvasOp::Kind::saveLayer; });
  ASSERT_NE(layer, ops.end());
  EXPECT_EQ(layer->paint.blendMode, CanvasBlendMode::multiply);
  EXPECT_EQ(layer->rect, frame);
  EXPECT_EQ((layer + 1)->kind, CanvasOp::Kind::drawImageRect);
  EXPECT_EQ((layer + 1)->rect, frame);
  std::vector<const CanvasOp*> dashes;
  for (const CanvasOp& op : ops) {
    if (op.kind == CanvasOp::Kind::drawLine) dashes.push_back(&op);
  }
  // The grown frame is 435.8 a side: 37 dashes per side, the last cut to 3.8, clockwise
  // from the top left.
  ASSERT_EQ(dashes.size(), 4u * 37u);
  const QRectF grown = frame.adjusted(-10, -10, 10, 10);
  EXPECT_EQ(dashes[0]->p0, grown.topLeft());
  EXPECT_EQ(dashes[0]->p1, grown.topLeft() + QPointF(6, 0));
  EXPECT_EQ(dashes[36]->p1, grown.topRight());
  EXPECT_NEAR(dashes[36]->p1.x() - dashes[36]->p0.x(), 3.8, 1e-9);
  EXPECT_EQ(dashes[37]->p0, grown.topRight());
  EXPECT_EQ(dashes[74]->p0, grown.bottomRight());
  EXPECT_EQ(dashes[111]->p0, grown.bottomLeft());
  EXPECT_NEAR(dashes[0]->paint.strokeWidth, 1.6, 1e-9);
  EXPECT_EQ(dashes[0]->paint.color, argbWithAlpha(0xFFFFFFFF, 0.9));
}

TEST(SkinViewPainting, WithoutADesignOnlyTheGroundIsDrawn) {
  RecordingCanvas limb;
  _dipingiPelle(limb, {300, 200}, DatiPelle{});
  int gradients = 0;
  for (const CanvasOp& op : limb.commands()) {
    EXPECT_NE(op.kind, CanvasOp::Kind::saveLayer);
    EXPECT_NE(op.kind, CanvasOp::Kind::drawCircle);
    if (op.kind == CanvasOp::Kind::drawPath && op.paint.gradient) ++gradients;
  }
  EXPECT_EQ(gradients, 1);

  // A photo covers the view, cropped at the sides.
  QImage photo(400, 100, QImage::Format_RGB32);
  RecordingCanvas skin;
  _dipingiPelle(skin, {200, 200}, DatiPelle{{}, photo, {}, {}});
  const auto drawn = std::find_if(skin.commands().begin(), skin.commands().end(), [](const CanvasOp& op) {
    return op.kind == CanvasOp::Kind::drawImageRect;
  });
  ASSERT_NE(drawn, skin.commands().end());
  EXPECT_EQ(drawn->source, QRectF(150, 0, 100, 100));
  EXPECT_EQ(drawn->rect, QRectF(0, 0, 200, 200));
}

// The view painted at `deviceScale` through `cache`, as the widget paints it.
QImage paintedThrough(DisegnoScalato& cache, QSizeF view, double deviceScale, const DatiPelle& shown) {
  QImage image((view * deviceScale).toSize(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainterCanvas canvas(image);
  canvas.scale(deviceScale, deviceScale);
  _dipingiPelle(canvas, view, shown, &cache);
  return image;
}

int largestDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return 256;
  int largest = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
    }
  }
  return largest;
}

// The kept picture of the whole view is a stale one as soon as anything it shows changes.
TEST(SkinViewPainting, TheKeptPictureIsPaintedAgainWhenAnythingItShowsChanges) {
  const DatiPelle first = designOn({300, 200}, {0.5, 0.5, 1, 0}, MisuraCm{12, 8});
  QImage photo(300, 200, QImage::Format_ARGB32_Premultiplied);
  photo.fill(QColor(0x40, 0x90, 0x40));
  const QSizeF shown(400, 300);
  struct Case {
    const char* change;
    QSizeF view;
    double deviceScale;
    std::function<void(DatiPelle&)> edit;
  };
  const Case cases[] = {
      {"moved", shown, 1, [](DatiPelle& d) { d.posizione.dx = 0.3; }},
      {"scaled", shown, 1, [](DatiPelle& d) { d.posizione.scala = 1.6; }},
      {"turned", shown, 1, [](DatiPelle& d) { d.posizione.rotazione = 0.5; }},
      {"another design", shown, 1,
       [](DatiPelle& d) {
         d.disegno = QImage(300, 200, QImage::Format_ARGB32_Premultiplied);
         d.disegno.fill(Qt::blue);
       }},
      {"the same design drawn over", shown, 1,
       [](DatiPelle& d) { QPainter(&d.disegno).fillRect(0, 0, 150, 200, Qt::green); }},
      {"a photo", shown, 1, [&](DatiPelle& d) { d.foto = photo; }},
      {"another size", shown, 1,
       [](DatiPelle& d) {
         d.misura = MisuraCm{15, 10};
       }},
      {"no size", shown, 1, [](DatiPelle& d) { d.misura.reset(); }},
      {"a wider view", {500, 300}, 1, [](DatiPelle&) {}},
      {"a sharper screen", shown, 2, [](DatiPelle&) {}},
  };
  for (const Case& c : cases) {
    DisegnoScalato kept;
    const QImage before = paintedThrough(kept, shown, 1, first);
    DatiPelle next = first;
    c.edit(next);
    DisegnoScalato fresh;
    const QImage want = paintedThrough(fresh, c.view, c.deviceScale, next);
    EXPECT_GT(largestDifference(before, want), 100) << c.change << ": the case changes the picture";
    EXPECT_LE(largestDifference(paintedThrough(kept, c.view, c.deviceScale, next), want), 2) << c.change;
  }
}

class SkinViewWidget : public ::testing::Test {
 protected:
  SkinViewWidget() {
    view.resize(600, 400);
    view.onCambio = [this](const PosizionePelle& where) {
      reported.push_back(where);
      DatiPelle next = view.dati();
      next.posizione = where;
      view.setDati(next);
    };
    view.setDati(designOn({200, 200}, {}));
    view.show();
  }
  PreparaPelle view;
  std::vector<PosizionePelle> reported;
};

TEST_F(SkinViewWidget, AMouseDragMovesTheDesignAndTheHandleResizesIt) {
  QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(300, 180));
  QTest::mouseMove(&view, QPoint(360, 220));
  QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(360, 220));
  ASSERT_FALSE(reported.empty());
  EXPECT_NEAR(reported.back().dx, 0.6, 1e-9);
  EXPECT_NEAR(reported.back().dy, 0.55, 1e-9);
  EXPECT_EQ(reported.back().scala, 1);

  QWidget* handle = view.maniglia();
  ASSERT_TRUE(handle->isVisible());
  const QPointF centre = corniceDisegno(view.size(), QSize(200, 200), view.dati().posizione).center();
  const QPointF corner = centroManiglia(view.size(), QSize(200, 200), view.dati().posizione);
  const QPoint inHandle = (corner - QPointF(handle->pos())).toPoint();
  const QPointF outward = (corner - centre) * 0.5;
  reported.clear();
  QTest::mousePress(handle, Qt::LeftButton, {}, inHandle);
  QTest::mouseMove(handle, inHandle + outward.toPoint());
  QTest::mouseRelease(handle, Qt::LeftButton, {}, inHandle + outward.toPoint());
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NEAR(reported.back().scala, 1.5, 0.02);
  EXPECT_NEAR(reported.back().dx, 0.6, 1e-9);
}

TEST_F(SkinViewWidget, TwoFingersPinchAndTurnWhileAZeroSizedViewIgnoresThem) {
  testing::Fingers fingers(view);
  fingers.down({{250, 200}, {350, 200}});
  fingers.move({{300, 150}, {300, 350}});
  fingers.up();
  ASSERT_FALSE(reported.empty());
  EXPECT_NEAR(reported.back().scala, 2, 1e-9);
  EXPECT_NEAR(reported.back().rotazione, kQuarter, 1e-9);
  EXPECT_NEAR(reported.back().dy, 0.45 + 50.0 / 400, 1e-9);

  reported.clear();
  view.resize(0, 400);
  fingers.pinch({0, 200}, 100, 300);
  view._start({0, 0});
  view._update({30, 30}, 3, 0);
  EXPECT_TRUE(reported.empty());
}

TEST_F(SkinViewWidget, NoDesignHidesTheHandleAndTheCaptureIsTheViewsSize) {
  view.setDati(DatiPelle{});
  EXPECT_FALSE(view.maniglia()->isVisible());
  const std::optional<QImage> shot = view.cattura();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->size(), QSize(600, 400));
  EXPECT_EQ(shot->pixel(10, 200), 0xFF2B2622);
  for (const QPoint corner : {QPoint(1, 1), QPoint(598, 1), QPoint(1, 398), QPoint(598, 398)}) {
    EXPECT_EQ(qAlpha(shot->pixel(corner)), 0) << "the rounded corners are clear";
  }

  // The size labels are in the picture, centred on their anchors.
  view.setDati(designOn({200, 200}, {}, MisuraCm{12, 30}));
  const std::optional<QImage> labelled = view.cattura();
  ASSERT_TRUE(labelled);
  const QRectF grown = corniceDisegno(view.size(), QSize(200, 200), {}).adjusted(-10, -10, 10, 10);
  const QPoint anchor = QPointF(grown.center().x(), grown.bottom() + 18).toPoint();
  int brightest = 0;
  for (int dx = -20; dx <= 20; ++dx) {
    for (int dy = -6; dy <= 6; ++dy)
      brightest = std::max(brightest, qGray(labelled->pixel(anchor + QPoint(dx, dy))));
  }
  EXPECT_GT(brightest, 240);
  EXPECT_LT(qGray(labelled->pixel(anchor + QPoint(0, 30))), 200) << "nothing white below the label";

  view.hide();
  EXPECT_FALSE(view.cattura());
}

}  // namespace
}  // namespace orv::ui
