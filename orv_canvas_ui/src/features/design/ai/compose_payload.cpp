#include "orv_canvas_ui/src/features/design/ai/compose_payload.h"

#include "platform/src/json/json.h"

namespace orv::ui {

QString aiComposeRoleWire(AiComposeRole role) {
  switch (role) {
    case AiComposeRole::soggetto:
      return QStringLiteral("subject");
    case AiComposeRole::stile:
      return QStringLiteral("style");
    case AiComposeRole::geometria:
      return QStringLiteral("geometry");
    case AiComposeRole::dettaglio:
      return QStringLiteral("detail");
  }
  return {};
}

QString aiComposeRoleLabelKey(AiComposeRole role) {
  switch (role) {
    case AiComposeRole::soggetto:
      return QStringLiteral("design.componi_ruolo_soggetto");
    case AiComposeRole::stile:
      return QStringLiteral("design.componi_ruolo_stile");
    case AiComposeRole::geometria:
      return QStringLiteral("design.componi_ruolo_geometria");
    case AiComposeRole::dettaglio:
      return QStringLiteral("design.componi_ruolo_dettaglio");
  }
  return {};
}

Json costruisciPayloadCompose(const Json& tierFields, const std::vector<AiComposeImmagine>& images,
                              const QString& prompt, const AiComposeExtra& extra) {
  Json out = Json::object();
  out["mode"] = "compose";
  out["prompt"] = prompt;
  if (!extra.style.isEmpty()) out["style"] = extra.style;
  if (!extra.sessionId.isEmpty()) out["session_id"] = extra.sessionId;
  if (!images.empty()) {
    Json list = Json::array();
    for (const AiComposeImmagine& image : images)
      list.push_back(Json{{"role", image.role}, {"name", image.name}, {"image_base64", image.imageBase64}});
    out["images"] = std::move(list);
  }
  if (!extra.useRefs.isEmpty() && !extra.sessionId.isEmpty()) {
    Json refs = Json::array();
    for (const QString& id : extra.useRefs) refs.push_back(id);
    out["use_refs"] = std::move(refs);
  }
  if (!extra.baseResult.isEmpty()) out["base_result"] = extra.baseResult;
  if (!extra.maskBase64.isEmpty()) out["mask_base64"] = extra.maskBase64;
  if (!extra.markupBase64.isEmpty()) out["markup_base64"] = extra.markupBase64;
  if (tierFields.is_object())
    for (const auto& [key, value] : tierFields.items()) out[key] = value;
  return out;
}

QString _codiceErrore(const QString& text) {
  static const QString head = QStringLiteral("Exception: ");
  return text.startsWith(head) ? text.mid(head.size()) : text;
}

}  // namespace orv::ui
