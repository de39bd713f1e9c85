#include "orv_canvas_ui/src/features/design/ai/genera_payload.h"

#include <QStringList>

#include "platform/src/json/json.h"

namespace orv::ui {

Json TattooPromptInput::toJson() const {
  Json out = Json::object();
  out["style"] = style;
  out["placement"] = placement;
  out["mood"] = mood;
  out["lineweight"] = lineWeight;
  out["line_weight"] = lineWeight;
  out["subject"] = subject;
  out["colors"] = colors;
  out["skinTone"] = skinTone;
  out["skin_tone"] = skinTone;
  return out;
}

TattooPromptInput _tattooPromptInput(const QString& styleId, const QString& prompt) {
  TattooPromptInput input;
  input.style = styleId;
  input.subject = prompt.trimmed();
  return input;
}

Json _tattooPromptFields(const QString& styleId, const QString& prompt) {
  Json out = Json::object();
  out["tattoo_prompt"] = _tattooPromptInput(styleId, prompt).toJson();
  return out;
}

QString testoGenera(const QString& prompt, const std::optional<QString>& stylePrompt) {
  QStringList parts;
  for (const QString& part : {stylePrompt.value_or(QString()).trimmed(), prompt.trimmed()}) {
    if (!part.isEmpty()) parts << part;
  }
  return parts.join(QStringLiteral(", "));
}

Json payloadGenera(const Json& tattooFields, const Json& extraFields, const QString& prompt,
                   const std::optional<QString>& stylePrompt, const std::optional<QString>& reference,
                   const QString& styleId) {
  Json out = Json::object();
  out["mode"] = "generate";
  out["style"] = styleId;
  for (const auto& [key, value] : tattooFields.items()) out[key] = value;
  if (const QString text = testoGenera(prompt, stylePrompt); !text.isEmpty()) out["prompt"] = text;
  if (reference && !reference->isEmpty()) out["reference_image_base64"] = *reference;
  for (const auto& [key, value] : extraFields.items()) out[key] = value;
  return out;
}

Json imageGenFieldsForTier(const ImageGenChoices& choices, ImageGenTier tier) {
  const bool draft = tier == ImageGenTier::draft;
  Json out = Json::object();
  out["image_model"] = choices.model;
  out["image_size"] = draft ? QStringLiteral("1024x1024") : choices.size;
  out["image_quality"] = draft ? "low" : "high";
  out["image_style"] = choices.style;
  out["image_n"] = 1;
  return out;
}

}  // namespace orv::ui
