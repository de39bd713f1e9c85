#include "zr_design/src/core/api/account_route_bodies.h"

#include "platform/src/json/json.h"

namespace zr::account_bodies {

QString lowerTrim(const QString& text) {
  return text.trimmed().toLower();
}

QString upperTrim(const QString& text) {
  return text.trimmed().toUpper();
}

orv::Json loginWithVelmora(const QString& email, const QString& password, const QString& studioId) {
  return {{"studio_id", studioId.trimmed()}, {"email", email.trimmed()}, {"password", password}};
}

orv::Json loginByEmail(const QString& email, const QString& password) {
  return {{"email", lowerTrim(email)}, {"password", password}};
}

orv::Json registerAccount(const QString& email, const QString& name, const QString& password,
                          const QString& studioId) {
  orv::Json body = {{"studio_name", name.trimmed()}, {"owner_name", name.trimmed()},
                    {"email", lowerTrim(email)},     {"password", password},
                    {"privacy_accepted", true},      {"terms_accepted", true},
                    {"account_type", "artist"}};
  if (!studioId.isEmpty()) body["studio_id"] = studioId;
  return body;
}

orv::Json startGoogleDesignLogin(const QString& appNonce) {
  return {{"flow", "design"}, {"return_url", "zrdesign://oauth-callback"}, {"app_nonce", appNonce}};
}

orv::Json exchangeGoogleAuthCode(const QString& appNonce, const QString& code) {
  return {{"code", code}, {"app_nonce", appNonce}};
}

orv::Json createGoogleAccount(const QString& appNonce, const QString& signupCode) {
  return {{"signup_code", signupCode},
          {"app_nonce", appNonce},
          {"privacy_accepted", true},
          {"terms_accepted", true}};
}

orv::Json emailOnly(const QString& email) {
  return {{"email", lowerTrim(email)}};
}

orv::Json verifyEmailCode(const QString& code, const QString& email) {
  return {{"token", upperTrim(code)}, {"email", lowerTrim(email)}};
}

orv::Json resetPassword(const QString& code, const QString& email, const QString& newPassword) {
  orv::Json body = {{"token", upperTrim(code)}, {"new_password", newPassword}};
  if (!lowerTrim(email).isEmpty()) body["email"] = lowerTrim(email);
  return body;
}

orv::Json completaAccountSenzaEmail(const QString& email, const QString& name, const QString& password) {
  return {{"name", name.trimmed()},
          {"email", lowerTrim(email)},
          {"password", password},
          {"privacy_accepted", true},
          {"terms_accepted", true}};
}

orv::Json unisciSenzaEmail(const QString& guestToken) {
  return {{"token_senza_email", guestToken}};
}

orv::Json legalVersions() {
  return {{"privacy_version", kPrivacyVersion}, {"terms_version", kTermsVersion}};
}

orv::Json deleteAccountCode(const QString& studioId) {
  return {{"studio_id", studioId}};
}

orv::Json deleteStudioAccount(const QString& emailCode, const QString& password, const QString& studioId) {
  orv::Json body = orv::Json::object();
  if (!password.isEmpty()) {
    body["password"] = password;
  } else if (!emailCode.trimmed().isEmpty()) {
    body["email_code"] = emailCode.trimmed();
  }
  body["confirmation"] = "DELETE";
  body["studio_id"] = studioId;
  return body;
}

}  // namespace zr::account_bodies
