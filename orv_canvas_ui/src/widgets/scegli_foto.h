#pragma once

// The one entry to the platform's photo picker, for one photo or several. One pick is open
// at a time: a second tap on a photo button while the picker is open answers nothing and
// opens nothing.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <optional>
#include <vector>

#include "platform/src/file_picker.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

// The picked photo; none when cancelled, and none at once while another pick is open. Any
// other failure of the picker reaches the caller.
QCoro::Task<std::optional<PickedFile>> scegliFoto(ProviderContainer& container);

// The picked photos in the order chosen, each with its path and, where the platform gives
// them, its bytes; empty when none was picked, and at once while another pick is open.
QCoro::Task<std::vector<PickedFile>> scegliPiuFoto(ProviderContainer& container);

// The photo's bytes: those the picker gave, else the file read from its path; empty when
// neither can be had.
QByteArray byteDellaFoto(const PickedFile& foto);

}  // namespace orv::ui
