#pragma once

// Listens for the Google sign-in's returning links while a login screen is open and
// hands the accepted ones to it; refused ones are logged with their reason.

#include <QUrl>
#include <functional>
#include <memory>

#include "platform/src/deep_link_source.h"
#include "zr_design/src/core/auth/google_oauth_pending_login.h"

namespace zr {

class CanvasGoogleOAuthLinkHandler {
 public:
  using Callback = std::function<void(const GoogleOAuthCallbackAccettato&)>;

  static CanvasGoogleOAuthLinkHandler& instance();

  // Judges the link the application started with, then every link that arrives.
  void start(std::shared_ptr<orv::DeepLinkSource> links, Callback onCallback);
  void handleUri(const QUrl& link);
  // Stops listening, forgets the callback and cancels the attempt.
  void dispose();

  GoogleOAuthPendingLogin pending;

 private:
  void unsubscribe();

  std::shared_ptr<orv::DeepLinkSource> _links;
  int _sub = 0;
  Callback _onCallback;
};

}  // namespace zr
