#include "orv_design_core/src/photo/foto_regolazione.h"

#include "platform/src/json.h"

namespace orv {

Json FotoRegolazione::toJson() const {
  Json out = Json::object();
  out["a"] = *adjustments;
  if (zona) out["z"] = **zona;
  if (!attiva) out["off"] = true;
  return out;
}

std::optional<FotoRegolazione> FotoRegolazione::fromJson(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  const auto a = value.find("a");
  if (a == value.end() || !a->is_object()) return std::nullopt;
  FotoRegolazione step;
  step.adjustments = *a;
  if (const auto z = value.find("z"); z != value.end() && z->is_object()) step.zona = *z;
  const auto off = value.find("off");
  step.attiva = !(off != value.end() && off->is_boolean() && off->get<bool>());
  return step;
}

}  // namespace orv
