#pragma once

// The editor's string-table scope: placed around the workspace and each popup it opens.

#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/localizations_scope.h"

namespace orv::ui {

using AppLocalizationsScope = LocalizationsScope<S>;

}  // namespace orv::ui
