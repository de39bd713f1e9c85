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

// The mannequin section's session: lists and texts that hold the artist's work (skin
// strokes and images, wraps, AI meshes, a placed mesh, the tattoo, photo and overlay); its
// two layer lists count from their second layer, like the workshop's.
constexpr std::array<std::string_view, 7> kSessionLists = {
    "aiItems", "rigUvStrokes", "meshUvStrokes", "rigUvImages", "meshUvImages", "rigAvvolti", "meshAvvolti"};
constexpr std::array<std::string_view, 4> kSessionTexts = {"meshUsdzPath", "rigTattooBase64",
                                                           "meshPhotoBase64", "meshOverlayBase64"};

template <std::size_t N>
bool among(const std::array<std::string_view, N>& keys, const std::string& key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool isContentKey(const std::string& key) {
  return among(kContentKeys, key);
}

bool sessionHasWork(const Json& session) {
  for (const auto& [key, entry] : session.items()) {
    if (entry.is_array() && !entry.empty() && among(kSessionLists, key)) return true;
    if (entry.is_array() && entry.size() > 1 && (key == "rigLayers" || key == "meshLayers")) return true;
    if (entry.is_string() && !entry.get<std::string>().empty() && among(kSessionTexts, key)) return true;
  }
  return false;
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
  if (key == "overlaySession" && value.is_object() && sessionHasWork(value)) return true;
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
