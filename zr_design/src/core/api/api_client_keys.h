#pragma once

// The stored names of the back-end client's session values: secure keys for tokens,
// plain preferences for the rest.

#include <QString>
#include <QStringList>

namespace zr::api_keys {

inline const QString kDeviceToken = QStringLiteral("orv_canvas_device_token");
inline const QString kDashToken = QStringLiteral("orv_canvas_dash_token");
inline const QString kStudioId = QStringLiteral("orv_canvas_dash_studio_id");
inline const QString kEmail = QStringLiteral("orv_canvas_dash_email");
inline const QString kOrvApiBaseUrl = QStringLiteral("orv_canvas_orvapi_base_url");
inline const QString kBaseUrl = QStringLiteral("orv_canvas_base_url");
inline const QString kGuestToken = QStringLiteral("orv_canvas_senza_email_token");
inline const QString kGuestStudioId = QStringLiteral("orv_canvas_senza_email_studio_id");

// The secure keys the client and the sign-in state read as a start sets them up.
inline const QStringList kReadAtStart{kDeviceToken, kDashToken, kGuestToken};

}  // namespace zr::api_keys
