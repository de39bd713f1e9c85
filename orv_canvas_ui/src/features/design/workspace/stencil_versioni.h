#pragma once

// How stencil versions of one source are named: the group that holds them, each version's
// layer name "v<n> · <base>", and the number read back from a name.

#include <QString>
#include <cstdint>

namespace orv::ui {

inline constexpr const char* kStencilVersioniPrefix = "stencil-versioni:";

QString gruppoVersioniDi(const QString& sourceId);
QString nomeVersioneStencil(std::int64_t numero, const QString& base);
// The digits right after a leading lower-case "v"; 0 without them. A digit run too long
// for 64 bits reads as the largest number.
std::int64_t numeroVersione(const QString& name);

}  // namespace orv::ui
