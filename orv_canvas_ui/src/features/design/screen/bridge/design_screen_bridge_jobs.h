#pragma once

// The editor's background jobs as the workspace shows them: the tiles of each publication
// and the commands that act on them, bound once per owner.

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/ai_job_bridge_item.h"
#include "orv_canvas_ui/src/services/ai_job_state.h"

namespace orv::ui {

struct DesignScreenBridge;

class DesignScreenBridgeJobs {
 public:
  explicit DesignScreenBridgeJobs(DesignScreenState& state) : s_(state) {}

  // Whether an AI job has succeeded; the running and ready tiles of the AI jobs (personal,
  // project, stencil) and the personal ready items; the finished stencils in the order the
  // project keeps them; one record per AI job in job order.
  void _publishJobLists(DesignScreenBridge& bridge);
  // Written only while each field is empty: dismissing an AI job, a personal ready item or
  // a finished stencil; placing a result centred, on a new layer or where it was dropped;
  // and placing a finished AI job's result as a new draft layer.
  void _bindJobCommands(DesignScreenBridge& bridge);

  // The text tool's lettering and font tiles after the image jobs' tiles, and copies of its
  // lists and lettering reference.
  void _publishTextJobLists(DesignScreenBridge& bridge);
  // The tile of an AI job: a result only once it succeeded, with its stored thumbnail.
  AiJobBridgeItem _tileOf(const AiJobState& job) const;
  // Takes the job's result URL, drops the job, its tag, the lettering and font tiles of its id
  // and its stored result; publishes.
  void _dismissAiJobFromWorkspace(const QString& jobId);
  void _dismissPersonalReady(const QString& id);

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
