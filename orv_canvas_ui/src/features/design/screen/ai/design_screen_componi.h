#pragma once

// Where the AI result images of the open project came from, by image URL: recorded when a
// job succeeds and rebuilt from the saved results when the project loads.

#include <QString>
#include <optional>

#include "orv_canvas_ui/src/features/design/ai/ai_origine_risultato.h"
#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/records/ai_result_record.h"
#include "orv_canvas_ui/src/services/ai_job_state.h"
#include "orv_design_core/src/image_element.h"

namespace orv::ui {

enum class ImageGenTier;

class DesignScreenComponi {
 public:
  explicit DesignScreenComponi(DesignScreenState& state) : s_(state) {}

  // Under the job's image URL: its id and session, the prompt and tier of its compose
  // request (the job's tier without one) and its references. Nothing without an image URL.
  void _registraOrigineAi(const AiJobState& job);
  // The origin of a restored result under `key`; nothing when the record names no job.
  void _registraOrigineAiDaRecord(const QString& key, const AiResultRecord& record);
  std::optional<AiOrigineRisultato> _origineAi(const std::optional<QString>& url) const;
  // The job and session of the image's URL onto the image, when the URL is an AI result.
  void _applyAiOriginTo(ImageElement& image) const;

 private:
  DesignScreenState& s_;
};

// "draft" and "finalDrawing" (also the older "final") as the tier; none for anything else.
std::optional<ImageGenTier> imageGenTierFromName(const std::optional<QString>& name);
QString imageGenTierName(ImageGenTier tier);

}  // namespace orv::ui
