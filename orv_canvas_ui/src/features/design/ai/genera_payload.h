#pragma once

// The payload of a generate run, assembled from its parts: the structured tattoo prompt,
// the prompt text joined with the style's saved prompt, the image request fields of a
// quality tier and the run's own option fields, the reference image and the style.

#include <QString>
#include <optional>

#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

// Immutable.
struct TattooPromptInput {
  QString style;
  QString placement;
  QString mood;
  double lineWeight = 0.5;
  QString subject;
  QString colors;
  QString skinTone;

  // Both spellings of the line weight and of the skin tone, always.
  Json toJson() const;
};

// The run's input for a style: line weight 0.5, the subject the prompt trimmed.
TattooPromptInput _tattooPromptInput(const QString& styleId, const QString& prompt);
// {"tattoo_prompt": the input's JSON form}.
Json _tattooPromptFields(const QString& styleId, const QString& prompt);

// The non-empty of the style prompt and the prompt, trimmed, in that order, joined by ", ".
QString testoGenera(const QString& prompt, const std::optional<QString>& stylePrompt);

// "mode", "style", the tattoo fields, "prompt" when there is one, the reference when given,
// then the extra fields, which replace any earlier key of their name.
Json payloadGenera(const Json& tattooFields, const Json& extraFields, const QString& prompt,
                   const std::optional<QString>& stylePrompt, const std::optional<QString>& reference,
                   const QString& styleId);

// The image request fields of a tier: a draft asks a low-quality square, a final drawing
// the chosen size at high quality; one image each.
Json imageGenFieldsForTier(const ImageGenChoices& choices, ImageGenTier tier);

}  // namespace orv::ui
