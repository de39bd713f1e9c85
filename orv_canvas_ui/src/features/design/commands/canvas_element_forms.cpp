#include "orv_canvas_ui/src/features/design/commands/canvas_element_forms.h"

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "platform/src/json/json.h"

namespace orv::ui::CanvasElementForms {

namespace {

template <typename T, typename Decode>
std::vector<T> decodeAll(const Json& list, Decode decode) {
  std::vector<T> out;
  if (!list.is_array()) return out;
  for (const Json& entry : list) {
    if (entry.is_object()) out.push_back(decode(entry));
  }
  return out;
}

template <typename T, typename Matches>
bool endsWith(const std::vector<T>& live, const Json& recorded, Matches matches) {
  if (!recorded.is_array()) return true;
  if (recorded.size() > live.size()) return false;
  const size_t offset = live.size() - recorded.size();
  for (size_t i = 0; i < recorded.size(); ++i) {
    if (!matches(*live[offset + i], recorded[i])) return false;
  }
  return true;
}

}  // namespace

DrawStrokePtr decodeStroke(const Json& object) {
  DrawStrokePtr stroke = OrvCanvasProjectCodec::decodeStrokeForHistory(object);
  if (!stroke) throw CommandTypeError("a stroke of the payload does not read");
  return stroke;
}

MachineStrokePtr decodeMachineStroke(const Json& object) {
  MachineStrokePtr stroke = OrvCanvasProjectCodec::decodeMachineStrokeForHistory(object);
  if (!stroke) throw CommandTypeError("a machine stroke of the payload does not read");
  return stroke;
}

TextElementPtr decodeText(const Json& object) {
  TextElementPtr text = OrvCanvasProjectCodec::decodeTextForHistory(object);
  if (!text) throw CommandTypeError("a text of the payload does not read");
  return text;
}

ImageElementPtr decodeImage(const Json& object) {
  ImageElementPtr image = OrvCanvasProjectCodec::decodeImageForHistory(object);
  if (!image) throw CommandTypeError("an image of the payload does not read");
  return image;
}

std::vector<DrawStrokePtr> decodeStrokes(const Json& list) {
  return decodeAll<DrawStrokePtr>(list, decodeStroke);
}

std::vector<MachineStrokePtr> decodeMachineStrokes(const Json& list) {
  return decodeAll<MachineStrokePtr>(list, decodeMachineStroke);
}

std::vector<TextElementPtr> decodeTexts(const Json& list) {
  return decodeAll<TextElementPtr>(list, decodeText);
}

std::vector<ImageElementPtr> decodeImages(const Json& list) {
  return decodeAll<ImageElementPtr>(list, decodeImage);
}

bool strokeMatches(const DrawStroke& stroke, const Json& recorded) {
  // The seed settles most mismatches before the full comparison.
  if (recorded.is_object()) {
    const auto seed = recorded.find("seed");
    if (seed != recorded.end() && seed->is_number() && seed->get<double>() != double(stroke.seed))
      return false;
  }
  // Both sides through today's encoder, so an entry written by an older one (a key it left
  // out, a default it wrote) still matches the stroke it recorded.
  const DrawStrokePtr decoded = OrvCanvasProjectCodec::decodeStrokeForHistory(recorded);
  return decoded && OrvCanvasProjectCodec::encodeStrokeForHistory(*decoded) ==
                        OrvCanvasProjectCodec::encodeStrokeForHistory(stroke);
}

bool machineStrokeMatches(const MachineStroke& stroke, const Json& recorded) {
  const MachineStrokePtr decoded = OrvCanvasProjectCodec::decodeMachineStrokeForHistory(recorded);
  return decoded && OrvCanvasProjectCodec::encodeMachineStrokeForHistory(*decoded) ==
                        OrvCanvasProjectCodec::encodeMachineStrokeForHistory(stroke);
}

std::optional<size_t> lastRunOfMachineStrokes(const std::vector<MachineStrokePtr>& strokes,
                                              const Json& recorded) {
  if (!recorded.is_array() || recorded.empty()) return strokes.size();
  if (recorded.size() > strokes.size()) return std::nullopt;
  for (size_t start = strokes.size() - recorded.size() + 1; start-- > 0;) {
    bool all = true;
    for (size_t i = 0; i < recorded.size() && all; ++i)
      all = machineStrokeMatches(*strokes[start + i], recorded[i]);
    if (all) return start;
  }
  return std::nullopt;
}

bool endsWithStrokes(const std::vector<DrawStrokePtr>& strokes, const Json& recorded) {
  return endsWith(strokes, recorded, strokeMatches);
}

bool endsWithMachineStrokes(const std::vector<MachineStrokePtr>& strokes, const Json& recorded) {
  return endsWith(strokes, recorded, machineStrokeMatches);
}

bool layerIsEmpty(const DesignLayer& layer) {
  return layer.images.empty() && layer.strokes.empty() && layer.machineStrokes.empty() && layer.texts.empty();
}

}  // namespace orv::ui::CanvasElementForms
