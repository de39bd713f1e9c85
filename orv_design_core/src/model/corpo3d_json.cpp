#include "orv_design_core/src/model/corpo3d_json.h"

#include "platform/src/json/json.h"

namespace orv {

Json corpo3dToJson(const Corpo3d& c) {
  Json out = {{"file", c.file.toStdString()},   {"imbardata", c.imbardata},
              {"inclinazione", c.inclinazione}, {"zoom", c.zoom},
              {"cmPerUnita", c.cmPerUnita},     {"pxPerUnita", c.pxPerUnita}};
  if (c.bloccata) out["bloccata"] = true;
  return out;
}

std::optional<Corpo3d> corpo3dFromJson(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  const auto file = value.find("file");
  if (file == value.end() || !file->is_string() || file->get_ref<const std::string&>().empty())
    return std::nullopt;
  Corpo3d c;
  c.file = QString::fromStdString(file->get<std::string>());
  const auto finite = [&](const char* key, double fallback) {
    const auto it = value.find(key);
    return it == value.end() ? fallback : jsonNumber(*it).value_or(fallback);
  };
  c.imbardata = finite("imbardata", 0.35);
  c.inclinazione = finite("inclinazione", -0.15);
  c.zoom = finite("zoom", 1);
  c.cmPerUnita = finite("cmPerUnita", 0);
  c.pxPerUnita = finite("pxPerUnita", 0);
  const auto locked = value.find("bloccata");
  c.bloccata = locked != value.end() && locked->is_boolean() && locked->get<bool>();
  return c;
}

}  // namespace orv
