#include "zr_design/src/core/auth/canvas_auth_state.h"

// A setting shared with the account service.
#ifndef ZR_GUEST_EMAIL_SUFFIX
#define ZR_GUEST_EMAIL_SUFFIX "@ospite.invalid"
#endif

namespace zr {

QString guestEmailSuffix() {
  return QStringLiteral(ZR_GUEST_EMAIL_SUFFIX);
}

CanvasAuthState CanvasAuthState::sessionExpired() {
  CanvasAuthState state;
  state.error = QStringLiteral("session_expired");
  return state;
}

CanvasAuthState CanvasAuthState::copyWith(const CanvasAuthStateChanges& changes) const {
  CanvasAuthState next = *this;
  if (changes.isLoading) next.isLoading = *changes.isLoading;
  if (changes.email) next.email = changes.email;
  if (changes.error) next.error = changes.error;
  if (changes.clearError) next.error.reset();
  if (changes.emailDaConfermare) next.emailDaConfermare = *changes.emailDaConfermare;
  if (!next.emailDaConfermare) {
    next.verificaEntro.reset();
  } else if (changes.verificaEntro) {
    next.verificaEntro = changes.verificaEntro;
  }
  return next;
}

bool CanvasAuthState::senzaEmail() const {
  if (!isLoggedIn) return false;
  if (!email || email->trimmed().isEmpty()) return true;
  return email->toLower().endsWith(guestEmailSuffix().toLower());
}

}  // namespace zr
