#include "orv_canvas_ui/src/features/design/ai/ai_image_prompts.h"

#include <QStringList>

namespace orv::ui {

QString AiImagePrompts::variant(const QString& prompt, const QString& style) {
  QStringList parts;
  if (const QString words = prompt.trimmed(); !words.isEmpty()) parts << words;
  if (const QString kept = style.trimmed(); !kept.isEmpty())
    parts << QStringLiteral("Keep the ") + kept + QStringLiteral(" style.");
  return parts.join(QLatin1Char(' '));
}

QString AiImagePrompts::fotoFinaleSulCorpo(const std::optional<QString>& notes) {
  QStringList parts{
      QStringLiteral("exactly as shown in this image, same pose, same camera angle and framing."),
      QStringLiteral(
          "This image is a grey 3D body model with the tattoo drawn on it: turn the model into a real "
          "photo of human skin under natural light."),
      QStringLiteral(
          "Keep the tattoo identical, with the same lines, shading, size and position on the body.")};
  if (const QString words = notes.value_or(QString()).trimmed(); !words.isEmpty())
    parts << QStringLiteral("Notes from the artist: ") + words;
  return parts.join(QLatin1Char(' '));
}

}  // namespace orv::ui
