#include "orv_metal_canvas/src/apple_pencil_double_tap.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "orv_metal_canvas/src/binary_messenger_json.h"
#include "platform/src/json/json.h"

namespace orv::metal {

namespace {

template <typename F>
struct Lista {
  std::vector<std::pair<ApplePencilDoubleTap::Id, F>> voci;
  void togli(ApplePencilDoubleTap::Id id) {
    const auto it = std::find_if(voci.begin(), voci.end(), [id](const auto& v) { return v.first == id; });
    if (it != voci.end()) voci.erase(it);
  }
};

struct Stato {
  Lista<ApplePencilDoubleTap::TapListener> listeners;
  Lista<ApplePencilDoubleTap::SqueezeListener> stringi;
  ApplePencilDoubleTap::Id prossimo = 1;
  bool installed = false;
};

Stato& stato() {
  static Stato s;
  return s;
}

std::optional<double> numero(const Json& args, const char* key) {
  if (!args.is_object()) return std::nullopt;
  const auto it = args.find(key);
  if (it == args.end() || !it->is_number()) return std::nullopt;
  return it->get<double>();
}

}  // namespace

ApplePencilDoubleTap::Id ApplePencilDoubleTap::addListener(TapListener listener) {
  stato().installed = true;
  const Id id = stato().prossimo++;
  stato().listeners.voci.emplace_back(id, std::move(listener));
  return id;
}

ApplePencilDoubleTap::Id ApplePencilDoubleTap::addSqueezeListener(SqueezeListener listener) {
  stato().installed = true;
  const Id id = stato().prossimo++;
  stato().stringi.voci.emplace_back(id, std::move(listener));
  return id;
}

void ApplePencilDoubleTap::removeListener(Id id) {
  stato().listeners.togli(id);
}

void ApplePencilDoubleTap::removeSqueezeListener(Id id) {
  stato().stringi.togli(id);
}

bool ApplePencilDoubleTap::handlerInstalled() {
  return stato().installed;
}

PencilTapPreference ApplePencilDoubleTap::parseAction(const Json& action) {
  static const std::pair<const char*, PencilTapPreference> names[] = {
      {"ignore", PencilTapPreference::ignore},
      {"switchEraser", PencilTapPreference::switchEraser},
      {"switchPrevious", PencilTapPreference::switchPrevious},
      {"showColorPalette", PencilTapPreference::showColorPalette},
      {"other", PencilTapPreference::other}};
  if (!action.is_string()) return PencilTapPreference::other;
  for (const auto& [name, value] : names)
    if (action.get<std::string>() == name) return value;
  return PencilTapPreference::other;
}

Json ApplePencilDoubleTap::handleCall(const MethodCall& call) {
  const Json& args = call.arguments;
  if (call.method == "doubleTap") {
    const PencilTapPreference p =
        parseAction(args.is_object() && args.contains("action") ? args["action"] : Json());
    // Over a copy: a listener may remove itself or others while being called.
    const auto copia = stato().listeners.voci;
    for (const auto& [id, f] : copia) f(p);
  } else if (call.method == "squeeze") {
    const auto x = numero(args, "x");
    const auto y = numero(args, "y");
    const std::optional<QPointF> punto = x && y ? std::optional<QPointF>(QPointF(*x, *y)) : std::nullopt;
    const auto copia = stato().stringi.voci;
    for (const auto& [id, f] : copia) f(punto);
  }
  return nullptr;
}

}  // namespace orv::metal
