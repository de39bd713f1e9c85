#pragma once

// GLB files built by hand for the tests: a JSON root and a BIN chunk laid out as the format
// says, with helpers that append typed lists to the BIN and name them in views and
// accessors.

#include <QByteArray>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/src/json/json.h"

namespace orv {

class GlbDiProva {
 public:
  Json root = Json::object();
  QByteArray bin;

  GlbDiProva() {
    root["asset"] = {{"version", "2.0"}};
    root["bufferViews"] = Json::array();
    root["accessors"] = Json::array();
  }

  template <typename T>
  int vista(const std::vector<T>& valori) {
    const qsizetype offset = bin.size();
    bin.append(reinterpret_cast<const char*>(valori.data()), qsizetype(valori.size() * sizeof(T)));
    while (bin.size() % 4) bin.append('\0');
    root["bufferViews"].push_back(
        {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", valori.size() * sizeof(T)}});
    return int(root["bufferViews"].size()) - 1;
  }

  template <typename T>
  int accessore(const std::vector<T>& valori, int componenti, int tipo) {
    root["accessors"].push_back({{"bufferView", vista(valori)},
                                 {"componentType", tipo},
                                 {"count", valori.size() / std::size_t(componenti)}});
    return int(root["accessors"].size()) - 1;
  }
  int float3(const std::vector<float>& v) { return accessore(v, 3, 5126); }
  int float2(const std::vector<float>& v) { return accessore(v, 2, 5126); }
  int float4(const std::vector<float>& v) { return accessore(v, 4, 5126); }
  int u32(const std::vector<std::uint32_t>& v) { return accessore(v, 1, 5125); }

  // A mesh of one primitive per entry of `primitive`, one node using it, one scene.
  void unaMaglia(const std::vector<Json>& primitive) {
    root["meshes"] = Json::array({Json{{"primitives", primitive}}});
    root["nodes"] = Json::array({Json{{"mesh", 0}}});
    root["scenes"] = Json::array({Json{{"nodes", Json::array({0})}}});
    root["scene"] = 0;
  }

  QByteArray bytes() const { return file(dumpJson(root), bin); }

  // The GLB of a JSON text and a BIN, without padding the JSON (so tests can misalign it).
  static QByteArray file(std::string json, const QByteArray& bin, bool pad = true) {
    if (pad) {
      while (json.size() % 4) json.push_back(' ');
    }
    QByteArray out;
    const auto u32le = [&out](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    u32le(0x46546C67);
    u32le(2);
    u32le(0);
    u32le(std::uint32_t(json.size()));
    u32le(0x4E4F534A);
    out.append(json.data(), qsizetype(json.size()));
    while (out.size() % 4) out.append('\0');
    u32le(std::uint32_t(bin.size()));
    u32le(0x004E4942);
    out.append(bin);
    const std::uint32_t total = std::uint32_t(out.size());
    std::memcpy(out.data() + 8, &total, 4);
    return out;
  }
};

}  // namespace orv
