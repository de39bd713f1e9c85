#include "zr_design/src/core/legal/device_legal_prefs.h"

#include "platform/src/preferences.h"

namespace zr {

bool DeviceLegalPrefs::needsAcceptance(const orv::Preferences& prefs) {
  return prefs.getString(QLatin1String(kPrivacyKey)) != QLatin1String(kPrivacyVersion) ||
         prefs.getString(QLatin1String(kTermsKey)) != QLatin1String(kTermsVersion);
}

// Every start the back end lets through marks the device again: a version already stored is
// not written (each write rewrites the preferences file).
bool DeviceLegalPrefs::markAccepted(orv::Preferences& prefs) {
  const auto keep = [&prefs](const char* key, const char* version) {
    return prefs.getString(QLatin1String(key)) == QLatin1String(version) ||
           prefs.setString(QLatin1String(key), QLatin1String(version)).ok();
  };
  return keep(kPrivacyKey, kPrivacyVersion) && keep(kTermsKey, kTermsVersion);
}

}  // namespace zr
