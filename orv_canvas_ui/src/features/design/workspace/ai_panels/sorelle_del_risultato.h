#pragma once

// The further images of a job that answered several: each becomes a finished job of its
// own, so every image is a result tile of its own.

#include <vector>

#include "orv_canvas_ui/src/services/ai_job_state.h"

namespace orv::ui {

// For a succeeded job with at least two image URLs, one succeeded job per other non-empty
// URL, its id the job's id + "#" + n with n from 2; empty for any other job.
std::vector<AiJobState> sorelleDelRisultato(const AiJobState& job);

}  // namespace orv::ui
