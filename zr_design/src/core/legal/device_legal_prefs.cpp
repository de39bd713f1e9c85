#include "zr_design/src/core/legal/device_legal_prefs.h"

#include "platform/src/preferences.h"

namespace zr {

bool DeviceLegalPrefs::needsAcceptance(const orv::Preferences& prefs) {
  return prefs.getString(QLatin1String(kPrivacyKey)) != QLatin1String(kPrivacyVersion) ||
         prefs.getString(QLatin1String(kTermsKey)) != QLatin1String(kTermsVersion);
}

bool DeviceLegalPrefs::markAccepted(orv::Preferences& prefs) {
  if (!prefs.setString(QLatin1String(kPrivacyKey), QLatin1String(kPrivacyVersion)).ok()) return false;
  return prefs.setString(QLatin1String(kTermsKey), QLatin1String(kTermsVersion)).ok();
}

}  // namespace zr
