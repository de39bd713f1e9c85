#pragma once

// The kind of a layer; the project file stores it by value name.

#include <QString>
#include <optional>

namespace orv {

enum class DesignLayerKind {
  // Takes no ink: drawing while it is active goes to a new draft layer.
  clientPhoto,
  reference,
  measures,
  // An ordinary drawing layer; the default.
  draft,
  migliora,
  // An AI variant linked to its source layer by parentLayerId.
  variant,
  // An unlinked AI variant; the project reader turns it into draft.
  ink,
  geometry,
  stencil,
  text,
  // Shows a 3D body; takes no ink.
  corpo3d,
};

QString designLayerKindName(DesignLayerKind kind);

namespace DesignLayerKindCodec {
// None, an empty string or an unknown name gives draft.
DesignLayerKind fromName(const std::optional<QString>& name);
}  // namespace DesignLayerKindCodec

}  // namespace orv
