#pragma once

// The fixed English prompts of the editor's one-step AI image actions.

#include <QString>
#include <optional>

namespace orv::ui {

struct AiImagePrompts {
  // The artist's trimmed words and, with a style, "Keep the <style> style."; empty parts
  // dropped, the rest joined by one space.
  static QString variant(const QString& prompt, const QString& style = QString());
  // The photo of a grey 3D body with the tattoo drawn on it turned into real skin; the
  // artist's notes last.
  static QString fotoFinaleSulCorpo(const std::optional<QString>& notes);
  // Anatomical guide lines in green and cyan over a body photo letterboxed in black, the
  // photo itself left as it is.
  static QString stencilAlignmentCheck();
};

}  // namespace orv::ui
