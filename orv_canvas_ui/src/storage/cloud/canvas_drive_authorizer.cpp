#include "orv_canvas_ui/src/storage/cloud/canvas_drive_authorizer.h"

#include <qcoro/qcorotimer.h>

#include <QDateTime>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <algorithm>
#include <deque>

#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"
#include "platform/src/url_launcher.h"

namespace orv::ui {
namespace {

constexpr qsizetype kHeadLimit = 16 * 1024;

const char kPagina[] =
    "<!DOCTYPE html><html lang=\"it\"><head><meta charset=\"utf-8\"><title>Velmora Design</title></head>"
    "<body style=\"font-family: system-ui, sans-serif; text-align: center; padding: 40px;\">"
    "<h1>Fatto.</h1><p>Puoi chiudere questa finestra e tornare a Velmora Design.</p></body></html>";

const char kPaginaRifiutata[] =
    "<!DOCTYPE html><html lang=\"it\"><head><meta charset=\"utf-8\"><title>Velmora Design</title></head>"
    "<body style=\"font-family: system-ui, sans-serif; text-align: center; padding: 40px;\">"
    "<h1>Risposta non valida.</h1><p>Questa pagina non chiude l'accesso: torna a Velmora Design e "
    "riprova da lì.</p></body></html>";

QByteArray loopbackRisposta(int status, const QByteArray& type, const QByteArray& body) {
  const QByteArray reason = status == 200 ? "OK" : status == 400 ? "Bad Request" : "Not Found";
  return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\nContent-Type: " + type +
         "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// The request target of the head's first line ("GET /?code=… HTTP/1.1"), or none.
std::optional<QString> loopbackBersaglio(const QByteArray& head) {
  const QList<QByteArray> parts = head.left(head.indexOf("\r\n")).split(' ');
  if (parts.size() < 3 || !parts[1].startsWith('/')) return std::nullopt;
  return QString::fromLatin1(parts[1]);
}

enum class Richiesta { altro, rifiutata, ritorno };

// What a request to the loopback is: the browser coming back (the redirect path, the
// sign-in's own state once, code and error at most once), a request that looks like one but
// is not (a wrong, missing or repeated state: another local program, or a stale tab), or
// anything else (a favicon, say). Only the first ends the wait.
Richiesta classifica(const QString& target, const QString& expectedState) {
  const QUrl url(QStringLiteral("http://127.0.0.1") + target);
  const QUrlQuery query(url);
  const auto count = [&query](const char* key) {
    return query.allQueryItemValues(QString::fromLatin1(key)).size();
  };
  if (url.path() != QLatin1String("/") || count("state") + count("code") + count("error") == 0)
    return Richiesta::altro;
  if (count("state") != 1 || count("code") > 1 || count("error") > 1) return Richiesta::rifiutata;
  const QString state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
  return !expectedState.isEmpty() && state == expectedState ? Richiesta::ritorno : Richiesta::rifiutata;
}

std::int64_t loopbackAdessoMs() {
  return QDateTime::currentMSecsSinceEpoch();
}

// Sockets and the server are looked at every few milliseconds: the wait lives on the one
// event loop, and nothing here is hot.
constexpr std::chrono::milliseconds kPasso{10};

// Connections served at once; a newer one pushes out the oldest, so connections that never
// send anything cannot keep the browser's return out.
constexpr std::size_t kConnessioniAlMassimo = 16;

// One connection being read: its socket, what came so far, and until when it may take.
struct Connessione {
  QTcpSocket* socket;
  QByteArray head;
  std::int64_t deadlineMs;
};

// Answers and closes once the reply is written; the socket goes with the server at the latest.
void rispondiEChiudi(QTcpSocket* socket, const QByteArray& reply) {
  QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
  socket->write(reply);
  socket->disconnectFromHost();
}

QCoro::Task<void> loopbackRispondi(QTcpSocket* socket, QByteArray reply) {
  socket->write(reply);
  const std::int64_t until = loopbackAdessoMs() + 2000;
  while (socket->bytesToWrite() > 0 && socket->state() == QAbstractSocket::ConnectedState &&
         loopbackAdessoMs() < until)
    co_await QCoro::sleepFor(kPasso);
  socket->disconnectFromHost();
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
  const QString expectedState =
      QUrlQuery(*request.url).queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
  const std::int64_t deadline = loopbackAdessoMs() + attesa_.count();
  std::deque<Connessione> open;
  for (;;) {
    const std::int64_t now = loopbackAdessoMs();
    if (now >= deadline) {
      server->close();
      esito.errore = QStringLiteral("timeout");
      co_return esito;
    }
    while (QTcpSocket* socket = server->nextPendingConnection()) {
      if (open.size() >= kConnessioniAlMassimo) {
        open.front().socket->abort();
        open.pop_front();
      }
      open.push_back({socket, {}, std::min(deadline, now + limiteConnessione_.count())});
    }
    std::optional<QString> returned;
    for (auto it = open.begin(); it != open.end() && !returned;) {
      if (it->socket->bytesAvailable() > 0) it->head += it->socket->read(kHeadLimit - it->head.size() + 1);
      const bool complete = it->head.contains("\r\n\r\n");
      if (!complete && it->head.size() <= kHeadLimit &&
          it->socket->state() == QAbstractSocket::ConnectedState && now < it->deadlineMs) {
        ++it;
        continue;
      }
      QTcpSocket* socket = it->socket;
      const std::optional<QString> target = complete ? loopbackBersaglio(it->head) : std::nullopt;
      it = open.erase(it);
      if (!complete) {
        socket->abort();
        continue;
      }
      switch (target ? classifica(*target, expectedState) : Richiesta::altro) {
        case Richiesta::ritorno:
          co_await loopbackRispondi(socket, loopbackRisposta(200, "text/html; charset=utf-8", kPagina));
          returned = target;
          break;
        case Richiesta::rifiutata:
          logLine(u"CanvasDriveAuthorizer: ",
                  QStringLiteral("ritorno con uno state sbagliato, l'attesa continua"));
          rispondiEChiudi(socket, loopbackRisposta(400, "text/html; charset=utf-8", kPaginaRifiutata));
          break;
        case Richiesta::altro:
          rispondiEChiudi(socket, loopbackRisposta(404, "text/plain; charset=utf-8", "Not Found"));
          break;
      }
    }
    if (returned) {
      for (Connessione& other : open) other.socket->abort();
      server->close();
      esito.ritorno = QStringLiteral("http://127.0.0.1:%1").arg(port) + *returned;
      esito.redirect = redirect;
      co_return esito;
    }
    co_await QCoro::sleepFor(kPasso);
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
