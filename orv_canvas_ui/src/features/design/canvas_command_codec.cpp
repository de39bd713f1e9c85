#include "orv_canvas_ui/src/features/design/canvas_command_codec.h"

#include <exception>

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

}  // namespace orv::ui::CanvasCommandCodec
