#pragma once

// The course's coach over the back-end stand-in, reached over HTTPS as a signed-in device:
// its shape analysis answers two flaws unless a test queues another reply.

#include <memory>

#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_coach.h"
#include "orv_canvas_ui/tests/api/standin_canvas_api.h"
#include "tools/backend_standin/backend_standin.h"
#include "tools/backend_standin/standin_ssl.h"

namespace orv::ui::testing {

struct CoachSulBanco {
  standin::BackendStandin backend;
  std::shared_ptr<StandinDeviceApi> api = [this] {
    auto fidato = std::make_shared<StandinDeviceApi>(backend);
    fidato->mainSession().setSslConfiguration(standin::trusting(backend));
    return fidato;
  }();
  std::shared_ptr<const CoachScuolaAnalizza> coach =
      std::make_shared<CoachScuolaAnalizza>([this] { return std::shared_ptr<CanvasApi>(api); });
};

}  // namespace orv::ui::testing
