#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_scala_fine.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <numbers>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/selection/rilevatore_piano_campioni.h"
#include "orv_canvas_ui/src/features/design/widgets/scala_graduata.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"
#include "orv_canvas_ui/tests/features/design/screen/pointer_canvas_test_support.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "platform/src/base/timer_service.h"

namespace orv::ui {
namespace {

constexpr double kPiScala = std::numbers::pi;

TEST(RulerDetector, SlowTurnsAndMovesAreToldApartAndFarSamplesAreIgnored) {
  struct Case {
    const char* name;
    QPointF stepMm;
    double stepDegrees;
    std::int64_t stepMs;
    std::optional<TipoScala> kind;
  } cases[] = {
      {"slow turn with drift", {0.1, 0.05}, 0.5, 50, TipoScala::giro},
      {"slow vertical move", {0.05, 0.2}, 0, 50, TipoScala::spostaY},
      {"slow horizontal move", {0.2, 0.05}, 0, 50, TipoScala::spostaX},
      {"fast turn", {0, 0}, 5, 50, std::nullopt},
      {"samples too far apart", {0.2, 0}, 0.5, 600, std::nullopt},
  };
  for (const Case& k : cases) {
    RilevatorePiano d;
    for (int i = 0; i <= 8; ++i)
      campione(d, 1000 + i * k.stepMs, QPointF(10, 10) + k.stepMm * i, 20 + k.stepDegrees * i);
    EXPECT_EQ(d.tipo, k.kind) << k.name;
  }
  RilevatorePiano fast;
  for (int i = 0; i <= 4; ++i) campione(fast, i * 20, QPointF(0, 0), i * 10.0);
  EXPECT_FALSE(fast.tipo);
  EXPECT_EQ(tipoDaiTotali(fast), TipoScala::giro) << "the totals decide a fast turn";
  RilevatorePiano across;
  campione(across, 0, {0, 0}, 179);
  campione(across, 100, {0, 0}, -179);
  EXPECT_DOUBLE_EQ(across.totaleAngolo, 2) << "across the half turn";
  azzera(across);
  EXPECT_FALSE(tipoDaiTotali(across));
  EXPECT_EQ(across.ultimoAngolo, -179);
}

TEST(RulerDetector, TypedTextIsAFiniteNumberWithACommaOrAPoint) {
  EXPECT_EQ(numeroDellaScala(QStringLiteral(" -170,5 ")), -170.5);
  EXPECT_EQ(numeroDellaScala(QStringLiteral("12.25")), 12.25);
  for (const char* bad : {"", "abc", "nan", "inf", "-inf", "1e999"})
    EXPECT_FALSE(numeroDellaScala(QString::fromLatin1(bad))) << bad;
  EXPECT_DOUBLE_EQ(gradiDellaScala(190), -170);
  EXPECT_DOUBLE_EQ(gradiDellaScala(180), -180);
  EXPECT_DOUBLE_EQ(gradiDellaScala(-540), -180);
}

// A 210 mm document on an 840 px canvas (40 px/cm) holding a 400 x 200 image at (100, 100)
// on its layer, in the select tool.
struct RulerFixture : ::testing::Test {
  AppContainer app;
  ManualTimerService timers{1'700'000'000'000'000};
  std::unique_ptr<DesignScreenState> s;
  ImageElementPtr image = std::make_shared<ImageElement>();

  RulerFixture() {
    DesignScreenServices services = designScreenServicesOf(app.container);
    services.timers = &timers;
    s = testing::editorOnA4Canvas(services);
    image->position = QPointF(100, 100);
    image->size = QSizeF(400, 200);
    image->image = QImage(4, 2, QImage::Format_ARGB32_Premultiplied);
    layer()->images.push_back(image);
    a()._tool(DrawTool::select);
  }
  CanvasStateAccessors a() { return CanvasStateAccessors(*s); }
  DesignLayerPtr layer() { return (*a()._docLayers())[0]; }
  DesignScreenScalaFine ruler() { return DesignScreenScalaFine(*s); }
  std::size_t steps() { return s->_history.undoEntriesForAudit().size(); }
  void show(TipoScala tipo, double value) { s->_scalaFineValore.setValue(ValoreScala{tipo, value}); }
};

TEST_F(RulerFixture, ThePoseIsTheCentreInMillimetresAndTheAngleInHalfOpenDegrees) {
  EXPECT_FALSE(ruler()._scalaPosa()) << "nothing selected";
  a()._selectedImageId(image->id);
  image->rotation = 190 * kPiScala / 180;
  const std::optional<PosaScala> pose = ruler()._scalaPosa();
  ASSERT_TRUE(pose);
  EXPECT_EQ(pose->centroMm, QPointF(75, 50));
  EXPECT_NEAR(pose->gradi, -170, 1e-9);
  EXPECT_NEAR(DesignScreenScalaFine::_scalaValoreDa(TipoScala::spostaY, *pose), 50, 1e-9);
}

TEST_F(RulerFixture, ATypedAngleTurnsTheImageAsOneStepAndTheRulerGoes) {
  a()._selectedImageId(image->id);
  show(TipoScala::giro, 0);
  ruler()._scalaApplicaTesto(QStringLiteral("-170,5"));
  EXPECT_NEAR(image->rotation, -170.5 * kPiScala / 180, 1e-12);
  EXPECT_EQ(steps(), 1u);
  EXPECT_FALSE(s->_scalaFineValore.value());
  EXPECT_FALSE(s->_scalaGestoAttivo);

  show(TipoScala::giro, 0);
  ruler()._scalaInizia();
  ruler()._scalaMuovi(190);
  EXPECT_EQ(s->_scalaFineValore.value()->valore, -170);
  EXPECT_NEAR(image->rotation, -170 * kPiScala / 180, 1e-12);
  ruler()._scalaChiudiGesto();
  EXPECT_EQ(steps(), 2u);
}

TEST_F(RulerFixture, TheNumberOpensAFocusedFieldWhoseValueIsApplied) {
  QWidget window;
  window.resize(600, 400);
  window.show();
  s->_screenWidget = &window;
  a()._selectedImageId(image->id);
  show(TipoScala::giro, 12.5);
  [[maybe_unused]] QCoro::Task<void> typing = ruler()._scalaScrivi();
  auto* field = window.findChild<QLineEdit*>(QStringLiteral("scala_campo"));
  ASSERT_TRUE(field);
  EXPECT_EQ(field->text(), QStringLiteral("12,5"));
  EXPECT_EQ(window.focusWidget(), field) << "typing goes into the field at once";
  QTest::keyClicks(window.focusWidget(), QStringLiteral("-170,5"));
  QTest::keyClick(window.focusWidget(), Qt::Key_Return);
  for (int i = 0; i < 100 && steps() == 0; ++i) QCoreApplication::processEvents();
  EXPECT_NEAR(image->rotation, -170.5 * kPiScala / 180, 1e-12);
  EXPECT_EQ(steps(), 1u);
  s->_screenWidget = nullptr;
}

TEST_F(RulerFixture, TextThatIsNoFiniteNumberOrAGestureUnderWayLeavesTheObjectAsItWas) {
  a()._selectedImageId(image->id);
  for (const char* text : {"nan", "inf", "x", ""}) {
    show(TipoScala::spostaX, 75);
    ruler()._scalaApplicaTesto(QString::fromLatin1(text));
    EXPECT_EQ(image->position, QPointF(100, 100)) << text;
  }
  s->_selectPinchActive = true;
  ruler()._scalaApplicaTesto(QStringLiteral("10"));
  s->_selectPinchActive = false;
  s->_objectGestureActive = true;
  ruler()._scalaApplicaTesto(QStringLiteral("10"));
  s->_objectGestureActive = false;
  EXPECT_EQ(image->position, QPointF(100, 100));
  EXPECT_EQ(steps(), 0u);
  s->_scalaFineValore.setValue(std::nullopt);
  ruler()._scalaApplicaTesto(QStringLiteral("10"));
  EXPECT_EQ(image->position, QPointF(100, 100)) << "a ruler gone by then moves nothing";
  EXPECT_FALSE(s->_scalaGestoAttivo);
}

TEST_F(RulerFixture, ATypedMillimetreValueMovesTheImageCentreOrTheLayersInOneStep) {
  a()._selectedImageId(image->id);
  show(TipoScala::spostaY, 50);
  ruler()._scalaApplicaTesto(QStringLiteral("30"));
  EXPECT_EQ(image->position, QPointF(100, 20)) << "the centre 30 mm from the top";
  EXPECT_EQ(steps(), 1u);

  layer()->images.clear();
  a()._selectedImageId(std::nullopt);
  const QPointF before = layer()->strokes[0]->points[0].position();
  a()._selectedLayerBounds(QRectF(0, 0, 10, 10));
  show(TipoScala::spostaX, 0.5);
  ruler()._scalaApplicaTesto(QStringLiteral("10,5"));
  EXPECT_NEAR(layer()->strokes[0]->points[0].position().x() - before.x(), 42 - 5, 1e-6);
  EXPECT_EQ(steps(), 2u);
  EXPECT_FALSE(s->_scalaFineValore.value());
}

TEST_F(RulerFixture, TheRulerDecidesAfterTheFingersLiftAndNeverWhileACornerIsHeld) {
  a()._selectedImageId(image->id);
  s->_activePointerIds = {1, 2};
  s->_fingerPointerIds = {1, 2};
  for (int i = 0; i <= 8; ++i) {
    image->rotation = (20 + 0.5 * i) * kPiScala / 180;
    ruler()._scalaOsserva();
    timers.advance(50'000);
  }
  ASSERT_TRUE(s->_scalaFineValore.value()) << "the totals show it while the fingers turn";
  EXPECT_EQ(s->_scalaFineValore.value()->tipo, TipoScala::giro);
  timers.advance(DesignScreenScalaFine::kDopoGestoMicros);
  EXPECT_TRUE(s->_scalaFineValore.value()) << "fingers still down: it waits";
  s->_activePointerIds.clear();
  timers.advance(DesignScreenScalaFine::kDopoGestoMicros);
  ASSERT_TRUE(s->_scalaFineValore.value());
  EXPECT_NEAR(s->_scalaFineValore.value()->valore, 24, 1e-9);
  // A change with the mouse feeds nothing: 160 ms later the ruler goes.
  image->position += QPointF(30, 0);
  ruler()._scalaOsserva();
  timers.advance(DesignScreenScalaFine::kDopoGestoMicros);
  EXPECT_FALSE(s->_scalaFineValore.value());

  s->_activePointerIds = {1};
  s->_imageHandle = HandleType::bottomRight;
  for (int i = 0; i <= 8; ++i) {
    image->size += QSizeF(1, 1);
    ruler()._scalaOsserva();
    timers.advance(50'000);
  }
  EXPECT_FALSE(s->_scalaFineValore.value()) << "no ruler while resizing";
}

// The pointer routes that move or turn the selection: a 1000 px sheet 250 mm wide (40 px/cm),
// one move every 50 ms.
struct RulerOnTheCanvas : testing::Canvas {
  RulerOnTheCanvas() {
    state._activeCanvasSize = QSizeF(1000, 1000);
    state._docWidthMm = 250;
  }
  ImageElementPtr selectedImage() {
    auto image = std::make_shared<ImageElement>();
    image->position = QPointF(100, 100);
    image->size = QSizeF(200, 100);
    image->image = QImage(4, 2, QImage::Format_ARGB32_Premultiplied);
    layer->images.push_back(image);
    a._tool(DrawTool::select);
    a._selectedImageId(image->id);
    return image;
  }
  void slowMove(int id, QPointF p, PointerDeviceKind kind) {
    timers.advance(42 * testing::kMs);
    move(id, p, kind);
  }
  std::optional<ValoreScala> shown() const { return state._scalaFineValore.value(); }
  void afterTheLift() { timers.advance(DesignScreenScalaFine::kDopoGestoMicros); }
};

// Fingers leave the ruler for a fine adjustment; a mouse or a pen shows it only while the
// drag runs, and it goes once the button is let go.
TEST(RulerOnTheCanvas, ASlowDragOfTheImageShowsItsPositionAndOnlyAFingerLeavesIt) {
  for (const PointerDeviceKind kind :
       {PointerDeviceKind::touch, testing::kMouse, PointerDeviceKind::stylus}) {
    SCOPED_TRACE(static_cast<int>(kind));
    RulerOnTheCanvas c;
    const ImageElementPtr image = c.selectedImage();
    c.down(1, {200, 150}, kind);
    for (int i = 1; i <= 10; ++i) c.slowMove(1, {200.0 + i, 150}, kind);
    if (kind != PointerDeviceKind::stylus) {
      ASSERT_TRUE(c.shown()) << "shown while the object moves";
      EXPECT_EQ(c.shown()->tipo, TipoScala::spostaX);
    }
    c.up(1, {210, 150}, kind);
    c.afterTheLift();
    if (kind != PointerDeviceKind::touch) {
      EXPECT_FALSE(c.shown()) << "gone after the drag";
      EXPECT_FALSE(DesignScreenScalaFine(c.state)._scalaVisibile());
      continue;
    }
    ASSERT_TRUE(c.shown());
    EXPECT_EQ(c.shown()->tipo, TipoScala::spostaX);
    EXPECT_NEAR(c.shown()->valore, (image->position.x() + 100) / 4, 1e-9) << "the centre in mm";
    EXPECT_TRUE(DesignScreenScalaFine(c.state)._scalaVisibile());
  }
}

TEST(RulerOnTheCanvas, ASlowTwoFingerTurnOfTheImageShowsItsAngle) {
  RulerOnTheCanvas c;
  const ImageElementPtr image = c.selectedImage();
  // Away from a right angle, where a pinch's turn would snap.
  image->rotation = 20 * kPiScala / 180;
  const QPointF mid(200, 150);
  c.down(1, mid - QPointF(40, 0));
  c.down(2, mid + QPointF(40, 0));
  for (int i = 1; i <= 10; ++i) {
    const double a = i * kPiScala / 180;
    const QPointF arm(40 * std::cos(a), 40 * std::sin(a));
    c.slowMove(1, mid - arm, PointerDeviceKind::touch);
    c.slowMove(2, mid + arm, PointerDeviceKind::touch);
  }
  ASSERT_GT(image->rotation, 21 * kPiScala / 180) << "the fingers turned the image";
  c.up(1, mid);
  c.up(2, mid);
  c.afterTheLift();
  ASSERT_TRUE(c.shown());
  EXPECT_EQ(c.shown()->tipo, TipoScala::giro);
  EXPECT_NEAR(c.shown()->valore, image->rotation * 180 / kPiScala, 1e-9);
}

TEST(RulerOnTheCanvas, ASlowDragOfTheLayerFrameShowsItsPosition) {
  RulerOnTheCanvas c;
  c.layer->strokes.push_back(testing::strokeThrough({{100, 100}, {300, 200}}, false));
  c.a._tool(DrawTool::select);
  c.a._selectedLayerBounds(QRectF(100, 100, 200, 100));
  c.down(1, {200, 150}, testing::kMouse);
  for (int i = 1; i <= 10; ++i) c.slowMove(1, {200, 150.0 + i}, testing::kMouse);
  ASSERT_TRUE(c.shown());
  EXPECT_EQ(c.shown()->tipo, TipoScala::spostaY);
  c.up(1, {200, 160}, testing::kMouse);
  c.afterTheLift();
  EXPECT_FALSE(c.shown()) << "the mouse let go: the ruler goes";
}

// A ruler on its own and shown, writing down its calls ("start", "end", "tap") and the last
// value it moved to.
struct RulerAlone {
  explicit RulerAlone(ValoreScala valore) : scale(valore, params()) {
    scale.show();
    ticks = scale.findChild<QWidget*>(QStringLiteral("scala_tacche"));
  }
  ScalaGraduataParams params() {
    ScalaGraduataParams params;
    params.onInizio = [this] { calls.push_back("start"); };
    params.onMuovi = [this](double v) { last = v; };
    params.onFine = [this] { calls.push_back("end"); };
    params.onTocco = [this] { calls.push_back("tap"); };
    return params;
  }
  std::vector<std::string> calls;
  double last = 0;
  ScalaGraduata scale;
  QWidget* ticks = nullptr;
};

TEST(Ruler, TheTextAndADragOfEightyPixelsToTheLeftRaiseTheValueByOne) {
  EXPECT_EQ(testoScala({TipoScala::giro, -12.34}), QStringLiteral("-12,3\u00b0"));
  EXPECT_EQ(testoScala({TipoScala::spostaX, 105}), QStringLiteral("\u2192 105,0 mm"));
  EXPECT_EQ(testoScala({TipoScala::spostaY, 3.26}), QStringLiteral("\u2193 3,3 mm"));
  RulerAlone r({TipoScala::giro, 5.0});
  ASSERT_TRUE(r.ticks);
  const QPoint from(200, 26);
  QTest::mousePress(r.ticks, Qt::LeftButton, {}, from);
  for (int dx = 10; dx <= 80; dx += 10) QTest::mouseMove(r.ticks, from - QPoint(dx, 0));
  QTest::mouseRelease(r.ticks, Qt::LeftButton, {}, from - QPoint(80, 0));
  EXPECT_DOUBLE_EQ(r.last, 6.0);
  r.scale.findChild<QToolButton*>(QStringLiteral("scala_numero"))->click();
  EXPECT_EQ(r.calls, (std::vector<std::string>{"start", "end", "tap"}));
}

TEST(Ruler, EightPixelsAreATenthAndACancelledDragStillEnds) {
  struct Caso {
    int dx;
    double atteso;
  };
  for (const Caso& c : {Caso{16, 4.8}, Caso{-4, 5.05}}) {
    RulerAlone r({TipoScala::spostaX, 5.0});
    ASSERT_TRUE(r.ticks);
    const QPoint from(200, 26);
    QTest::mousePress(r.ticks, Qt::LeftButton, {}, from);
    // One update carries the whole drag.
    QTest::mouseMove(r.ticks, from + QPoint(c.dx, 0));
    EXPECT_NEAR(r.last, c.atteso, 1e-12) << c.dx;
    // The drag is cancelled: the ruler goes away under the pointer, with no release.
    r.scale.hide();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"start", "end"})) << c.dx;
  }
}

}  // namespace
}  // namespace orv::ui
