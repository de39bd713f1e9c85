#include "orv_canvas_ui/src/storage/cloud/canvas_drive_authorizer.h"

#include <qcoro/qcorotimer.h>

#include <QDateTime>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

#include "platform/src/json.h"
#include "platform/src/logger.h"
#include "platform/src/url_launcher.h"

namespace orv::ui {
namespace {

constexpr qsizetype kHeadLimit = 16 * 1024;

const char kPagina[] =
    "<!DOCTYPE html><html lang=\"it\"><head><meta charset=\"utf-8\"><title>Velmora Design</title></head>"
    "<body style=\"font-family: system-ui, sans-serif; text-align: center; padding: 40px;\">"
    "<h1>Fatto.</h1><p>Puoi chiudere questa finestra e tornare a Velmora Design.</p></body></html>";

QByteArray loopbackRisposta(int status, const QByteArray& type, const QByteArray& body) {
  const QByteArray reason = status == 200 ? "OK" : "Not Found";
  return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\nContent-Type: " + type +
         "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// The request target of the head's first line ("GET /?code=… HTTP/1.1"), or none.
std::optional<QString> loopbackBersaglio(const QByteArray& head) {
  const QList<QByteArray> parts = head.left(head.indexOf("\r\n")).split(' ');
  if (parts.size() < 3 || !parts[1].startsWith('/')) return std::nullopt;
  return QString::fromLatin1(parts[1]);
}

// Whether the request is the browser coming back: the redirect path with the sign-in's
// answer on it. Anything else (a favicon, say) is answered 404 and the wait goes on.
bool eRitorno(const QString& target) {
  const QUrl url(QStringLiteral("http://127.0.0.1") + target);
  const QUrlQuery query(url);
  return url.path() == QLatin1String("/") &&
         (query.hasQueryItem(QStringLiteral("state")) || query.hasQueryItem(QStringLiteral("code")) ||
          query.hasQueryItem(QStringLiteral("error")));
}

std::int64_t loopbackAdessoMs() {
  return QDateTime::currentMSecsSinceEpoch();
}

// Sockets and the server are looked at every few milliseconds: the wait lives on the one
// event loop, and nothing here is hot.
constexpr std::chrono::milliseconds kPasso{10};

// Reads the request head within the time left; none when the socket ends or time runs out.
QCoro::Task<std::optional<QByteArray>> loopbackTesta(QTcpSocket* socket, std::int64_t deadlineMs) {
  QByteArray head;
  while (!head.contains("\r\n\r\n") && head.size() < kHeadLimit) {
    if (loopbackAdessoMs() >= deadlineMs) co_return std::nullopt;
    if (socket->bytesAvailable() > 0) {
      head += socket->readAll();
      continue;
    }
    if (socket->state() != QAbstractSocket::ConnectedState) co_return std::nullopt;
    co_await QCoro::sleepFor(kPasso);
  }
  co_return head;
}

QCoro::Task<void> loopbackRispondi(QTcpSocket* socket, QByteArray reply) {
  socket->write(reply);
  const std::int64_t until = loopbackAdessoMs() + 2000;
  while (socket->bytesToWrite() > 0 && socket->state() == QAbstractSocket::ConnectedState &&
         loopbackAdessoMs() < until)
    co_await QCoro::sleepFor(kPasso);
  socket->disconnectFromHost();
  socket->deleteLater();
}

}  // namespace

QString CanvasDriveAuthorizer::refreshKey() {
  return QStringLiteral("zr_cloud_refresh_") + QStringLiteral("drive");
}

QCoro::Task<> CanvasDriveAuthorizer::dimenticaTutto(SecureStore& store) {
  try {
    const QString key = refreshKey();
    co_await store.remove(key);
  } catch (const std::exception& error) {
    Logger::instance().print(QStringLiteral("CanvasDriveAuthorizer: archivio sicuro non scrivibile: ") +
                             QString::fromUtf8(error.what()));
  }
}

QString CanvasDriveAuthorizer::driveRedirectLoopback(int port) {
  return QStringLiteral("http://127.0.0.1:%1/").arg(port);
}

std::function<QCoro::Task<std::optional<Json>>(Json)> CanvasDriveAuthorizer::comeGancio() {
  std::shared_ptr<CanvasDriveAuthorizer> self = shared_from_this();
  return [self](Json request) { return self->gancio(std::move(request)); };
}

QCoro::Task<std::optional<Json>> CanvasDriveAuthorizer::gancio(Json request) {
  // Held for the whole step: the host may drop its hook meanwhile.
  const std::shared_ptr<CanvasDriveAuthorizer> keep = shared_from_this();
  const std::optional<CanvasOAuthRichiesta> asked = CanvasOAuthRichiesta::fromJson(request);
  const QString step = asked ? canvasOAuthPassoName(asked->passo) : QStringLiteral("?");
  CanvasOAuthEsito esito;
  try {
    if (!asked) throw std::invalid_argument("richiesta illeggibile");
    switch (asked->passo) {
      case CanvasOAuthPasso::autorizzazione:
        esito = co_await _loopback(*asked);
        break;
      case CanvasOAuthPasso::letturaSegreto:
        esito.segreto = co_await _leggiSegreto();
        break;
      case CanvasOAuthPasso::conservazioneSegreto:
        co_await _scriviSegreto(asked->segreto);
        break;
    }
  } catch (const std::exception& error) {
    logLine(u"CanvasDriveAuthorizer: ",
            QStringLiteral("passo %1 fallito: %2").arg(step, QString::fromUtf8(error.what())));
    esito = CanvasOAuthEsito{};
    esito.errore = QStringLiteral("errore_host");
  }
  co_return esito.toJson();
}

QCoro::Task<CanvasOAuthEsito> CanvasDriveAuthorizer::_loopback(CanvasOAuthRichiesta request) {
  CanvasOAuthEsito esito;
  auto server = std::make_unique<QTcpServer>();
  if (!server->listen(QHostAddress::LocalHost, 0)) {
    logLine(u"CanvasDriveAuthorizer: ", QStringLiteral("loopback non disponibile: ") + server->errorString());
    esito.errore = QStringLiteral("porta_occupata");
    co_return esito;
  }
  const int port = server->serverPort();
  const QString redirect = driveRedirectLoopback(port);
  bool opened = false;
  try {
    opened = UrlLauncher::open(request.urlCon(redirect));
    if (!opened)
      logLine(u"CanvasDriveAuthorizer: ", QStringLiteral("browser non aperto: rifiutato dal sistema"));
  } catch (const std::exception& error) {
    logLine(u"CanvasDriveAuthorizer: ",
            QStringLiteral("browser non aperto: ") + QString::fromUtf8(error.what()));
  }
  if (!opened) {
    server->close();
    esito.errore = QStringLiteral("browser_non_apribile");
    co_return esito;
  }
  const std::int64_t deadline = loopbackAdessoMs() + attesa_.count();
  for (;;) {
    const std::int64_t left = deadline - loopbackAdessoMs();
    if (left > 0 && !server->hasPendingConnections()) {
      co_await QCoro::sleepFor(kPasso);
      continue;
    }
    QTcpSocket* socket = left > 0 ? server->nextPendingConnection() : nullptr;
    if (!socket) {
      server->close();
      esito.errore = QStringLiteral("timeout");
      co_return esito;
    }
    const std::optional<QByteArray> head = co_await loopbackTesta(socket, deadline);
    const std::optional<QString> target = head ? loopbackBersaglio(*head) : std::nullopt;
    if (!target || !eRitorno(*target)) {
      const QByteArray notFound = loopbackRisposta(404, "text/plain; charset=utf-8", "Not Found");
      co_await loopbackRispondi(socket, notFound);
      continue;
    }
    const QByteArray done = loopbackRisposta(200, "text/html; charset=utf-8", QByteArray(kPagina));
    co_await loopbackRispondi(socket, done);
    server->close();
    esito.ritorno = QStringLiteral("http://127.0.0.1:%1").arg(port) + *target;
    esito.redirect = redirect;
    co_return esito;
  }
}

QCoro::Task<void> CanvasDriveAuthorizer::_scriviSegreto(std::optional<QString> secret) {
  try {
    const QString key = refreshKey();
    if (!secret || secret->isEmpty()) {
      co_await store_->remove(key);
    } else {
      co_await store_->write(key, *secret);
    }
  } catch (const std::exception& error) {
    logLine(u"CanvasDriveAuthorizer: ",
            QStringLiteral("archivio sicuro non scrivibile: ") + QString::fromUtf8(error.what()));
  }
}

QCoro::Task<std::optional<QString>> CanvasDriveAuthorizer::_leggiSegreto() {
  try {
    const QString key = refreshKey();
    std::optional<QString> stored = co_await store_->read(key);
    if (stored && stored->isEmpty()) stored.reset();
    co_return stored;
  } catch (const std::exception& error) {
    logLine(u"CanvasDriveAuthorizer: ",
            QStringLiteral("archivio sicuro non leggibile: ") + QString::fromUtf8(error.what()));
    co_return std::nullopt;
  }
}

}  // namespace orv::ui
