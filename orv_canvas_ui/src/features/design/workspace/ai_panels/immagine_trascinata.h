#pragma once

// The picture a drag carries, as encoded bytes: its image data as PNG, or a local file's
// bytes; empty when it carries neither.

#include <QByteArray>

class QMimeData;

namespace orv::ui {

QByteArray byteDellImmagineTrascinata(const QMimeData* mime);

}  // namespace orv::ui
