#include "orv_canvas_ui/src/features/design/screen/images/design_screen_ritocco.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QSlider>
#include <QThreadPool>

#include "orv_canvas_ui/src/features/design/foto_pro/foto_pro_panel.h"
#include "orv_canvas_ui/src/features/design/foto_pro/ritocco_operazioni.h"
#include "orv_canvas_ui/src/features/design/foto_pro/ritocco_panel.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/images/ritocco_record.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/screen/images/retouch_editor_test_support.h"
#include "orv_canvas_ui/tests/features/design/screen/stroke_commit_test_support.h"
#include "platform/testing/pool_held.h"
#include "platform/testing/wait_task.h"
#include "platform/testing/wait_until.h"

namespace orv::ui {
namespace {

TEST(RetouchSession, TheHealingBrushStartsStrongAndEveryValueKeepsToItsLimits) {
  RitoccoSession s;
  int told = 0;
  s.addListener([&] { ++told; });
  s.forza = 0.5;
  setStrumento(s, RitoccoStrumento::correttore);
  EXPECT_EQ(s.forza, 1);
  setStrumento(s, RitoccoStrumento::sfoca);
  s.forza = 0.95;
  setStrumento(s, RitoccoStrumento::correttore);
  EXPECT_EQ(s.forza, 0.95) << "a strong brush stays as it is";
  told = 0;
  setRaggio(s, 0.9);
  EXPECT_EQ(s.raggio, 0.25);
  setRaggio(s, 0.25);
  EXPECT_EQ(told, 1) << "the same value tells no one";
  setForza(s, 0);
  EXPECT_EQ(s.forza, 0.02);
  setMorbido(s, 2);
  EXPECT_EQ(s.morbido, 1);
  chiudi(s);
  EXPECT_EQ(told, 3) << "closing a closed session does nothing";
}

struct RetouchPanel {
  RitoccoSession session;
  AliveFlag alive;
  int backs = 0;
  std::unique_ptr<RitoccoPanel> panel;
  RetouchPanel() {
    apri(session, QStringLiteral("photo"));
    panel = std::make_unique<RitoccoPanel>(RitoccoPanelProps{
        .sessione = &session, .vivo = alive.token(), .alChiudi = [] {}, .alSistema = [this] { ++backs; }});
  }
  template <typename W>
  W* find(const char* name) {
    return panel->findChild<W*>(QString::fromLatin1(name));
  }
};

TEST(RetouchPanel, TheBandShowsForLightenAndDarkenAndSmudgeHasNoSoftness) {
  RetouchPanel p;
  EXPECT_TRUE(p.find<QWidget>("ritocco_gamma")->isVisibleTo(p.panel.get()));
  p.find<QPushButton>("ritocco_sfumino")->click();
  EXPECT_EQ(p.session.strumento, RitoccoStrumento::sfumino);
  EXPECT_FALSE(p.find<QWidget>("ritocco_gamma")->isVisibleTo(p.panel.get()));
  EXPECT_FALSE(p.find<FotoSlider>("ritocco_morbido")->slider()->isEnabled());
  EXPECT_EQ(p.find<FotoSlider>("ritocco_dimensione")->testoDelValore(), QStringLiteral("8"))
      << "a diameter in %";
  p.find<QPushButton>("ritocco_scurisci")->click();
  EXPECT_TRUE(p.find<QWidget>("ritocco_gamma")->isVisibleTo(p.panel.get()));
  EXPECT_TRUE(p.find<FotoSlider>("ritocco_morbido")->slider()->isEnabled());
  p.find<QPushButton>("edita_scheda_sistema")->click();
  EXPECT_EQ(p.backs, 1);
  setBusy(p.session, true);
  EXPECT_FALSE(p.find<QPushButton>("edita_scheda_sistema")->isEnabled());
  EXPECT_FALSE(p.find<QPushButton>("ritocco_sfoca")->isEnabled());
  EXPECT_TRUE(p.find<FotoSlider>("ritocco_forza")->slider()->isEnabled()) << "sliders stay usable";
}

// Every worker's job ended and the user-interface thread has taken each result.
void settleWorkers() {
  QThreadPool::globalInstance()->waitForDone();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

QImage retouchGrey(int value) {
  QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(value, value, value));
  return image;
}

using orv::testing::PoolHeld;
using testing::retouchAt;
using testing::RetouchEditor;
using testing::twoHalves;

TEST(RetouchInTheEditor, WithoutAnImageItSaysSoAndOpensNothing) {
  RetouchEditor e;
  orv::testing::waitTask(e.retouch()._ritoccoApri());
  EXPECT_FALSE(e.session().immagineId);
  EXPECT_EQ(e.host.testo(), S::current()->t(QStringLiteral("design.ritocco_serve_immagine")));
  EXPECT_FALSE(e.screen->window()->findChild<QWidget*>(QStringLiteral("ritocco_pannello")));
}

TEST(RetouchInTheEditor, ASecondFingerCancelsAFingerStrokeAndAPenGoesOn) {
  RetouchEditor e;
  e.open();
  ASSERT_EQ(e.session().immagineId, e.photo->id);
  setStrumento(e.session(), RitoccoStrumento::sfumino);
  const QImage untouched = e.preview();
  e.smudge(PointerDeviceKind::touch);
  ASSERT_TRUE(e.previewSettled());
  EXPECT_NE(e.preview().convertToFormat(untouched.format()), untouched) << "the smudge shows while painting";
  e.state._activePointerIds = {1, 2};
  EXPECT_FALSE(e.retouch()._ritoccoMuovi(retouchAt(1, {60, 44}, PointerDeviceKind::touch)));
  EXPECT_EQ(e.preview(), untouched) << "cancelled: the untouched preview is back";
  EXPECT_FALSE(e.retouch()._ritoccoSu(retouchAt(1, {60, 44}, PointerDeviceKind::touch)))
      << "the stroke is gone";

  e.state._activePointerIds = {};
  e.smudge(PointerDeviceKind::stylus, 3);
  e.state._activePointerIds = {3, 4};
  EXPECT_TRUE(e.retouch()._ritoccoMuovi(retouchAt(3, {60, 44}, PointerDeviceKind::stylus)))
      << "the pen goes on";
  ASSERT_TRUE(editorSideRecord<RitoccoRecord>(e.state)->tratto);
  EXPECT_TRUE(editorSideRecord<RitoccoRecord>(e.state)->tratto->pressioni)
      << "a pen's stroke keeps pressures";
}

TEST(RetouchInTheEditor, AStrokeIsAppliedAsOneStepThatUndoTakesBackAndTheCopyFollows) {
  RetouchEditor e;
  e.open();
  setStrumento(e.session(), RitoccoStrumento::sfumino);
  const QImage before = e.pixels();
  e.smudge(PointerDeviceKind::stylus);
  ASSERT_TRUE(e.upAndApplied(1, {56, 44}, PointerDeviceKind::stylus));
  EXPECT_NE(e.pixels(), before) << "the smudge reached the pixels";
  EXPECT_FALSE(e.session().busy);
  const QImage after = e.pixels();
  EXPECT_EQ(e.preview(), after) << "the working copy is the new pixels";

  DesignScreenLayersMgmt(e.state)._undoLast();
  EXPECT_EQ(e.pixels(), before);
  EXPECT_EQ(e.preview(), before) << "retouch still open: its copy reloads";
  DesignScreenLayersMgmt(e.state)._redoLast();
  EXPECT_EQ(e.pixels(), after);
}

TEST(RetouchInTheEditor, ATapWithTheSmudgeRecordsAStepThatChangesNoPixel) {
  RetouchEditor e;
  e.open();
  setStrumento(e.session(), RitoccoStrumento::sfumino);
  const QImage before = e.pixels();
  ASSERT_TRUE(e.retouch()._ritoccoGiu(retouchAt(1, {20, 30}, PointerDeviceKind::stylus)));
  ASSERT_TRUE(e.upAndApplied(1, {20, 30}, PointerDeviceKind::stylus));
  EXPECT_EQ(e.pixels(), before);
  EXPECT_TRUE(e.state._history.canUndo());
}

TEST(RetouchInTheEditor, WorkEndingAfterItsPhotoOrStrokeChangedIsDropped) {
  RetouchEditor e;
  e.open();
  setStrumento(e.session(), RitoccoStrumento::sfumino);
  const QImage untouched = e.preview();

  // A smudge preview still converting when its stroke is cancelled never shows.
  {
    PoolHeld held;
    e.smudge(PointerDeviceKind::touch);
    ASSERT_NE(e.record()->conversione, 0u) << "the conversion runs on a worker";
    e.state._activePointerIds = {1, 2};
    EXPECT_FALSE(e.retouch()._ritoccoMuovi(retouchAt(1, {60, 44}, PointerDeviceKind::touch)));
  }
  ASSERT_TRUE(e.previewSettled());
  EXPECT_EQ(e.preview(), untouched) << "the cancelled stroke's smudge stays away";
  e.state._activePointerIds = {};

  // Bytes read for a working copy that went with retouch's close are not kept.
  e.retouch()._ritoccoChiudi();
  orv::testing::waitTask(e.retouch()._ritoccoApri());
  e.retouch()._ritoccoChiudi();
  settleWorkers();
  EXPECT_FALSE(e.record()->sorgente) << "closed: no bytes";

  // A stroke whose photo went while the worker smudged records nothing.
  e.open();
  const ImageElementPtr gone = e.photo;
  {
    PoolHeld held;
    e.smudge(PointerDeviceKind::stylus);
    ASSERT_TRUE(e.retouch()._ritoccoSu(retouchAt(1, {56, 44}, PointerDeviceKind::stylus)));
    ASSERT_TRUE(e.session().busy);
    e.layer(0)->images.clear();
  }
  ASSERT_TRUE(orv::testing::waitUntil([&] { return !e.session().busy; }));
  EXPECT_FALSE(e.state._history.canUndo());
  EXPECT_EQ(*gone->image, twoHalves().convertToFormat(gone->image->format())) << "nothing was written";

  // And one whose photo changed meanwhile leaves the new pixels.
  e.layer(0)->images.push_back(gone);
  e.retouch()._ritoccoChiudi();
  e.open();
  const QImage replaced = retouchGrey(7);
  {
    PoolHeld held;
    e.smudge(PointerDeviceKind::stylus);
    ASSERT_TRUE(e.retouch()._ritoccoSu(retouchAt(1, {56, 44}, PointerDeviceKind::stylus)));
    ASSERT_TRUE(e.session().busy);
    gone->image = replaced;
  }
  ASSERT_TRUE(orv::testing::waitUntil([&] { return !e.session().busy; }));
  EXPECT_EQ(gone->image->cacheKey(), replaced.cacheKey());
  EXPECT_FALSE(e.state._history.canUndo());
}

TEST(RetouchInTheEditor, WorkEndingAfterTheEditorClosedTouchesNothing) {
  auto e = std::make_unique<RetouchEditor>();
  e->open();
  setStrumento(e->session(), RitoccoStrumento::sfumino);
  e->smudge(PointerDeviceKind::stylus);
  ASSERT_TRUE(e->retouch()._ritoccoSu(retouchAt(1, {56, 44}, PointerDeviceKind::stylus)));
  e->retouch()._ritoccoCarica(twoHalves());
  e.reset();
  settleWorkers();
  SUCCEED() << "the smudge, the conversion and the byte read ended with the editor gone";
}

}  // namespace
}  // namespace orv::ui
