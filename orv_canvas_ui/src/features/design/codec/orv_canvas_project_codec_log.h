#pragma once

// The log prefix of every part of the project codec.

#include <QStringView>

namespace orv::ui {

inline constexpr QStringView kProjectCodecTag = u"[project_codec] ";

}  // namespace orv::ui
