#pragma once

// Sign in with Apple from the login screen: the Apple authorisation, the account service,
// and the final step with the legal terms when the service asks for a new account.

#include <qcoro/qcorotask.h>

#include <QString>
#include <optional>

#include "platform/src/provider_container.h"

class QWidget;

namespace zr {

// The whole flow; answers the text to show as an error, or none.
QCoro::Task<std::optional<QString>> entraConApple(QWidget* context, orv::ProviderContainer& container);

}  // namespace zr
