#include "orv_design_core/src/model/design_layer_kind.h"

#include <array>

namespace orv {

namespace {

constexpr std::array<const char*, 11> kNomi{"clientPhoto", "reference", "measures", "draft",
                                            "migliora",    "variant",   "ink",      "geometry",
                                            "stencil",     "text",      "corpo3d"};

}  // namespace

QString designLayerKindName(DesignLayerKind kind) {
  return QString::fromLatin1(kNomi[static_cast<std::size_t>(kind)]);
}

DesignLayerKind DesignLayerKindCodec::fromName(const std::optional<QString>& name) {
  if (!name) return DesignLayerKind::draft;
  for (std::size_t i = 0; i < kNomi.size(); ++i) {
    if (*name == QLatin1String(kNomi[i])) return static_cast<DesignLayerKind>(i);
  }
  return DesignLayerKind::draft;
}

}  // namespace orv
