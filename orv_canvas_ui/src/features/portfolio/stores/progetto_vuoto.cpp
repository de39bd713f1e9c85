#include "orv_canvas_ui/src/features/portfolio/stores/progetto_vuoto.h"

#include <QString>
#include <algorithm>
#include <array>
#include <string_view>

#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

constexpr std::array<std::string_view, 11> kContentKeys = {
    "strokes",     "machineStrokes",    "texts",         "images",     "aiResults",    "captures",
    "pendingJobs", "stencilReadyItems", "coverVariants", "placements", "scan3dResults"};

bool isContentKey(const std::string& key) {
  return std::find(kContentKeys.begin(), kContentKeys.end(), key) != kContentKeys.end();
}

bool entryHasContent(const std::string& key, const Json& value) {
  if (isContentKey(key) && value.is_array() && !value.empty()) return true;
  if (key == "stencilWorkshop" && !value.is_null()) return true;
  if (key == "scanPhotoBase64" && value.is_string() && !value.get<std::string>().empty()) return true;
  if (key == "clientReferences") {
    return value.is_array() && std::any_of(value.begin(), value.end(), _riferimentoFattoAMano);
  }
  if (key == "mannequinWorkshop" && value.is_object()) {
    const auto layers = value.find("layers");
    if (layers != value.end() && layers->is_array() && layers->size() > 1) return true;
  }
  return _haContenuto(value);
}

}  // namespace

bool _riferimentoFattoAMano(const Json& reference) {
  if (!reference.is_object()) return true;
  const auto url = reference.find("url");
  if (url == reference.end() || !url->is_string()) return true;
  return !QString::fromStdString(url->get<std::string>()).trimmed().startsWith(QLatin1String("http"));
}

bool _haContenuto(const Json& value) {
  if (value.is_array()) return std::any_of(value.begin(), value.end(), _haContenuto);
  if (!value.is_object()) return false;
  for (const auto& [key, entry] : value.items()) {
    if (entryHasContent(key, entry)) return true;
  }
  return false;
}

bool progettoVuoto(const std::optional<QByteArray>& projectJson) {
  if (!projectJson || projectJson->trimmed().isEmpty()) return false;
  const std::optional<Json> document = parseJson(projectJson->toStdString());
  if (!document || !document->is_object()) return false;
  return !_haContenuto(*document);
}

}  // namespace orv::ui
