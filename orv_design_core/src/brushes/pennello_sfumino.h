#pragma once

// The fragment program of the smudge brush for the CPU painter, loaded once per process.

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <optional>

namespace orv {

// The program's source, or none when neither asset path loads. Never fails; after a
// failed load the next call tries again.
QCoro::Task<std::optional<QByteArray>> caricaSfuminoPerIlPainter();

}  // namespace orv
