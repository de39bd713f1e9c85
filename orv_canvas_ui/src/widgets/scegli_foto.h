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

// Where the photo comes from. This desktop has no camera of its own: a photo "from the
// camera" is chosen through the same picker as one from the gallery.
enum class SorgenteFoto { galleria, fotocamera };

struct OpzioniFoto {
  // A percentage: the photo comes back as a JPEG of this quality.
  std::optional<int> imageQuality;
  // Logical pixels: a wider photo comes back shrunk to this width, its shape kept.
  std::optional<int> maxWidth;
};

// The picked photo; none when cancelled, and none at once while another pick is open. Any
// other failure of the picker reaches the caller. With options, the photo's bytes are the
// photo as asked (a path of the original no longer comes with them).
QCoro::Task<std::optional<PickedFile>> scegliFoto(ProviderContainer& container,
                                                  SorgenteFoto sorgente = SorgenteFoto::galleria,
                                                  OpzioniFoto opzioni = {});

// The picked photos in the order chosen, each with its path and, where the platform gives
// them, its bytes; empty when none was picked, and at once while another pick is open.
QCoro::Task<std::vector<PickedFile>> scegliPiuFoto(ProviderContainer& container, OpzioniFoto opzioni = {});

// The photo's bytes: those the picker gave, else the file read from its path; empty when
// neither can be had.
QByteArray byteDellaFoto(const PickedFile& foto);

// Whether the bytes hold a picture of a format the studio reads. The desktop's picker hands
// over whatever file was chosen under a picture's name, which a phone's picker never does.
bool eUnaFoto(const QByteArray& bytes);

}  // namespace orv::ui
