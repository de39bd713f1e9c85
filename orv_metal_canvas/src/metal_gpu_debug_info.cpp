#include "orv_metal_canvas/src/metal_gpu_debug_info.h"

#include <QString>
#include <stdexcept>

#include "platform/src/json/json.h"

namespace orv::metal {

namespace {

const Json* present(const Json& map, const char* key) {
  if (!map.is_object()) return nullptr;
  const auto it = map.find(key);
  return it == map.end() || it->is_null() ? nullptr : &*it;
}

[[noreturn]] void wrongType(const char* key) {
  throw std::invalid_argument(std::string("getGpuDebugInfo: ") + key + " has the wrong type");
}

bool readBool(const Json& map, const char* key) {
  const Json* v = present(map, key);
  if (!v) return false;
  if (!v->is_boolean()) wrongType(key);
  return v->get<bool>();
}

std::int64_t readInt(const Json& map, const char* key) {
  const Json* v = present(map, key);
  if (!v) return 0;
  if (!v->is_number_integer()) wrongType(key);
  return v->get<std::int64_t>();
}

std::string readText(const Json& map, const char* key) {
  const Json* v = present(map, key);
  if (!v) return "?";
  if (!v->is_string()) wrongType(key);
  return v->get<std::string>();
}

}  // namespace

MetalGpuDebugInfo MetalGpuDebugInfo::fromMap(const Json& map) {
  MetalGpuDebugInfo info;
  info.pipelineOK = readBool(map, "pipelineOK");
  info.brushPipelineOK = readBool(map, "brushPipelineOK");
  info.lastInstanceCount = readInt(map, "lastInstanceCount");
  info.canvasSize = readText(map, "canvasSize");
  info.metallibFound = readBool(map, "metallibFound");
  info.shaderLoadSource = readText(map, "shaderLoadSource");
  info.shaderBundlePath = readText(map, "shaderBundlePath");
  info.inkBytes = readInt(map, "inkBytes");
  info.imageBytes = readInt(map, "imageBytes");
  info.snapshotBytes = readInt(map, "snapshotBytes");
  info.ringBytes = readInt(map, "ringBytes");
  return info;
}

std::string MetalGpuDebugInfo::_bundleTail() const {
  const std::u32string path = QString::fromStdString(shaderBundlePath).toStdU32String();
  if (path.size() <= 48) return shaderBundlePath;
  return (QStringLiteral("…") + QString::fromStdU32String(path.substr(path.size() - 48))).toStdString();
}

std::string MetalGpuDebugInfo::toString() const {
  return std::string("pipeline=") + (pipelineOK ? "OK" : "FAIL") +
         " brush=" + (brushPipelineOK ? "OK" : "nil") + " lib=" + (metallibFound ? "yes" : "NO") +
         " src=" + shaderLoadSource + " inst=" + std::to_string(lastInstanceCount) + " size=" + canvasSize +
         " bnd=" + _bundleTail();
}

}  // namespace orv::metal
