#pragma once

// Incoming deep links: the link the application was started with, and the links that
// arrive while it runs, which a second start of the program forwards over a local socket
// that only this user can reach.

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/src/provider_container.h"

class QLocalServer;
class QLocalSocket;

namespace orv {

class DeepLinkSource final : public QObject {
  Q_OBJECT

 public:
  using Listener = std::function<void(const QUrl&)>;
  static constexpr qint64 kMaxLinkBytes = 4096;

  explicit DeepLinkSource(std::optional<QUrl> initial = std::nullopt);
  ~DeepLinkSource() override;

  const std::optional<QUrl>& initialLink() const { return initial_; }

  // Listeners hear every link that arrives from now on; the id removes one.
  int listen(Listener listener);
  void unlisten(int id);
  void deliver(const QUrl& link);

  // Serves the socket of that name (this user only). False when it cannot.
  bool serve(const QString& name);
  // Hands the link to the instance serving that name; false when none answers.
  static bool forward(const QString& name, const QUrl& link, int timeoutMs = 2000);
  // The socket name of this user's running studio.
  static QString standardName();

 private:
  void readFrom(QLocalSocket* socket);

  std::optional<QUrl> initial_;
  std::map<int, Listener> listeners_;
  int nextId_ = 1;
  QLocalServer* server_ = nullptr;
};

// The application's source; an empty one unless the start-up hands in its own.
extern const Provider<std::shared_ptr<DeepLinkSource>> deepLinkSourceProvider;

}  // namespace orv
