#include "orv_canvas_ui/src/features/design/records/ai_compose_ref.h"

#include "platform/src/json/json.h"

namespace orv::ui {

namespace {

std::optional<QString> textForm(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  return QString::fromStdString(tryDumpJson(*it).value_or(std::string()));
}

}  // namespace

std::optional<AiComposeRef> AiComposeRef::fromJson(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  const QString id = textForm(value, "id").value_or(QString());
  if (id.isEmpty()) return std::nullopt;
  std::optional<QString> thumb = textForm(value, "thumb");
  if (!thumb) thumb = textForm(value, "thumb_url");
  return AiComposeRef{id, textForm(value, "role").value_or(QStringLiteral("free")),
                      textForm(value, "name").value_or(id), thumb};
}

std::vector<AiComposeRef> AiComposeRef::listaDaJson(const Json& value) {
  std::vector<AiComposeRef> out;
  if (!value.is_array()) return out;
  for (const Json& element : value) {
    if (std::optional<AiComposeRef> ref = fromJson(element)) out.push_back(std::move(*ref));
  }
  return out;
}

Json AiComposeRef::toJson() const {
  Json out = {{"id", id.toStdString()}, {"role", role.toStdString()}, {"name", name.toStdString()}};
  if (thumb && !thumb->isEmpty()) out["thumb"] = thumb->toStdString();
  return out;
}

QString AiComposeRef::toString() const {
  return QStringLiteral("AiComposeRef(%1, %2, %3)").arg(id, role, name);
}

}  // namespace orv::ui
