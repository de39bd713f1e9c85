#include "platform/src/deep_link_source.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QtGlobal>

namespace orv {

DeepLinkSource::DeepLinkSource(std::optional<QUrl> initial) : initial_(std::move(initial)) {}

DeepLinkSource::~DeepLinkSource() = default;

int DeepLinkSource::listen(Listener listener) {
  const int id = nextId_++;
  listeners_.emplace(id, std::move(listener));
  return id;
}

void DeepLinkSource::unlisten(int id) {
  listeners_.erase(id);
}

void DeepLinkSource::deliver(const QUrl& link) {
  // A listener may remove itself or others while being told.
  const std::map<int, Listener> listeners = listeners_;
  for (const auto& [id, listener] : listeners) {
    if (listeners_.count(id)) listener(link);
  }
}

bool DeepLinkSource::serve(const QString& name) {
  // A running studio keeps its socket (listening would replace it); one left behind by a
  // crash answers nobody, and its place is taken.
  QLocalSocket probe;
  probe.connectToServer(name);
  if (probe.waitForConnected(200)) return false;
  delete server_;
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(name)) {
    QLocalServer::removeServer(name);
    if (!server_->listen(name)) return false;
  }
  connect(server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
    }
  });
  return true;
}

// One link a line; anything longer than a link can be is dropped with its connection.
void DeepLinkSource::readFrom(QLocalSocket* socket) {
  while (socket->canReadLine()) {
    const QByteArray line = socket->readLine(kMaxLinkBytes + 1).trimmed();
    const QUrl link(QString::fromUtf8(line), QUrl::StrictMode);
    if (link.isValid() && !link.scheme().isEmpty()) deliver(link);
  }
  if (socket->bytesAvailable() > kMaxLinkBytes) socket->abort();
}

bool DeepLinkSource::forward(const QString& name, const QUrl& link, int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(name);
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write(link.toEncoded() + '\n');
  const bool written = socket.waitForBytesWritten(timeoutMs);
  socket.disconnectFromServer();
  return written;
}

QString DeepLinkSource::standardName() {
  QString user = qEnvironmentVariable("USER", QStringLiteral("user"));
  // The name becomes a file name: nothing from outside may steer it elsewhere.
  user.removeIf([](QChar c) { return !(c.isLetterOrNumber() || c == u'_' || c == u'-'); });
  return QStringLiteral("zr_design-links-") + user;
}

const Provider<std::shared_ptr<DeepLinkSource>> deepLinkSourceProvider([](ProviderRef&) {
  return std::make_shared<DeepLinkSource>();
});

}  // namespace orv
