#pragma once

// The login screen opened over a whole window as a full-screen page; it goes away when
// the screen is done (signed in, or left without an account).

#include <qcoro/qcorotask.h>

#include <QWidget>

#include "platform/src/provider_container.h"

namespace zr {

// Completes when the page has closed.
QCoro::Task<> apriAccessoSu(QWidget* window, orv::ProviderContainer& container);
// apriAccessoSu on the window of a widget.
QCoro::Task<> apriAccesso(QWidget* context, orv::ProviderContainer& container);

}  // namespace zr
