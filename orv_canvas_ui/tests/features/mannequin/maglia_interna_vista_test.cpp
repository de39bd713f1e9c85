#include "orv_canvas_ui/src/features/mannequin/maglia_interna_vista.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QTest>
#include <QWheelEvent>

#include "orv_canvas_ui/src/features/mannequin/pittore_maglia.h"
#include "orv_canvas_ui/tests/features/mannequin/maglie_di_prova.h"
#include "orv_design_core/src/corpo/glb_maglia.h"
#include "orv_design_core/tests/corpo/corpi_di_prova.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

using orv::testing::waitTask;

constexpr std::uint32_t kSfondo = 0xFF0B1220;
constexpr std::uint32_t kAccento = 0xFF2563EB;

struct VistaTest : ::testing::Test {
  ManualTimerService timers;
  MagliaInterna modello{timers};
  void TearDown() override { modello.dispose(); }
};

TEST_F(VistaTest, FirstFrameIsBackgroundOnlyThenTheBody) {
  ASSERT_TRUE(waitTask(modello.caricaByte(glbDiProva(bracioDavantiAlTorso()), "memoria:/v.glb")));
  modello.impostaCamera({0, 0, 1});
  MagliaInternaVista vista(modello, kAccento, kSfondo, true);
  vista.resize(200, 200);
  const QImage primo = vista.fotogramma();
  EXPECT_EQ(primo.pixel(100, 100), kSfondo);
  vista.show();
  QTest::qWait(50);
  EXPECT_EQ(modello.riquadro(), QSizeF(200, 200));
  const QImage secondo = vista.fotogramma();
  EXPECT_NE(secondo.pixel(100, 100), kSfondo);
  EXPECT_EQ(secondo.pixel(2, 2), kSfondo);
}

TEST_F(VistaTest, AMeshWithoutUvsIsAWireframeInTheAccent) {
  ASSERT_TRUE(
      waitTask(modello.caricaByte(glbDiProva(magliaDiQuadri({{-1, -1, 1, 1, 0}}, false)), "memoria:/f.glb")));
  modello.impostaCamera({0, 0, 1});
  modello.misuraRiquadro(QSizeF(200, 200));
  MagliaInternaVista vista(modello, kAccento, kSfondo, true);
  vista.resize(200, 200);
  const QImage f = vista.fotogramma();
  // The quad's diagonal runs through the centre, a half-transparent accent line over the
  // ground; the inside of its triangles stays background.
  QColor linea;
  for (int x = 97; x <= 103; ++x)
    if (f.pixel(x, 100) != kSfondo) linea = f.pixelColor(x, 100);
  ASSERT_TRUE(linea.isValid());
  EXPECT_GT(linea.blue(), QColor(kSfondo).blue());
  EXPECT_LT(linea.blue(), QColor(kAccento).blue());
  EXPECT_EQ(f.pixel(60, 130), kSfondo);
}

TEST_F(VistaTest, DraggingRightTurnsYawDownAndADesignIsMovedWithinItsMargin) {
  ASSERT_TRUE(waitTask(modello.caricaByte(glbDiProva(bracioDavantiAlTorso()), "memoria:/d.glb")));
  MagliaInternaVista vista(modello, kAccento, kSfondo, true);
  vista.resize(200, 200);
  modello.misuraRiquadro(QSizeF(200, 200));
  const double yaw = modello.camera().yaw;
  QTest::mousePress(&vista, Qt::LeftButton, {}, QPoint(50, 100));
  QTest::mouseMove(&vista, QPoint(150, 100));
  QTest::mouseRelease(&vista, Qt::LeftButton, {}, QPoint(150, 100));
  EXPECT_NEAR(modello.camera().yaw, yaw - 100 * 3.14 / 200, 1e-9);

  QImage d(10, 10, QImage::Format_ARGB32);
  d.fill(0xFF000000);
  QByteArray png;
  QBuffer b(&png);
  b.open(QIODevice::WriteOnly);
  d.save(&b, "PNG");
  ASSERT_TRUE(modello.iniziaPosa(png));
  // The frame is 90 px wide centred on (100, 100): its edge at 145, grabbed up to 169.
  const double yaw2 = modello.camera().yaw;
  QTest::mousePress(&vista, Qt::LeftButton, {}, QPoint(165, 100));
  QTest::mouseMove(&vista, QPoint(1000, 100));
  QTest::mouseRelease(&vista, Qt::LeftButton, {}, QPoint(1000, 100));
  EXPECT_DOUBLE_EQ(modello.posa().cx, 1.5);
  EXPECT_EQ(modello.camera().yaw, yaw2);
  QTest::mousePress(&vista, Qt::LeftButton, {}, QPoint(175, 30));
  QTest::mouseMove(&vista, QPoint(185, 30));
  EXPECT_NE(modello.camera().yaw, yaw2);
}

TEST_F(VistaTest, ASecondFingerMovesNothingThenAPinchZoomsNoFurtherThanFourTimes) {
  ASSERT_TRUE(waitTask(modello.caricaByte(glbDiProva(bracioDavantiAlTorso()), "memoria:/z.glb")));
  modello.impostaCamera({0, 0, 1});
  MagliaInternaVista vista(modello, kAccento, kSfondo, true);
  vista.resize(200, 200);
  vista.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&vista));
  modello.misuraRiquadro(QSizeF(200, 200));
  static QPointingDevice* dito = QTest::createTouchDevice();
  QTest::touchEvent(&vista, dito).press(0, QPoint(60, 100));
  QTest::touchEvent(&vista, dito).move(0, QPoint(80, 100));
  const CameraMaglia girata = modello.camera();
  EXPECT_LT(girata.yaw, 0);
  // The second finger lands while the first moves on: neither camera nor design moves.
  QTest::touchEvent(&vista, dito).move(0, QPoint(90, 100)).press(1, QPoint(130, 100));
  EXPECT_EQ(modello.camera(), girata);
  // Spreading the fingers from 40 to 400 px apart about a still centre: zoom 10, kept at 4.
  QTest::touchEvent(&vista, dito).move(0, QPoint(0, 100)).move(1, QPoint(220, 100));
  QTest::touchEvent(&vista, dito).move(0, QPoint(-90, 100)).move(1, QPoint(310, 100));
  EXPECT_DOUBLE_EQ(modello.camera().zoom, 4.0);
  EXPECT_EQ(modello.camera().yaw, girata.yaw);
  QTest::touchEvent(&vista, dito).release(0, QPoint(-90, 100)).release(1, QPoint(310, 100));

  // The wheel zooms on the desktop, within the same bounds.
  modello.impostaCamera({0, 0, 1});
  for (int i = 0; i < 30; ++i) {
    QWheelEvent rotella(QPointF(100, 100), vista.mapToGlobal(QPointF(100, 100)), {}, {0, 120}, Qt::NoButton,
                        {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&vista, &rotella);
  }
  EXPECT_DOUBLE_EQ(modello.camera().zoom, 4.0);
}

TEST_F(VistaTest, BodyPictureCropsToTheBody) {
  ASSERT_TRUE(waitTask(modello.caricaByte(glbDiProva(bracioDavantiAlTorso()), "memoria:/p.glb")));
  const auto foto = fotoDelCorpo(modello, {0, 0, 1});
  ASSERT_TRUE(foto);
  // 2 × 2 in a 1600 view: 1440 px across, plus 2 px on each side.
  EXPECT_EQ(foto->foto.size(), QSize(1444, 1444));
  EXPECT_DOUBLE_EQ(foto->pxPerUnita, 1600 * 0.9 / 2);
  modello.impostaCamera({0, 0, 4});
  const auto grande = fotoDelCorpo(modello, {0, 0, 4});
  ASSERT_TRUE(grande);
  EXPECT_EQ(grande->foto.size(), QSize(1600, 1600));
}

TEST_F(VistaTest, ThePictureRectangleIsWhereThePictureLiesInItsFrame) {
  EXPECT_FALSE(riquadroDellaFoto(modello, {0, 0, 1}));  // nothing loaded
  ASSERT_TRUE(waitTask(modello.caricaByte(glbDiProva(bracioDavantiAlTorso()), "memoria:/p.glb")));
  // 2 × 2 units at 720 px a unit, centred in the frame: 80..1520, grown by 2.
  EXPECT_EQ(riquadroDellaFoto(modello, {0, 0, 1}), QRectF(78, 78, 1444, 1444));
  const auto r = riquadroDellaFoto(modello, {0, 0, 0.5});
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, QRectF(438, 438, 724, 724));
  EXPECT_EQ(modello.camera(), (CameraMaglia{0, 0, 0.5}));
  EXPECT_EQ(modello.riquadro(), QSizeF(1600, 1600));
  EXPECT_EQ(fotoDelCorpo(modello, {0, 0, 0.5})->foto.size(), r->size().toSize());
  EXPECT_EQ(riquadroDellaFoto(modello, {0, 0, 4}), QRectF(0, 0, 1600, 1600));
}

}  // namespace
}  // namespace orv::ui
