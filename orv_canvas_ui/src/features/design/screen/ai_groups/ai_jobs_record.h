#pragma once

// The editor's AI jobs and what it knows of their results, kept beside its state: the job
// list the AI bar shows, the personal ready items, the local thumbnails, the compose
// requests and the origin of every result image.

#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "orv_canvas_ui/src/features/design/ai/ai_compose_invio.h"
#include "orv_canvas_ui/src/features/design/ai/ai_origine_risultato.h"
#include "orv_canvas_ui/src/features/design/ai/personal_ready_item.h"
#include "orv_canvas_ui/src/features/design/bundle/session_records_policy.h"
#include "orv_canvas_ui/src/services/ai_job_state.h"

namespace orv::ui {

class AiMeshJobController;
class DesignScreenState;

struct AiJobsRecord {
  // In job order, at most one per id; a job's further images are jobs of their own.
  std::vector<AiJobState> _aiJobs;
  // Finished personal results, newest first.
  std::vector<PersonalReadyItem> _personalReadyItems;
  // "file://" thumbnails of AI results by result URL.
  std::map<QString, QString> _aiPreviews;
  std::map<QString, AiComposeInvio> _aiComposeSubmissions;
  // Where each AI result image came from, by image URL.
  InsertionOrderedMap<AiOrigineRisultato> _aiOrigins;
  // The mesh job controller that carries this editor's handle hooks.
  std::weak_ptr<AiMeshJobController> _meshController;

  // The editor's record, made on first use; empty once the editor is gone.
  static std::shared_ptr<AiJobsRecord> of(const DesignScreenState& state);
};

}  // namespace orv::ui
