#pragma once

// Where an AI result image of the open project came from: the job, its session, what was
// asked and with which references.

#include <QString>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/records/ai_compose_ref.h"

namespace orv::ui {

enum class ImageGenTier;

struct AiOrigineRisultato {
  QString jobId{};
  std::optional<QString> sessionId{};
  std::optional<QString> prompt{};
  std::optional<ImageGenTier> tier{};
  std::vector<AiComposeRef> refs{};
  QString imageUrl{};
};

}  // namespace orv::ui
