#pragma once

// A movable popup for a panel that is not in the studio yet: its title and one line saying
// so, opened beside its button and closed by a second call or its close button. It is
// registered under its id like every movable popup.

#include <QString>
#include <QWidget>

#include "platform/src/widget_key.h"

namespace orv::ui {

// Opens the placeholder under `id` in the anchor's window, or closes it when open; true when
// it is open afterwards. Without a laid-out anchor it opens in `fallbackHost`, centred.
bool apriChiudiPopupSegnaposto(const QString& id, const QString& titleKey, const WidgetKey* anchor,
                               QWidget* fallbackHost = nullptr);

}  // namespace orv::ui
