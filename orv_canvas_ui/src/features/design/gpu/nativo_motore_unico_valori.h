#pragma once

// Readers of channel argument values with the defaults and type checks of the engine
// channel: numbers where numbers are read, typed failures where a key holds a wrong type.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orv_design_core/src/gpu/motore/records/gpu_affine.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui::canale {

// The value under the key, or null.
const Json& valore(const Json& args, const char* chiave);
// A number truncated toward zero, else the default; a non-finite number fails.
long long _int(const Json& v, long long predefinito);
double _num(const Json& v, double predefinito);
std::optional<std::string> testoOpzionale(const Json& args, const char* chiave);
std::string testoRichiesto(const Json& args, const char* chiave);
bool boolOpzionale(const Json& args, const char* chiave, bool predefinito);
const std::vector<std::uint8_t>* byte(const Json& v);
GpuAffine _affine(const Json& args);
std::string comeTesto(const Json& v);

}  // namespace orv::ui::canale
