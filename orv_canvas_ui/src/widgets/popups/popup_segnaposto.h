#pragma once

// A movable popup beside its button, opened by one call and closed by a second call or its
// close button, registered under its id like every movable popup; the placeholder one, for
// a panel that is not in the studio yet, holds its title and one line saying so.

#include <QString>
#include <QWidget>
#include <functional>

#include "platform/src/base/widget_key.h"

namespace orv::ui {

// Opens the placeholder under `id` in the anchor's window, or closes it when open; true when
// it is open afterwards. Without a laid-out anchor it opens in `fallbackHost`, centred.
bool apriChiudiPopupSegnaposto(const QString& id, const QString& titleKey, const WidgetKey* anchor,
                               QWidget* fallbackHost = nullptr, int width = 280);

// The same for a popup whose body `makeBody` builds when it opens, `width` wide; `onClose`
// runs however it closes.
bool apriChiudiPopupConCorpo(const QString& id, const QString& titleKey, const WidgetKey* anchor,
                             QWidget* fallbackHost, const std::function<QWidget*()>& makeBody,
                             int width = 280, std::function<void()> onClose = {});

}  // namespace orv::ui
