#pragma once

// A canvas API for tests over a plain session to a base address, signed in as a device: every
// call answers empty until a test's subclass says otherwise.

#include <QString>
#include <utility>

#include "orv_canvas_ui/tests/api/fake_canvas_api.h"

namespace orv::ui::testing {

class LocalCanvasApi : public FakeCanvasApi {
 public:
  explicit LocalCanvasApi(QString base) : FakeCanvasApi(std::move(base)) {}
};

}  // namespace orv::ui::testing
