#pragma once

// The request bodies of the account routes, built outside the coroutines that send them
// (key order is what the server receives).

#include <QString>

#include "platform/src/json/json_fwd.h"
#include "zr_design/src/core/legal/device_legal_prefs.h"

namespace zr::account_bodies {

inline constexpr const char* kPrivacyVersion = DeviceLegalPrefs::kPrivacyVersion;
inline constexpr const char* kTermsVersion = DeviceLegalPrefs::kTermsVersion;

QString lowerTrim(const QString& text);
QString upperTrim(const QString& text);

orv::Json loginWithVelmora(const QString& email, const QString& password, const QString& studioId);
orv::Json loginByEmail(const QString& email, const QString& password);
orv::Json registerAccount(const QString& email, const QString& name, const QString& password,
                          const QString& studioId);
orv::Json startGoogleDesignLogin(const QString& appNonce);
orv::Json exchangeGoogleAuthCode(const QString& appNonce, const QString& code);
orv::Json createGoogleAccount(const QString& appNonce, const QString& signupCode);
orv::Json emailOnly(const QString& email);
orv::Json verifyEmailCode(const QString& code, const QString& email);
orv::Json resetPassword(const QString& code, const QString& email, const QString& newPassword);
orv::Json completaAccountSenzaEmail(const QString& email, const QString& name, const QString& password);
orv::Json unisciSenzaEmail(const QString& guestToken);
orv::Json legalVersions();
orv::Json deleteAccountCode(const QString& studioId);
orv::Json deleteStudioAccount(const QString& emailCode, const QString& password, const QString& studioId);

}  // namespace zr::account_bodies
