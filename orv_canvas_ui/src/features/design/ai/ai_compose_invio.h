#pragma once

// What was asked of a compose or edit job: the prompt as typed, its mode and its tier.

#include <QString>

namespace orv::ui {

enum class ImageGenTier;

struct AiComposeInvio {
  QString prompt;
  // "componi" for compose turns, "modifica" for edit turns and the fill of a spot.
  QString modo;
  ImageGenTier tier{};
};

}  // namespace orv::ui
