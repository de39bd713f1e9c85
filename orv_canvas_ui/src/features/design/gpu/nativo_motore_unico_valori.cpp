#include "orv_canvas_ui/src/features/design/gpu/nativo_motore_unico_valori.h"

#include <cmath>

#include "orv_canvas_ui/src/features/design/gpu/nativo_motore_unico.h"
#include "platform/src/json/json.h"

namespace orv::ui::canale {

const Json& valore(const Json& args, const char* chiave) {
  static const Json kNull;
  if (!args.is_object()) return kNull;
  const auto it = args.find(chiave);
  return it == args.end() ? kNull : *it;
}

long long _int(const Json& v, long long predefinito) {
  if (v.is_number_integer()) return v.get<long long>();
  if (v.is_number_unsigned())
    return static_cast<long long>(std::min<std::uint64_t>(v.get<std::uint64_t>(), INT64_MAX));
  if (!v.is_number_float()) return predefinito;
  const double d = v.get<double>();
  if (!std::isfinite(d)) throw ArgomentiErrati("un numero non finito non è un intero");
  return static_cast<long long>(std::clamp(std::trunc(d), -9.0e18, 9.0e18));
}

double _num(const Json& v, double predefinito) {
  return v.is_number() ? v.get<double>() : predefinito;
}

std::optional<std::string> testoOpzionale(const Json& args, const char* chiave) {
  const Json& v = valore(args, chiave);
  if (v.is_null()) return std::nullopt;
  if (!v.is_string()) throw ArgomentiErrati(std::string(chiave) + ": atteso un testo, non " + v.type_name());
  return v.get<std::string>();
}

std::string testoRichiesto(const Json& args, const char* chiave) {
  const Json& v = valore(args, chiave);
  if (!v.is_string()) throw ArgomentiErrati(std::string(chiave) + " richiesto (testo)");
  return v.get<std::string>();
}

bool boolOpzionale(const Json& args, const char* chiave, bool predefinito) {
  const Json& v = valore(args, chiave);
  if (v.is_null()) return predefinito;
  if (!v.is_boolean())
    throw ArgomentiErrati(std::string(chiave) + ": atteso un booleano, non " + v.type_name());
  return v.get<bool>();
}

const std::vector<std::uint8_t>* byte(const Json& v) {
  return v.is_binary() ? &v.get_binary() : nullptr;
}

GpuAffine _affine(const Json& a) {
  return GpuAffine{_num(valore(a, "a"), 1), _num(valore(a, "b"), 0),  _num(valore(a, "c"), 0),
                   _num(valore(a, "d"), 1), _num(valore(a, "tx"), 0), _num(valore(a, "ty"), 0)};
}

std::string comeTesto(const Json& v) {
  if (v.is_null()) return "null";
  if (v.is_string()) return v.get<std::string>();
  return v.dump();
}

}  // namespace orv::ui::canale
