#include "orv_canvas_ui/src/features/design/commands/canvas_command_codec.h"

#include <exception>

#include "orv_canvas_ui/src/features/design/commands/canvas_payload_reader.h"
#include "platform/src/json/json.h"

namespace orv::ui::CanvasCommandCodec {

namespace {

bool isBlank(std::string_view line) {
  return line.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos;
}

bool isHeader(const std::optional<Json>& header) {
  if (!header || !header->is_object()) return false;
  const auto hv = header->find("hv");
  if (hv == header->end() || !hv->is_number_integer()) return false;
  const auto version = hv->get<std::int64_t>();
  return version == 1 || version == 2;
}

// The command of one line, or nothing when the line does not read.
CanvasCommandPtr commandOf(std::string_view line) {
  std::optional<Json> value = parseJson(line);
  if (!value || !value->is_object()) return nullptr;
  try {
    std::optional<CanvasCommand> command = CanvasCommand::fromJson(std::move(*value));
    if (!command) return nullptr;
    return std::make_shared<const CanvasCommand>(std::move(*command));
  } catch (const std::exception&) {
    // A line that does not read is nothing, as promised; the log reader skips it.
    return nullptr;
  }
}

}  // namespace

std::string encodeLogLines(const std::vector<CanvasCommandPtr>& commands) {
  std::string out;
  for (const CanvasCommandPtr& command : commands) {
    out += command->toJsonText();
    out += '\n';
  }
  return out;
}

std::string encodeLog(const std::vector<CanvasCommandPtr>& commands) {
  std::string out(kLogHeader);
  out += '\n';
  out += encodeLogLines(commands);
  return out;
}

std::optional<DecodedLog> decodeLogDetailed(std::string_view text) {
  struct Line {
    std::string_view text;
    bool endsWithLineFeed;
  };
  std::vector<Line> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    const bool fed = end != std::string_view::npos;
    const std::string_view line = text.substr(start, fed ? end - start : std::string_view::npos);
    if (!isBlank(line)) lines.push_back({line, fed});
    if (!fed) break;
    start = end + 1;
  }
  if (lines.empty()) return std::nullopt;
  if (!isHeader(parseJson(lines.front().text))) return std::nullopt;
  DecodedLog out;
  out.commands.reserve(lines.size() - 1);
  for (size_t i = 1; i < lines.size(); ++i) {
    CanvasCommandPtr command = commandOf(lines[i].text);
    if (command) {
      out.commands.push_back(std::move(command));
      continue;
    }
    const bool last = i + 1 == lines.size();
    if (last && !lines[i].endsWithLineFeed) {
      out.tornTail = true;
      break;
    }
    return std::nullopt;
  }
  return out;
}

std::optional<std::vector<CanvasCommandPtr>> decodeLog(std::string_view text) {
  std::optional<DecodedLog> decoded = decodeLogDetailed(text);
  if (!decoded) return std::nullopt;
  return std::move(decoded->commands);
}

Json encodeLayerHeader(const DesignLayer& layer) {
  Json out = Json::object();
  out["id"] = layer.id;
  out["name"] = layer.name;
  out["visible"] = layer.visible;
  out["opacity"] = layer.opacity;
  out["blendMode"] = imageBlendModeName(layer.blendMode);
  out["alphaLock"] = layer.alphaLock;
  out["clippingMask"] = layer.clippingMask;
  out["isReferenceLayer"] = layer.isReferenceLayer;
  if (layer.groupId && !layer.groupId->isEmpty()) out["groupId"] = *layer.groupId;
  if (layer.opacitaGruppo < 1) out["groupOpacity"] = layer.opacitaGruppo;
  if (layer.fusioneGruppo != ImageBlendMode::normal)
    out["groupBlend"] = imageBlendModeName(layer.fusioneGruppo);
  out["layerKind"] = designLayerKindName(layer.layerKind);
  if (layer.parentLayerId && !layer.parentLayerId->isEmpty()) out["parentLayerId"] = *layer.parentLayerId;
  return out;
}

DesignLayerPtr decodeLayerHeader(const Json& header) {
  auto layer = std::make_shared<DesignLayer>();
  layer->name = payload::stringOf(header, "name").value_or(QStringLiteral("Layer"));
  layer->visible = payload::boolOr(header, "visible", true);
  layer->opacity = payload::realOf(header, "opacity").value_or(1.0);
  layer->blendMode = imageBlendModeFromName(payload::idOf(header, "blendMode"));
  layer->alphaLock = payload::boolOr(header, "alphaLock", false);
  layer->clippingMask = payload::boolOr(header, "clippingMask", false);
  layer->isReferenceLayer = payload::boolOr(header, "isReferenceLayer", false);
  layer->groupId = payload::stringOf(header, "groupId");
  if (layer->groupId && layer->groupId->isEmpty()) layer->groupId.reset();
  layer->opacitaGruppo = payload::realOf(header, "groupOpacity").value_or(1.0);
  layer->fusioneGruppo = imageBlendModeFromName(payload::idOf(header, "groupBlend"));
  layer->layerKind = DesignLayerKindCodec::fromName(payload::stringOf(header, "layerKind"));
  layer->parentLayerId = payload::stringOf(header, "parentLayerId");
  if (const std::optional<QString> id = payload::stringOf(header, "id")) layer->id = *id;
  return layer;
}

}  // namespace orv::ui::CanvasCommandCodec
