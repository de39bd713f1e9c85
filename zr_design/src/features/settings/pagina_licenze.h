#pragma once

// The licence page of the settings: the packages whose licences the application registered,
// and the text of the one chosen. It covers the window until closed (its button or Escape).

#include <QWidget>

#include "platform/src/provider_container.h"

namespace zr {

// Opens the page over the window of the context; gathers the licences as it opens. While
// open it is the newest overlay of the workspace's back, so Escape closes the page, not
// the screen under it.
QWidget* apriPaginaLicenze(QWidget* context, orv::ProviderContainer& container);

}  // namespace zr
