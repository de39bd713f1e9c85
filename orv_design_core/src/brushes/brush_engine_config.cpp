#include "orv_design_core/src/brushes/brush_engine_config.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/src/json/json.h"

namespace orv {
namespace {

constexpr std::array<StampBlendMode, BrushEngineConfig::kBlendModeCount> kBlendModes = {
    CanvasBlendMode::srcOver, CanvasBlendMode::multiply, CanvasBlendMode::screen,  CanvasBlendMode::overlay,
    CanvasBlendMode::plus,    CanvasBlendMode::darken,   CanvasBlendMode::lighten,
};

const Json* member(const Json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

double readDouble(const Json& object, const char* key, double fallback) {
  const Json* v = member(object, key);
  if (!v) return fallback;
  return jsonNumber(*v).value_or(fallback);
}

// Rounded half away from zero and clamped to lo..hi before the conversion, so huge
// values cannot overflow the integer.
int readRoundedInt(const Json& object, const char* key, int fallback, double lo, double hi) {
  const Json* v = member(object, key);
  if (!v) return fallback;
  std::optional<double> n = jsonNumber(*v);
  if (!n) return fallback;
  return static_cast<int>(std::clamp(std::round(*n), lo, hi));
}

bool readBool(const Json& object, const char* key, bool fallback) {
  const Json* v = member(object, key);
  return v && v->is_boolean() ? v->get<bool>() : fallback;
}

QString readName(const Json& object, const char* key, const QString& fallback) {
  const Json* v = member(object, key);
  if (!v || v->is_null()) return fallback;
  if (!v->is_string())
    throw BrushConfigFormatError(std::string("brush settings: \"") + key + "\" is not text");
  return QString::fromStdString(v->get<std::string>());
}

}  // namespace

int BrushEngineConfig::blendModeToIndex(StampBlendMode mode) {
  auto it = std::find(kBlendModes.begin(), kBlendModes.end(), mode);
  return it == kBlendModes.end() ? 0 : static_cast<int>(it - kBlendModes.begin());
}

StampBlendMode BrushEngineConfig::blendModeFromIndex(int index) {
  if (index < 0 || index >= kBlendModeCount) return CanvasBlendMode::srcOver;
  return kBlendModes[static_cast<size_t>(index)];
}

BrushEngineConfig BrushEngineConfig::fromStampBrush(const StampBrush& b) {
  BrushEngineConfig c;
  c.schemaVersion = kSchemaVersion;
  c.id = b.id;
  c.displayName = b.name;
  c.spacing = b.spacing;
  c.scatter = b.scatter;
  c.sizeJitter = b.sizeJitter;
  c.angleJitter = b.angleJitter;
  c.flow = b.flow;
  c.hardness = b.hardness;
  c.streamline = b.streamline;
  c.correzioneModo = b.correzioneModo;
  c.completaLinea = b.completaLinea;
  c.lisciaSpessore = b.lisciaSpessore;
  c.taperIn = b.taperIn;
  c.taperOut = b.taperOut;
  c.pressureToSize = b.pressureToSize;
  c.pressureToOpacity = b.pressureToOpacity;
  c.tiltToAngle = b.tiltToAngle;
  c.followDirection = b.followDirection;
  c.blendModeIndex = blendModeToIndex(b.blendMode);
  c.grainEnabled = b.grainEnabled;
  c.grainAssetId = b.grainAssetId;
  c.grainScale = b.grainScale;
  c.grainRotationRad = b.grainRotationRad;
  c.grainDepth = b.grainDepth;
  c.grainBrightness = b.grainBrightness;
  c.grainContrast = b.grainContrast;
  c.wetMix = c.smudge = c.hueJitter = c.saturationJitter = c.brightnessJitter = 0;
  return c;
}

StampBrushPtr BrushEngineConfig::toStampBrush(const std::optional<QImage>& tipImage) const {
  auto b = std::make_shared<StampBrush>();
  b->id = id;
  b->name = displayName;
  b->tipImage = tipImage;
  b->spacing = spacing;
  b->scatter = scatter;
  b->sizeJitter = sizeJitter;
  b->angleJitter = angleJitter;
  b->flow = flow;
  b->hardness = hardness;
  b->streamline = streamline;
  b->correzioneModo = correzioneModo;
  b->completaLinea = completaLinea;
  b->lisciaSpessore = lisciaSpessore;
  b->taperIn = taperIn;
  b->taperOut = taperOut;
  b->pressureToSize = pressureToSize;
  b->pressureToOpacity = pressureToOpacity;
  b->tiltToAngle = tiltToAngle;
  b->followDirection = followDirection;
  b->blendMode = blendModeFromIndex(blendModeIndex);
  b->grainEnabled = grainEnabled;
  b->grainTileFromImage = false;
  b->grainAssetId = grainAssetId;
  b->grainScale = grainScale;
  b->grainRotationRad = grainRotationRad;
  b->grainDepth = grainDepth;
  b->grainBrightness = grainBrightness;
  b->grainContrast = grainContrast;
  b->grainLuma = nullptr;
  b->grainLumaSize = 0;
  return b;
}

Json BrushEngineConfig::toJson() const {
  Json j = Json::object();
  j["schemaVersion"] = schemaVersion;
  j["id"] = id;
  j["displayName"] = displayName;
  j["spacing"] = spacing;
  j["scatter"] = scatter;
  j["sizeJitter"] = sizeJitter;
  j["angleJitter"] = angleJitter;
  j["flow"] = flow;
  j["hardness"] = hardness;
  j["streamline"] = streamline;
  j["correzione_modo"] = correzioneModo;
  j["completa_linea"] = completaLinea;
  j["liscia_spessore"] = lisciaSpessore;
  j["taperIn"] = taperIn;
  j["taperOut"] = taperOut;
  j["pressureToSize"] = pressureToSize;
  j["pressureToOpacity"] = pressureToOpacity;
  j["tiltToAngle"] = tiltToAngle;
  j["followDirection"] = followDirection;
  j["blendModeIndex"] = blendModeIndex;
  j["grainEnabled"] = grainEnabled;
  j["grainAssetId"] = grainAssetId ? Json(*grainAssetId) : Json(nullptr);
  j["grainScale"] = grainScale;
  j["grainRotationRad"] = grainRotationRad;
  j["grainDepth"] = grainDepth;
  j["grainBrightness"] = grainBrightness;
  j["grainContrast"] = grainContrast;
  j["wetMix"] = wetMix;
  j["smudge"] = smudge;
  j["hueJitter"] = hueJitter;
  j["saturationJitter"] = saturationJitter;
  j["brightnessJitter"] = brightnessJitter;
  return j;
}

BrushEngineConfig BrushEngineConfig::fromJson(const Json& o) {
  if (!o.is_object()) throw BrushConfigFormatError("brush settings: not an object");
  constexpr double kIntMin = std::numeric_limits<int>::min();
  constexpr double kIntMax = std::numeric_limits<int>::max();
  const BrushEngineConfig d;
  BrushEngineConfig c;
  c.schemaVersion = readRoundedInt(o, "schemaVersion", d.schemaVersion, kIntMin, kIntMax);
  c.id = readName(o, "id", d.id);
  c.displayName = readName(o, "displayName", d.displayName);
  c.spacing = readDouble(o, "spacing", d.spacing);
  c.scatter = readDouble(o, "scatter", d.scatter);
  c.sizeJitter = readDouble(o, "sizeJitter", d.sizeJitter);
  c.angleJitter = readDouble(o, "angleJitter", d.angleJitter);
  c.flow = readDouble(o, "flow", d.flow);
  c.hardness = readDouble(o, "hardness", d.hardness);
  c.streamline = readDouble(o, "streamline", d.streamline);
  c.correzioneModo = readRoundedInt(o, "correzione_modo", d.correzioneModo, 0, 2);
  c.completaLinea = readBool(o, "completa_linea", d.completaLinea);
  c.lisciaSpessore = readBool(o, "liscia_spessore", d.lisciaSpessore);
  c.taperIn = readDouble(o, "taperIn", d.taperIn);
  c.taperOut = readDouble(o, "taperOut", d.taperOut);
  c.pressureToSize = readDouble(o, "pressureToSize", d.pressureToSize);
  c.pressureToOpacity = readDouble(o, "pressureToOpacity", d.pressureToOpacity);
  c.tiltToAngle = readDouble(o, "tiltToAngle", d.tiltToAngle);
  c.followDirection = readBool(o, "followDirection", d.followDirection);
  c.blendModeIndex = readRoundedInt(o, "blendModeIndex", d.blendModeIndex, 0, kBlendModeCount - 1);
  c.grainEnabled = readBool(o, "grainEnabled", d.grainEnabled);
  if (const Json* g = member(o, "grainAssetId"); g && g->is_string())
    c.grainAssetId = QString::fromStdString(g->get<std::string>());
  c.grainScale = readDouble(o, "grainScale", d.grainScale);
  c.grainRotationRad = readDouble(o, "grainRotationRad", d.grainRotationRad);
  c.grainDepth = readDouble(o, "grainDepth", d.grainDepth);
  c.grainBrightness = readDouble(o, "grainBrightness", d.grainBrightness);
  c.grainContrast = readDouble(o, "grainContrast", d.grainContrast);
  c.wetMix = readDouble(o, "wetMix", d.wetMix);
  c.smudge = readDouble(o, "smudge", d.smudge);
  c.hueJitter = readDouble(o, "hueJitter", d.hueJitter);
  c.saturationJitter = readDouble(o, "saturationJitter", d.saturationJitter);
  c.brightnessJitter = readDouble(o, "brightnessJitter", d.brightnessJitter);
  return c;
}

std::optional<BrushEngineConfig> BrushEngineConfig::tryFromJson(const Json& object) {
  try {
    return fromJson(object);
  } catch (const BrushConfigFormatError&) {
    // Answering nothing is this reader's contract; the caller decides what a bad entry means.
    return std::nullopt;
  }
}

}  // namespace orv
