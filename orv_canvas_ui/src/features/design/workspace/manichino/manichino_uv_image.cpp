#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_uv_image.h"

#include "platform/src/json/json.h"

namespace orv::ui {

const QString& ManichinoUvImage::bytesBase64() const {
  if (!base64_) base64_ = QString::fromLatin1(bytes.toBase64());
  return *base64_;
}

Json ManichinoUvImage::toJson() const {
  Json j = Json::object();
  j["bytes"] = bytesBase64();
  j["projector"] = projector;
  j["opacity"] = opacity;
  if (path) j["path"] = *path;
  if (layerId) j["layerId"] = *layerId;
  j["visible"] = visible;
  j["layerOpacity"] = layerOpacity;
  return j;
}

std::optional<ManichinoUvImage> ManichinoUvImage::fromJson(const Json& json) {
  try {
    if (!json.is_object()) return std::nullopt;
    const auto testo = json.find("bytes");
    const auto proiettore = json.find("projector");
    if (testo == json.end() || !testo->is_string() || proiettore == json.end() || !proiettore->is_array())
      return std::nullopt;
    const QString base64 = testo->get<QString>();
    const auto decodifica =
        QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decodifica) return std::nullopt;
    std::vector<double> valori;
    for (const Json& v : *proiettore) valori.push_back(v.get<double>());
    const auto numero = [&](const char* chiave) {
      return json.contains(chiave) ? json.at(chiave).get<double>() : 1.0;
    };
    const auto testoOpzionale = [&](const char* chiave) -> std::optional<QString> {
      if (!json.contains(chiave) || json.at(chiave).is_null()) return std::nullopt;
      return json.at(chiave).get<QString>();
    };
    ManichinoUvImage immagine(
        *decodifica, std::move(valori), numero("opacity"), testoOpzionale("path"), testoOpzionale("layerId"),
        json.contains("visible") ? json.at("visible").get<bool>() : true, numero("layerOpacity"));
    immagine.base64_ = base64;
    return immagine;
  } catch (const Json::exception&) {
    return std::nullopt;
  }
}

}  // namespace orv::ui
