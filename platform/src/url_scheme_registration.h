#pragma once

// Tells the desktop that this program opens the links of a scheme, so that a browser hands
// such a link to it as its start argument (the running instance then receives it through
// the deep-link source).

#include <QString>

#include "platform/src/base/status.h"

namespace orv {

struct UrlSchemeHandler {
  QString scheme;      // "zrdesign"
  QString executable;  // the program to start, an absolute path
  QString name;        // shown by the desktop where it lists handlers
};

// Windows: HKEY_CURRENT_USER\Software\Classes\<scheme>. Elsewhere: a hidden desktop entry in
// the user's data folder and the scheme's default in the user's "mimeapps.list". A file
// that already says the same is left as it is.
Status registerUrlScheme(const UrlSchemeHandler& handler);

// The desktop-entry form with its folders given (the data home holds "applications", the
// config home "mimeapps.list").
Status registerUrlSchemeIn(const UrlSchemeHandler& handler, const QString& dataHome,
                           const QString& configHome);

// The desktop entry's file name for a scheme: "<scheme>-link-handler.desktop".
QString urlSchemeDesktopFileName(const QString& scheme);

}  // namespace orv
