#include "orv_design_core/src/brushes/regolazioni_tratto.h"

#include <cmath>
#include <functional>

#include "platform/src/json/json.h"

namespace orv {
namespace {

bool near(double value, double neutral) {
  return std::abs(value - neutral) < RegolazioniTratto::kTolerance;
}

double ratio(double factory, double current) {
  return factory > RegolazioniTratto::kTolerance && current > 0 ? current / factory : 1.0;
}

double finiteOr(const Json& object, const char* key, double neutral) {
  auto it = object.find(key);
  if (it == object.end()) return neutral;
  return jsonNumber(*it).value_or(neutral);
}

}  // namespace

RegolazioniTratto::Valori RegolazioniTratto::Valori::of(const StampBrush& b) {
  return {b.scatter, b.flow, b.angleJitter, b.spacing, b.sizeJitter};
}

std::optional<RegolazioniTratto> RegolazioniTratto::tra(const Valori& f, const Valori& c) {
  RegolazioniTratto r;
  r.flow = ratio(f.flow, c.flow);
  r.spacing = ratio(f.spacing, c.spacing);
  r.scatter = c.scatter - f.scatter;
  r.sizeJitter = c.sizeJitter - f.sizeJitter;
  r.rotation = c.angleJitter - f.angleJitter;
  if (r.neutre()) return std::nullopt;
  return r;
}

std::optional<RegolazioniTratto> RegolazioniTratto::tra(const StampBrush& factory,
                                                        const StampBrush& current) {
  return tra(Valori::of(factory), Valori::of(current));
}

bool RegolazioniTratto::neutre() const {
  return near(flow, 1) && near(spacing, 1) && near(scatter, 0) && near(sizeJitter, 0) && near(rotation, 0);
}

Json RegolazioniTratto::toJson() const {
  Json j = Json::object();
  auto put = [&j](const char* key, double value, double neutral) {
    if (std::abs(value - neutral) >= kTolerance) j[key] = value;
  };
  put("flusso", flow, 1);
  put("spaziatura", spacing, 1);
  put("dispersione", scatter, 0);
  put("variazione", sizeJitter, 0);
  put("rotazione", rotation, 0);
  return j;
}

std::optional<RegolazioniTratto> RegolazioniTratto::fromJson(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  RegolazioniTratto r;
  r.flow = finiteOr(value, "flusso", 1);
  r.spacing = finiteOr(value, "spaziatura", 1);
  r.scatter = finiteOr(value, "dispersione", 0);
  r.sizeJitter = finiteOr(value, "variazione", 0);
  r.rotation = finiteOr(value, "rotazione", 0);
  if (r.neutre()) return std::nullopt;
  return r;
}

std::size_t RegolazioniTratto::hash() const {
  std::size_t h = 17;
  for (double v : {flow, spacing, scatter, sizeJitter, rotation}) h = h * 31 + std::hash<double>{}(v);
  return h;
}

}  // namespace orv
