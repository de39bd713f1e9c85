#pragma once

// The prompts the compose and edit panels type into, kept by the editor across panels.

#include <memory>

#include "platform/src/text_edit_controller.h"

namespace orv::ui {

struct ComponiRecord {
  std::shared_ptr<TextEditController> componiPrompt = std::make_shared<TextEditController>();
  std::shared_ptr<TextEditController> modificaPrompt = std::make_shared<TextEditController>();
};

}  // namespace orv::ui
