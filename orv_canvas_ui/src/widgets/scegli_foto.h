#pragma once

// The shared photo picker for one photo from the gallery.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <optional>

#include "platform/src/file_picker.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

// The picked photo; none when cancelled, and none at once while another pick is open.
QCoro::Task<std::optional<PickedFile>> scegliFoto(ProviderContainer& container);

// The photo's bytes: those the picker gave, else the file read from its path; empty when
// neither can be had.
QByteArray byteDellaFoto(const PickedFile& foto);

}  // namespace orv::ui
