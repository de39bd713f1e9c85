#pragma once

// What the screens know of the studio-account sign-in: whether a session is open, who
// it belongs to, whether its e-mail still waits for confirmation, and the error code of
// the last failed operation.

#include <QDateTime>
#include <QString>
#include <optional>

namespace zr {

// The fields a copy replaces; those not given are kept.
struct CanvasAuthStateChanges {
  std::optional<bool> isLoading;
  std::optional<QString> email;
  std::optional<QString> error;
  bool clearError = false;  // wins over error
  std::optional<bool> emailDaConfermare;
  std::optional<QDateTime> verificaEntro;

  CanvasAuthStateChanges& loading(bool value) { return set(isLoading, value); }
  CanvasAuthStateChanges& withEmail(QString value) { return set(email, std::move(value)); }
  CanvasAuthStateChanges& withError(QString value) { return set(error, std::move(value)); }
  CanvasAuthStateChanges& withoutError() {
    clearError = true;
    return *this;
  }
  CanvasAuthStateChanges& confirmationPending(bool value) { return set(emailDaConfermare, value); }
  CanvasAuthStateChanges& deadline(std::optional<QDateTime> value) {
    verificaEntro = std::move(value);
    return *this;
  }

 private:
  template <typename T, typename V>
  CanvasAuthStateChanges& set(std::optional<T>& field, V value) {
    field = std::move(value);
    return *this;
  }
};

struct CanvasAuthState {
  bool isLoading = false;
  bool isLoggedIn = false;
  std::optional<QString> email;
  std::optional<QString> studioId;
  std::optional<QString> error;
  bool emailDaConfermare = false;
  std::optional<QDateTime> verificaEntro;  // only while emailDaConfermare

  static CanvasAuthState signedOut() { return {}; }
  static CanvasAuthState sessionExpired();

  // isLoggedIn and studioId are always kept; the deadline only survives while the
  // confirmation is still pending.
  CanvasAuthState copyWith(const CanvasAuthStateChanges& changes) const;

  // A signed-in account without a real e-mail address.
  bool senzaEmail() const;

  bool operator==(const CanvasAuthState&) const = default;
};

// The fixed ending of the placeholder addresses the account service gives guest accounts.
QString guestEmailSuffix();

}  // namespace zr
