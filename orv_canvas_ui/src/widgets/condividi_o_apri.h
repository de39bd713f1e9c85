#pragma once

// Written files handed on the way the platform allows: to the system's share sheet where
// it has one; where it has none (the desktop), a single file opens with its default program
// and a notice says where the files are.

#include <QRectF>
#include <QString>
#include <vector>

#include "platform/src/share_sheet.h"

class QWidget;

namespace orv::ui {

// How long the notice naming the files stays, in milliseconds.
inline constexpr int kCondivisoAvvisoMs = 5000;

// True when the share sheet was shown. Otherwise one file is opened with its default
// program (several are not), and the notice nearest `noticeContext` (none without one)
// shows "design.exported", ": " and the first file's path, as a success, for 5 seconds.
bool condividiOApri(const std::vector<SharedFile>& files, const QString& subject, const QRectF& anchor,
                    const QWidget* noticeContext);

}  // namespace orv::ui
