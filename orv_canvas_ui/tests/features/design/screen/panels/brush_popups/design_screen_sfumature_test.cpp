#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_sfumature.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>

#include "orv_canvas_ui/src/features/design/screen/canvas_pointer_core_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_preferences.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings.h"
#include "orv_canvas_ui/src/features/design/widgets/colour_cards/barra_sfumature.h"
#include "orv_canvas_ui/src/features/design/widgets/colour_cards/pannello_grigi.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/screen/pointer_canvas_test_support.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "orv_canvas_ui/tests/features/design/workspace/studio_fixture.h"
#include "orv_design_core/src/canvas_metrics.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

// The canvas fixture, whose view shows sheet points where they are, with a sheet size, the
// tool open and a window for its dialogs and notices.
struct GradientCanvas : testing::Canvas {
  PortaAvvisi host;
  QWidget* screen = new QWidget;
  GradientCanvas() {
    state._activeCanvasSize = QSizeF(400, 300);
    host.setChild(screen);
    host.resize(800, 600);
    host.show();
    state._screenWidget = screen;
    tool()._apriSfumature();
  }
  DesignScreenSfumature tool() { return DesignScreenSfumature(state); }
  StatoSfumature& stato() { return state._statoSfumature; }
  void ends(QPointF a, QPointF b) {
    stato().inizio = a;
    stato().fine = b;
  }
  QWidget* discSheet() const { return host.findChild<QWidget*>(QStringLiteral("color_disc_sheet")); }
  void closeDialogs() {
    if (auto* cancel = host.findChild<QPushButton*>(QStringLiteral("color_disc_cancel")))
      QTest::mouseClick(cancel, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  QString notice(const char* key) const { return S::current()->t(QLatin1String(key)); }
  // Events until the condition holds, for at most 30 s.
  static bool settle(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 30000) {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return done();
  }
};

TEST(GreyGradient, ADragLaysTheGradientAndNoStroke) {
  GradientCanvas c;
  const int before = c.stato().valore();
  c.drag(1, {100, 100}, {300, 200}, PointerDeviceKind::stylus);
  EXPECT_EQ(c.stato().inizio, QPointF(100, 100));
  EXPECT_EQ(c.stato().fine, QPointF(300, 200));
  EXPECT_TRUE(c.stato().pronta());
  EXPECT_GT(c.stato().valore(), before);
  EXPECT_EQ(c.committed(), 0u);
  EXPECT_FALSE(c.stato().puntatore);
}

TEST(GreyGradient, APressAsNearBothEndsGrabsTheEnd) {
  GradientCanvas c;
  c.ends({100, 100}, {156, 100});
  c.down(1, {128, 100});
  EXPECT_EQ(c.stato().capoTenuto, 1);
  c.move(1, {128, 140});
  EXPECT_EQ(c.stato().fine, QPointF(128, 140));
  EXPECT_EQ(c.stato().inizio, QPointF(100, 100));
  c.up(1, {128, 140});
  // Nearer the start it is the start; beyond 28 from both, a new gradient.
  c.down(2, {110, 101});
  EXPECT_EQ(c.stato().capoTenuto, 0);
  c.up(2, {110, 101});
  c.down(3, {300, 250});
  EXPECT_EQ(c.stato().capoTenuto, std::nullopt);
  EXPECT_EQ(c.stato().inizio, QPointF(300, 250));
  EXPECT_FALSE(c.stato().pronta());
}

TEST(GreyGradient, ATapOnAnEndOpensTheDiscElsewhereItClearsAndACancelOpensNothing) {
  GradientCanvas c;
  c.ends({100, 100}, {300, 100});
  // A cancel after a tap on an end opens nothing and keeps the gradient.
  c.down(1, {300, 104});
  CanvasPointerCoreHelpers(c.state)._onPointerCancel(c.event(1, {300, 104}, PointerDeviceKind::touch));
  EXPECT_FALSE(c.discSheet());
  EXPECT_TRUE(c.stato().pronta());
  // Moving 6 pixels or less is still a tap.
  c.down(2, {300, 100});
  c.move(2, {306, 100});
  c.up(2, {306, 100});
  EXPECT_TRUE(c.discSheet());
  EXPECT_EQ(c.stato().fine, QPointF(300, 100));
  const quint32 colour = c.stato().coloreFine;
  c.closeDialogs();
  ASSERT_TRUE(c.settle([&] { return !c.discSheet(); }));
  EXPECT_EQ(c.stato().coloreFine, colour) << "a cancelled dialog changes nothing";
  // A tap away from the ends clears the gradient.
  c.down(3, {200, 250});
  c.up(3, {200, 250});
  EXPECT_FALSE(c.stato().inizio);
  EXPECT_FALSE(c.stato().fine);
  EXPECT_FALSE(c.discSheet());
}

TEST(GreyGradient, ASecondFingerGoesToNavigationAndThePointsStay) {
  GradientCanvas c;
  c.ends({100, 100}, {300, 100});
  c.down(1, {100, 100});
  ASSERT_EQ(c.stato().puntatore, 1);
  c.down(2, {200, 200});
  EXPECT_FALSE(c.stato().puntatore);
  c.move(1, {150, 180});
  c.up(1, {150, 180});
  EXPECT_EQ(c.stato().inizio, QPointF(100, 100));
  EXPECT_EQ(c.stato().fine, QPointF(300, 100));
}

TEST(GreyGradient, DoneWaitsForTwoEndsMoreThanOnePixelApartAndTheSelectionPillForASelection) {
  GradientCanvas c;
  QWidget parent;
  const auto pill = [&](const char* key) {
    QWidget* bar = c.tool()._barraSfumature(&parent);
    auto* p = bar->findChild<PillolaSfumature*>(QString::fromLatin1(key));
    return std::make_pair(p->enabledPill(), p->selected());
  };
  c.ends({100, 100}, {101, 100});
  EXPECT_FALSE(pill("sfumatura_fatto").first);
  EXPECT_TRUE(pill("sfumatura_fatto").second) << "drawn in the accent style all the same";
  c.ends({100, 100}, {101.5, 100});
  EXPECT_TRUE(pill("sfumatura_fatto").first);
  ASSERT_TRUE(c.stato().ritagliaAllaZona);
  EXPECT_EQ(pill("sfumatura_dentro_selezione"), std::make_pair(false, false));
  EXPECT_FALSE(c.tool()._zonaPerSfumatura());
  c.stato().chiudi();
  EXPECT_FALSE(c.tool()._barraSfumature(&parent));
  EXPECT_FALSE(c.tool()._pannelloGrigi(&parent));
}

TEST(GreyGradient, EachBakeIsOneSheetSizedImageAtTheOriginAndOneUndoStep) {
  GradientCanvas c;
  c.layer->strokes.clear();
  c.stato().coloreFine = 0xFFFFFFFF;
  const QSize px = computeExportSizeForDocMm(DesignScreenPreferences(c.state)._exportMaxSidePixels(),
                                             c.state._docHeightMm, c.state._docWidthMm);
  for (int bake = 1; bake <= 2; ++bake) {
    c.ends({20, 20}, {380, 280});
    c.tool()._fissaSfumatura();
    ASSERT_EQ(c.layer->images.size(), std::size_t(bake));
    const ImageElement& image = *c.layer->images.back();
    EXPECT_EQ(image.position, QPointF(0, 0));
    EXPECT_EQ(image.size, QSizeF(400, 300));
    ASSERT_TRUE(image.image);
    EXPECT_EQ(image.image->size(), px);
    // No selection: nothing is clipped, so both opaque ends cover every corner.
    for (const QPoint corner : {QPoint(0, 0), QPoint(px.width() - 1, px.height() - 1)})
      EXPECT_EQ(qAlpha(image.image->pixel(corner)), 255);
    EXPECT_TRUE(c.stato().aperta);
    EXPECT_FALSE(c.stato().pronta());
  }
  // Without a gradient, done does nothing.
  c.tool()._fissaSfumatura();
  EXPECT_EQ(c.layer->images.size(), 2u);
  DesignScreenLayersMgmt history(c.state);
  history._undoLast();
  EXPECT_EQ(c.layer->images.size(), 1u);
  history._undoLast();
  EXPECT_EQ(c.layer->images.size(), 0u);
}

TEST(GreyGradient, TheTwoColourScaleMakesTheEndsOpaque) {
  GradientCanvas c;
  QWidget parent;
  std::vector<quint32> seen;
  c.stato().coloreFine = 0x00000000;
  c.stato().coloreInizio = 0x80FF0000;
  PannelloGrigi panel({.scale = scaleGrigiOfferte(),
                       .coloreInizio = c.stato().coloreInizio,
                       .coloreFine = c.stato().coloreFine,
                       .onScala = [&](std::vector<quint32> colours) { seen = std::move(colours); },
                       .onPillola = {}},
                      &parent);
  QTest::mouseClick(panel.findChild<QWidget*>(QStringLiteral("grigi_dai_due_colori")), Qt::LeftButton);
  EXPECT_EQ(seen, (std::vector<quint32>{0xFFFF0000, 0xFF000000}));
  QTest::mouseClick(panel.findChild<QWidget*>(QStringLiteral("grigi_seppia")), Qt::LeftButton);
  EXPECT_EQ(seen, (std::vector<quint32>{0xFF2B1A0E, 0xFF8A5A32, 0xFFF3E3C8}));
}

TEST(GreyGradient, RecolouringAnEmptyLayerSaysSoAndAFullOneIsOneUndoStep) {
  GradientCanvas c;
  orv::testing::waitTask(c.tool()._grigiSulLivello({0xFF000000, 0xFFFFFFFF}));
  EXPECT_EQ(c.host.testo(), c.notice("design.layer_flatten_empty"));
  EXPECT_TRUE(c.layer->images.empty());

  testing::StrokeEditor e;
  PortaAvvisi host;
  auto* screen = new QWidget;
  host.setChild(screen);
  host.show();
  e.state._screenWidget = screen;
  e.a._docLayers()->clear();
  e.a._docLayers()->addAll(testing::numberedLayers(1));
  e.layer(0)->strokes = {testing::strokeThrough({{50, 50}, {350, 350}})};
  e.layer(0)->strokes[0]->width = 30;
  const QString id = e.layer(0)->id;
  orv::testing::waitTask(DesignScreenSfumature(e.state)._grigiSulLivello({0xFFFF0000, 0xFF0000FF}));
  ASSERT_TRUE(e.layer(0)->strokes.empty());
  ASSERT_EQ(e.layer(0)->images.size(), 1u);
  EXPECT_EQ(e.layer(0)->id, id);
  // The grey stroke took a colour of the red-to-blue scale.
  const QImage& recoloured = *e.layer(0)->images[0]->image;
  const QColor middle = recoloured.pixelColor(recoloured.width() / 2, recoloured.height() / 2);
  EXPECT_GT(middle.alpha(), 0);
  EXPECT_EQ(middle.green(), 0);
  EXPECT_NEAR(middle.red() + middle.blue(), 255, 2);
  DesignScreenLayersMgmt(e.state)._undoLast();
  EXPECT_EQ(e.layer(0)->strokes.size(), 1u);
  EXPECT_TRUE(e.layer(0)->images.empty());
}

// As the artist meets it: the G key opens the tool over the editor, its pills take their
// taps without starting a gradient, a drag lays one, done bakes it and one undo removes it.
TEST(GreyGradient, InTheStudioTheKeyADragAndDoneBakeOneImageThatOneUndoRemoves) {
  Studio studio;
  ASSERT_TRUE(studio.openNewProject());
  DesignScreenState& s = studio.editor()->state();
  const QKeyEvent key(QEvent::KeyPress, Qt::Key_G, {});
  ASSERT_TRUE(DesignScreenSettings(s)._onEditorShortcutKey(key));
  QWidget* window = studio.workspace->window();
  const auto shown = [window](const char* name) -> QWidget* {
    for (QWidget* w : window->findChildren<QWidget*>(QString::fromLatin1(name)))
      if (w->isVisible()) return w;
    return nullptr;
  };
  ASSERT_TRUE(studio.settle([&] { return shown("barra_sfumature") && shown("pannello_grigi"); }));
  QTest::mouseClick(shown("sfumatura_tonda"), Qt::LeftButton);
  EXPECT_TRUE(s._statoSfumature.radiale);
  EXPECT_FALSE(s._statoSfumature.inizio) << "a tap on the bar starts no gradient";
  ASSERT_TRUE(studio.settle([&] { return shown("sfumatura_lineare"); }));
  QTest::mouseClick(shown("sfumatura_lineare"), Qt::LeftButton);
  EXPECT_FALSE(s._statoSfumature.radiale);
  const DesignLayerPtr layer = CanvasStateAccessors(s)._activeLayer();
  ASSERT_TRUE(layer);
  const std::size_t images = layer->images.size();
  studio.drag();
  ASSERT_TRUE(s._statoSfumature.pronta());
  EXPECT_EQ(studio.strokes(), 0u);
  ASSERT_TRUE(studio.settle([&] {
    auto* done = qobject_cast<PillolaSfumature*>(shown("sfumatura_fatto"));
    return done && done->enabledPill();
  }));
  QTest::mouseClick(shown("sfumatura_fatto"), Qt::LeftButton);
  ASSERT_EQ(layer->images.size(), images + 1);
  EXPECT_TRUE(s._statoSfumature.aperta);
  DesignScreenLayersMgmt(s)._undoLast();
  EXPECT_EQ(layer->images.size(), images);
}

}  // namespace
}  // namespace orv::ui
