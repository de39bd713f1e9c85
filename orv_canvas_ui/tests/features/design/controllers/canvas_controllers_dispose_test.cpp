#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_design_core/src/painter_rules/tratto_vivo_fuori.h"

namespace orv::ui {
namespace {

struct Owned {
  std::string name;
  const ChangeNotifier* notifier;
};

// The observables the dispose step must let go of, so nothing an old screen left behind
// can call into it.
std::vector<Owned> observablesOf(DesignScreenState& s) {
  return {
      {"skin age", &s._anniPelleNotifier},
      {"line-correction preview", &s._lineCorrectionPreview},
      {"live stroke watcher", s._trattoVivoFuori().get()},
      {"lesson note", &s._techniqueNote},
      {"lesson send status", &s._techniqueLessonStatus},
      {"passive sheet tick", &s._passiveSheetRepaintTick},
      {"fine-scale value", &s._scalaFineValore},
      {"perspective guides", &s._guideProspettiva},
      {"hover cursor", &s._hoverCursor},
      {"deformation grid", &s._imageWarpGrigliaNotifier},
      {"selection zone", &s._zonaDellaSelezione},
      {"modelling circle", &s._modellingBrushCircle},
      {"overlay tick", &s._overlayRepaintTick},
      {"sharp ink", &s._sharpInkShown},
      {"layer tick", &s._layerRepaintTick},
      {"photo session", &s._fotoProSession},
      {"photo zone point", &s._photoZonePoint},
      {"retouch session", &s._ritoccoSession},
      {"hand stencil session", &s._stencilManoSession},
      {"pixel preview", s._pixelPreview.get()},
      {"bucket widening", &s._statoSecchiello.allargamentoMostrato},
      {"reference window", &s._statoRiferimento.cambi()},
      {"filters", &s._statoFiltri.cambi()},
      {"history panel", &s._statoCronologia.cambi()},
      {"gradients", &s._statoSfumature.cambi()},
      {"sheet size request", &s._sheetSizeRequest},
  };
}

void disposeAll(DesignScreenState& s) {
  s.CanvasWorkspaceController::_disposeFields();
  s.CanvasToolController::_disposeFields();
  s.CanvasRasterController::_disposeFields();
  s.CanvasChromeController::_disposeFields();
  s.CanvasExportController::_disposeFields();
  s.CanvasPointerController::_disposeFields();
}

TEST(CanvasControllersDispose, EveryObservableIsDisposed) {
  DesignScreenState state({});
  for (const Owned& o : observablesOf(state)) ASSERT_FALSE(o.notifier->isDisposed()) << o.name;
  EXPECT_FALSE(state._editorFocus.isDisposed());
  disposeAll(state);
  for (const Owned& o : observablesOf(state)) EXPECT_TRUE(o.notifier->isDisposed()) << o.name;
  EXPECT_TRUE(state._editorFocus.isDisposed());
}

TEST(CanvasControllersDispose, TheFeaturesTimersNeverFireAfterwards) {
  DesignScreenState state({});
  ManualTimerService timers;
  int fired = 0;
  const auto start = [&] { return timers.oneShot(1000, [&] { ++fired; }); };
  std::vector<TimerHandle*> handles = {
      &state._penRestTimer,    &state._analysisTimer,   &state._strokeTuningHudPoll,
      &state._layerThumbTimer, &state._scalaTimer,      &state._bakeBackoffTimer,
      &state._hudTimer,        &state._historyLogTimer, &state._sharpInkTimer,
  };
  for (TimerHandle* handle : handles) *handle = start();
  state._eraserLiveFlush = std::make_unique<EraserLiveFlush>(timers, [&] { ++fired; });
  state._eraserLiveFlush->schedule();
  state._eraserLiveFlush->schedule();
  ASSERT_EQ(fired, 1);
  fired = 0;
  disposeAll(state);
  timers.advance(2000);
  EXPECT_EQ(fired, 0);
  for (TimerHandle* handle : handles) EXPECT_FALSE(handle->isActive());
}

}  // namespace
}  // namespace orv::ui
