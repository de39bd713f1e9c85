// The technique panel built from the editor's coach: what it shows and where its actions go.

#include <qcoro/qcorotask.h>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_technique_hud.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_memory_budget.h"
#include "orv_canvas_ui/src/features/design/widgets/design_riga_memoria.h"
#include "orv_canvas_ui/src/features/design/widgets/design_technique_hud.h"
#include "platform/src/async.h"

namespace orv::ui {

DesignTechniqueHud* DesignScreenTechniqueHud::_buildTechniqueHudPanel(QWidget* parent) {
  if (s_._techniqueLegacyHud) return nullptr;
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  const Notice notice = notice_;
  // Every action finds the editor again and does nothing once it has gone.
  const auto bind = [state, alive](auto step) {
    return [state, alive, step](auto... args) {
      if (alive.isAlive()) step(*state, args...);
    };
  };
  TechniqueEval evaluation = _techniqueCurrentEval();
  if (!evaluation.hasSamples && s_._techniqueLastEval) evaluation = *s_._techniqueLastEval;
  const int recorded = s_._techniqueRecorder.strokeCount();
  DesignTechniqueHudParams p;
  p.technique = s_._technique;
  p.onTechnique = bind([](DesignScreenState& s, TattooTechnique technique) {
    s._technique = technique;
    s._overlayRepaintTick.setValue(s._overlayRepaintTick.value() + 1);
  });
  p.evaluation = std::move(evaluation);
  p.recording = s_._techniqueRecording;
  p.recordedStrokes = recorded;
  p.noteController = &s_._techniqueNote;
  p.onToggleRecord = bind([](DesignScreenState& s) { DesignScreenTechniqueHud(s)._techniqueToggleRecord(); });
  if (recorded > 0) {
    p.onSaveLesson = bind([notice](DesignScreenState& s) {
      startUnawaited(u"ZR Design: ", DesignScreenTechniqueHud(s, notice)._saveTechniqueLesson());
    });
  }
  p.onOpenEngineTuning = bind([](DesignScreenState& s) {
    s._techniqueLegacyHud = true;
    s._overlayRepaintTick.setValue(s._overlayRepaintTick.value() + 1);
  });
  p.onClose = bind([](DesignScreenState& s) {
    CanvasStateAccessors(s)._strokeTuningHudEnabled(false);
    s._overlayRepaintTick.setValue(s._overlayRepaintTick.value() + 1);
  });
  p.onSendLessons = bind([notice](DesignScreenState& s) {
    startUnawaited(u"ZR Design: ", DesignScreenTechniqueHud(s, notice)._sendTechniqueLessons(false));
  });
  p.lessonsState = s_._techniqueLessonStatus.value();
  p.memoryLine = new DesignRigaMemoria(
      [state, alive]() -> QString {
        return alive.isAlive() ? DesignScreenMemoryBudget(*state)._memBudgetInParole() : QString();
      },
      s_._timers());
  auto* panel = new DesignTechniqueHud(std::move(p), parent->height(), parent);
  panel->move(8, 8);
  return panel;
}

}  // namespace orv::ui
