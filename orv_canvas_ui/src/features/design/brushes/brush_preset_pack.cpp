#include "orv_canvas_ui/src/features/design/brushes/brush_preset_pack.h"

#include <cmath>
#include <vector>

#include "orv_design_core/src/brushes/brush_engine_config.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/brushes/stamp_brush_grain.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

BrushPackImportResult failed(const char* code) {
  return {0, QString::fromLatin1(code)};
}

}  // namespace

QString BrushPresetPack::encodeRegistrySnapshot(const QDateTime& now) {
  Json brushes = Json::array();
  for (const BrushEngineConfig& config : brushEngineConfigsFromRegistry()) brushes.push_back(config.toJson());
  Json pack = Json::object();
  pack["format"] = kFormat;
  pack["version"] = 1;
  pack["exportedAt"] = now.toUTC().toString(Qt::ISODateWithMs);
  pack["brushes"] = std::move(brushes);
  return QString::fromStdString(dumpJson(pack, 2));
}

BrushPackImportResult BrushPresetPack::importFromUtf8(const QString& text) {
  const std::optional<Json> decoded = parseJson(text.toStdString());
  if (!decoded) return failed("parse");
  return importFromDecoded(*decoded);
}

BrushPackImportResult BrushPresetPack::importFromDecoded(const Json& decoded) {
  const Json* list = nullptr;
  if (decoded.is_array()) {
    list = &decoded;
  } else if (decoded.is_object()) {
    const auto format = decoded.find("format");
    const auto brushes = decoded.find("brushes");
    const bool ours = format != decoded.end() && format->is_string() && format->get<std::string>() == kFormat;
    if (ours) {
      const auto version = decoded.find("version");
      const std::optional<double> number = version != decoded.end() ? jsonNumber(*version) : std::nullopt;
      if (!number || std::trunc(*number) != 1) return failed("version");
      if (brushes == decoded.end() || !brushes->is_array()) return failed("brushes");
    } else if (brushes == decoded.end() || !brushes->is_array()) {
      return failed("format");
    }
    list = &*brushes;
  } else {
    return failed("format");
  }
  std::vector<BrushEngineConfig> configs;
  for (const Json& element : *list) {
    if (!element.is_object()) continue;
    if (std::optional<BrushEngineConfig> config = BrushEngineConfig::tryFromJson(element))
      configs.push_back(std::move(*config));
  }
  if (configs.empty()) return failed("empty");
  const int applied = applyBrushEngineConfigsToRegistry(configs);
  if (applied == 0) return failed("empty");
  return {applied, std::nullopt};
}

}  // namespace orv::ui
