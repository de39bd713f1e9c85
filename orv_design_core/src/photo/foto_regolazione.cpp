#include "orv_design_core/src/photo/foto_regolazione.h"

#include "platform/src/json/json.h"

namespace orv {

Json FotoRegolazione::toJson() const {
  Json out = Json::object();
  out["a"] = adjustments.toJson();
  if (zona) out["z"] = zona->toJson();
  if (!attiva) out["off"] = true;
  return out;
}

std::optional<FotoRegolazione> FotoRegolazione::fromJson(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  const auto a = value.find("a");
  if (a == value.end() || !a->is_object()) return std::nullopt;
  FotoRegolazione step;
  step.adjustments = PhotoAdjustments::fromJson(*a);
  if (const auto z = value.find("z"); z != value.end() && z->is_object())
    step.zona = ZonaMaschera::fromJson(*z);
  const auto off = value.find("off");
  step.attiva = !(off != value.end() && off->is_boolean() && off->get<bool>());
  return step;
}

std::size_t hashOf(const ZonaMaschera& zona) {
  HashMix h;
  h.add(std::uint64_t(zona.invertita)).add(zona.morbidezza).add(std::uint64_t(zona.tratti.size()));
  for (const ZonaTratto& s : zona.tratti) {
    h.add(std::uint64_t(s.tipo)).add(s.raggio).add(std::uint64_t(s.punti.size()));
    for (const QPointF& p : s.punti) h.add(p);
    h.add(std::uint64_t(s.pressioni.has_value()));
    if (s.pressioni)
      for (double q : *s.pressioni) h.add(q);
  }
  return h.value();
}

std::size_t hashOf(const FotoRegolazione& step) {
  HashMix h;
  h.add(std::uint64_t(hashOf(step.adjustments))).add(std::uint64_t(step.attiva));
  h.add(std::uint64_t(step.zona.has_value()));
  if (step.zona) h.add(std::uint64_t(hashOf(*step.zona)));
  return h.value();
}

}  // namespace orv
