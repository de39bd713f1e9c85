#pragma once

// The technique coach on the editor: live samples of a needle stroke into the recorder,
// the evaluation against the chosen technique, the verdict at stroke end (grade, buzz)
// and the demonstration's recording switch; saving a demonstration as a lesson file and
// sending the saved lessons.

#include <qcoro/qcorotask.h>

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/technique/technique_lesson_outbox.h"
#include "orv_design_core/src/brushes/tattoo_machine_settings.h"
#include "orv_design_core/src/model/machine_stroke_analysis.h"
#include "platform/src/json/json_fwd.h"

class QWidget;

namespace orv::ui {

class DesignTechniqueHud;

class DesignScreenTechniqueHud {
 public:
  // Where the notice pills go (the text, and whether it reports an error); tests and
  // headless use see none.
  using Notice = std::function<void(const QString& text, bool error)>;

  explicit DesignScreenTechniqueHud(DesignScreenState& state, Notice notice = {})
      : s_(state), notice_(std::move(notice)) {}

  // The machine settings in use: the simulated machine with machine ink, else the pen's.
  const TattooMachineSettings& _techniqueSettings() const;
  // The needle rate: the settings' cycles per second times the live tuning's hz scale.
  double _techniqueHzNow() const;
  // One live sample from the HUD's live input; repaints at most one every 90 ms.
  void _techniqueSample();
  // After a needle stroke is committed, with its analysis when one was made.
  void _techniqueOnStrokeEnd(const std::optional<MachineStrokeAnalysis>& analysis);
  TechniqueEval _techniqueCurrentEval() const;
  void _techniqueToggleRecord();

  // The outbox of the documents folder's "zr_technique_lessons", posting through the
  // back-end client.
  std::shared_ptr<TechniqueLessonOutbox> _techniqueOutbox() const;
  Json _techniqueLessonContext() const;
  // Saves the recorded strokes as a lesson and sends what is pending. The strokes are
  // forgotten only once the file is written.
  QCoro::Task<void> _saveTechniqueLesson();
  QCoro::Task<std::optional<TechniqueLessonSendResult>> _sendTechniqueLessons(bool quiet = false);
  void _techAggiornaStatoLezioni(const TechniqueLessonOutbox& outbox, const std::optional<QString>& error);
  // The technique panel in `parent`, 8 px from its top left; none while the older tuning
  // panel is asked for, which the studio does not have.
  DesignTechniqueHud* _buildTechniqueHudPanel(QWidget* parent);

 private:
  void rebuild();
  void notice(const QString& text, bool error = false) const {
    if (notice_) notice_(text, error);
  }
  DesignScreenState& s_;
  Notice notice_;
};

}  // namespace orv::ui
