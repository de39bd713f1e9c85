#pragma once

// The versions of the privacy policy and the terms of service this device accepted, kept
// in the preferences: a device asks again whenever the studio ships a newer version.

#include <QString>

namespace orv {
class Preferences;
}

namespace zr {

class DeviceLegalPrefs {
 public:
  // The versions published now.
  static constexpr const char* kPrivacyVersion = "3.0";
  static constexpr const char* kTermsVersion = "1.1";
  static constexpr const char* kPrivacyKey = "orv_canvas_legal_privacy_v";
  static constexpr const char* kTermsKey = "orv_canvas_legal_terms_v";

  // False only when both stored versions are the current ones.
  static bool needsAcceptance(const orv::Preferences& prefs);
  // Stores the current versions not stored yet, privacy first; false when the store refused one.
  static bool markAccepted(orv::Preferences& prefs);
};

}  // namespace zr
