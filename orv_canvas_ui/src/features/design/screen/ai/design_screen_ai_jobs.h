#pragma once

// The editor's list of AI jobs as the AI bar shows it: storing each reported state, taking a
// job off the list, and the kind word of a job or of a personal ready item.

#include <QString>
#include <vector>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/services/ai_job_state.h"

namespace orv::ui {

class DesignScreenAiJobs {
 public:
  explicit DesignScreenAiJobs(DesignScreenState& state) : s_(state) {}

  // "stencil" for a stencil job; by the tag: "personal…" gives "variante", "stencil" or
  // "reference" by its ending, "componi…" and "modifica…" themselves, anything else "genera".
  static QString aiBarKindOf(AiJobKind kind, const QString& tag);
  QString _aiBarKindOf(const AiJobState& job) const;
  // "variante" for a "var_" id, "stencil" for a "stencil_" id, else "reference".
  static QString _personalReadyKindOf(const QString& id);
  // The job's tag, empty when it has none.
  QString _tagOf(const QString& jobId) const;
  static bool isPersonalTag(const QString& tag) { return tag.startsWith(QStringLiteral("personal")); }

  // Appends the state, or replaces the listed one of its id unless it would go back on it;
  // then publishes.
  void _upsertAiJob(const AiJobState& job);
  void _dismissAiJob(const QString& jobId);

  // The results the editor shows, as a save keeps them: the image of every finished project
  // job, then every personal ready item.
  std::vector<QString> _shownResultUrls() const;
  // Remembered after every change of the jobs or the personal items, for a save that runs
  // once the editor is gone.
  void _rememberShownResults();

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
