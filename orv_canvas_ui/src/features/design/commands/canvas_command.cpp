#include "orv_canvas_ui/src/features/design/commands/canvas_command.h"

#include "platform/src/json/json.h"

namespace orv::ui {

CanvasCommand::CanvasCommand(CanvasCommandKind kind, std::optional<QString> layerId, std::shared_ptr<Json> p)
    : kind_(kind),
      layerId_(std::move(layerId)),
      p_(p ? std::move(p) : std::make_shared<Json>(Json::object())) {}

CanvasCommand::CanvasCommand(CanvasCommandKind kind, std::optional<QString> layerId, Json p)
    : CanvasCommand(kind, std::move(layerId), std::make_shared<Json>(std::move(p))) {}

Json CanvasCommand::toJson() const {
  Json out = Json::object();
  out["t"] = t();
  if (layerId_) out["layerId"] = *layerId_;
  out["p"] = *p_;
  return out;
}

std::string CanvasCommand::toJsonText() const {
  std::string out = "{\"t\":" + dumpJson(Json(t()));
  if (layerId_) out += ",\"layerId\":" + dumpJson(Json(*layerId_));
  out += ",\"p\":" + dumpJson(*p_) + "}";
  return out;
}

namespace {

// The checked kind and layer id of a command object, or nothing.
struct Head {
  CanvasCommandKind kind;
  std::optional<QString> layerId;
};

std::optional<Head> headOf(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  const auto t = value.find("t");
  if (t == value.end() || t->is_null()) return std::nullopt;
  if (!t->is_string()) throw CommandTypeError("\"t\" is not a string");
  const std::optional<CanvasCommandKind> kind = kindFromName(t->get<std::string>());
  if (!kind) return std::nullopt;
  Head head{*kind, std::nullopt};
  const auto p = value.find("p");
  if (p == value.end() || !p->is_object()) return std::nullopt;
  const auto id = value.find("layerId");
  if (id != value.end() && !id->is_null()) {
    if (!id->is_string()) throw CommandTypeError("\"layerId\" is not a string");
    head.layerId = QString::fromStdString(id->get<std::string>());
  }
  return head;
}

}  // namespace

std::optional<CanvasCommand> CanvasCommand::fromJson(const Json& value) {
  std::optional<Head> head = headOf(value);
  if (!head) return std::nullopt;
  return CanvasCommand(head->kind, std::move(head->layerId), value.at("p"));
}

std::optional<CanvasCommand> CanvasCommand::fromJson(Json&& value) {
  std::optional<Head> head = headOf(value);
  if (!head) return std::nullopt;
  return CanvasCommand(head->kind, std::move(head->layerId), std::move(value.at("p")));
}

}  // namespace orv::ui
