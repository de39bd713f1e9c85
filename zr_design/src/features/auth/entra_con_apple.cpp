#include "zr_design/src/features/auth/entra_con_apple.h"

#include <QPointer>
#include <QWidget>

#include "platform/src/json/json.h"
#include "zr_design/src/core/auth/canvas_apple_login_outcome.h"
#include "zr_design/src/core/auth/canvas_apple_sign_in.h"
#include "zr_design/src/core/auth/canvas_auth_provider.h"
#include "zr_design/src/core/i18n/app_localizations_scope.h"
#include "zr_design/src/features/auth/ultimo_passo_dialog.h"

namespace zr {
namespace {

// The answer for the last outcome: none where the sign-in state tells the result itself.
std::optional<QString> testoDellEsito(CanvasAppleLoginOutcome outcome, const S& s) {
  switch (outcome) {
    case CanvasAppleLoginOutcome::success:
    case CanvasAppleLoginOutcome::failed:
      return std::nullopt;
    case CanvasAppleLoginOutcome::signupRequired:
      return s.t(QStringLiteral("iscrizione.non_creato"));
    case CanvasAppleLoginOutcome::createRequired:
      return s.auth(QStringLiteral("apple_sign_in_create_required"));
    case CanvasAppleLoginOutcome::conflict:
      return s.auth(QStringLiteral("apple_sign_in_conflict"));
  }
  return std::nullopt;
}

}  // namespace

QCoro::Task<std::optional<QString>> entraConApple(QWidget* context, orv::ProviderContainer& container) {
  const QPointer<QWidget> mounted = context;
  const std::shared_ptr<const S> s = AppLocalizationsScope::of(context);
  const std::shared_ptr<CanvasAuthNotifier> auth = container.notifier(canvasAuthProvider);
  const AppleAccesso accesso = container.read(appleAccessoProvider);
  try {
    const CanvasAppleSignInResult result = co_await accesso();
    if (!mounted) co_return std::nullopt;
    CanvasAppleLoginOutcome outcome = co_await auth->loginWithApple(result.toPayload(false, false));
    if (!mounted) co_return std::nullopt;
    if (outcome == CanvasAppleLoginOutcome::signupRequired) {
      const std::optional<bool> consent =
          co_await mostraUltimoPasso(mounted, result.email.value_or(QString()));
      if (consent != true || !mounted) co_return std::nullopt;
      outcome = co_await auth->loginWithApple(result.toPayload(true, true));
      if (!mounted) co_return std::nullopt;
    }
    co_return testoDellEsito(outcome, *s);
  } catch (const CanvasAppleSignInCancelled&) {
    // The artist closed the sign-in: there is nothing to tell.
    co_return std::nullopt;
  } catch (const std::exception&) {
    if (!mounted) co_return std::nullopt;
    co_return s->auth(QStringLiteral("apple_sign_in_error"));
  }
}

}  // namespace zr
