#pragma once

// Asks before the selection's texts become images: they can no longer be typed in after.

#include <QPointer>
#include <QWidget>

#include "platform/src/async.h"

namespace orv::ui {

// True only when the artist confirmed ("trasforma-testo-conferma"); cancel or a tap outside
// the question answers false.
QCoro::Task<bool> chiediTestoInImmagine(QPointer<QWidget> context);

}  // namespace orv::ui
