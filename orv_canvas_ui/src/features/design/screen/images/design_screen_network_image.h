#pragma once

// Loads a picture the project names by address: the back end's own host with the
// signed-in session, any other host without a credential, "file://" only inside the
// application's folders.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"

namespace orv::ui {

// The bytes at the address; an empty answer and every failure reach the caller.
QCoro::Task<QByteArray> _downloadNetworkBytes(DesignScreenState& state, QString url);
// None when it cannot be fetched or decoded; the failure is logged.
QCoro::Task<std::optional<QImage>> _loadNetworkImage(DesignScreenState& state, QString url);

}  // namespace orv::ui
