#pragma once

// The application's string-table scope, placed by the root screen around its pages.

#include "platform/src/localizations_scope.h"
#include "zr_design/src/core/i18n/app_localizations.h"

namespace zr {

using AppLocalizationsScope = orv::LocalizationsScope<S>;

}  // namespace zr
