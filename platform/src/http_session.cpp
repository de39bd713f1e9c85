#include "platform/src/http_session.h"

#include <qcoro/qcorofuture.h>
#include <qcoro/qcoronetworkreply.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPromise>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>
#include <algorithm>
#include <utility>

#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"

namespace orv {
namespace {

// One manager a thread, made at its first request. The main thread's goes while the
// application is being destroyed, before the application object is gone: closing its
// encrypted connections asks Qt for its TLS back end, which warns when no application
// exists. A worker's goes with its thread, or is left to the process's end if its thread
// outlives the application.
class ThreadManager {
 public:
  ~ThreadManager() {
    if (QCoreApplication::instance()) delete manager_;
  }
  QNetworkAccessManager& get() {
    if (!manager_) {
      manager_ = new QNetworkAccessManager;
      const QCoreApplication* app = QCoreApplication::instance();
      if (app && QThread::currentThread() == app->thread()) qAddPostRoutine(&dropMainThreadManager);
    }
    return *manager_;
  }

 private:
  static void dropMainThreadManager();
  QNetworkAccessManager* manager_ = nullptr;
};

thread_local ThreadManager threadManager;

void ThreadManager::dropMainThreadManager() {
  delete std::exchange(threadManager.manager_, nullptr);
}

QNetworkAccessManager& manager() {
  return threadManager.get();
}

bool sameName(const QByteArray& a, const QByteArray& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString kindText(HttpFailureKind kind) {
  switch (kind) {
    case HttpFailureKind::connectTimeout:
      return QStringLiteral("connection timeout");
    case HttpFailureKind::sendTimeout:
      return QStringLiteral("send timeout");
    case HttpFailureKind::receiveTimeout:
      return QStringLiteral("receive timeout");
    case HttpFailureKind::connectionError:
      return QStringLiteral("connection error");
    case HttpFailureKind::badResponse:
      return QStringLiteral("bad response");
    case HttpFailureKind::cancel:
      return QStringLiteral("cancelled");
    case HttpFailureKind::other:
      break;
  }
  return QStringLiteral("request failed");
}

// Which limit runs: connecting until the request is on its way, sending until it is
// sent, then receiving, restarted by every byte that arrives.
class PhaseTimer {
 public:
  PhaseTimer(QNetworkReply* reply, const HttpRequest& request, const HttpSessionOptions& options)
      : connect_(request.connectTimeoutMs ? request.connectTimeoutMs : options.connectTimeoutMs),
        send_(request.sendTimeoutMs ? request.sendTimeoutMs : options.sendTimeoutMs),
        receive_(request.receiveTimeoutMs ? request.receiveTimeoutMs : options.receiveTimeoutMs) {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, reply, [this, reply] {
      expired_ = phase_;
      reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::encrypted, reply,
                     [this] { enter(HttpFailureKind::sendTimeout); });
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [this](qint64, qint64) {
      if (phase_ == HttpFailureKind::connectTimeout)
        enter(HttpFailureKind::sendTimeout);
      else if (phase_ == HttpFailureKind::sendTimeout)
        enter(HttpFailureKind::sendTimeout);
    });
    QObject::connect(reply, &QNetworkReply::requestSent, reply,
                     [this] { enter(HttpFailureKind::receiveTimeout); });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply,
                     [this] { enter(HttpFailureKind::receiveTimeout); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [this](qint64, qint64) { enter(HttpFailureKind::receiveTimeout); });
    enter(HttpFailureKind::connectTimeout);
  }

  std::optional<HttpFailureKind> expired() const { return expired_; }

 private:
  void enter(HttpFailureKind phase) {
    phase_ = phase;
    const std::optional<int>& limit = phase == HttpFailureKind::connectTimeout ? connect_
                                      : phase == HttpFailureKind::sendTimeout  ? send_
                                                                               : receive_;
    if (limit)
      timer_.start(*limit);
    else
      timer_.stop();
  }

  std::optional<int> connect_, send_, receive_;
  HttpFailureKind phase_ = HttpFailureKind::connectTimeout;
  std::optional<HttpFailureKind> expired_;
  QTimer timer_;
};

// What the network side may hold of a body that was not read yet. Without a bound it reads
// on as fast as the server sends, whatever the reader keeps: a body that never ends (no
// declared length) then grows in those buffers far past the body's own limit.
constexpr qint64 kReplyReadBuffer = 1024 * 1024;

// Takes the body as it arrives, so the reply keeps no copy of it, and stops the reply
// once it declares or brings more than its limit.
class BodyReader {
 public:
  BodyReader(QNetworkReply* reply, qint64 limit) : reply_(reply), limit_(limit) {
    reply->setReadBufferSize(kReplyReadBuffer);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [this] { takeDeclaredLength(); });
    QObject::connect(reply, &QIODevice::readyRead, reply, [this] { take(); });
  }

  bool tooLarge() const { return tooLarge_; }
  // The whole body, once the reply finished.
  QByteArray finish() {
    take();
    return tooLarge_ ? QByteArray() : std::move(body_);
  }

 private:
  void takeDeclaredLength() {
    const QVariant declared = reply_->header(QNetworkRequest::ContentLengthHeader);
    if (!declared.isValid()) return;
    if (declared.toLongLong() > limit_) return stop();
    body_.reserve(declared.toLongLong());
  }
  void take() {
    if (tooLarge_) return;
    const qint64 available = reply_->bytesAvailable();
    if (available <= 0) return;
    if (body_.size() + available > limit_) return stop();
    body_.append(reply_->read(available));
  }
  void stop() {
    tooLarge_ = true;
    body_ = QByteArray();
    reply_->abort();  // may finish the reply at once: nothing of this object is used after it
  }

  QNetworkReply* reply_;
  qint64 limit_;
  bool tooLarge_ = false;
  QByteArray body_;
};

// One request on the wire and what came back.
struct Exchange {
  HttpReply reply;
  bool hasReply = false;
  QNetworkReply::NetworkError error = QNetworkReply::NoError;
  QString errorText;
  std::optional<HttpFailureKind> expired;
  bool tooLarge = false;
};

// What a request ended with: a reply, or the failure its caller gets.
struct HttpOutcome {
  std::optional<HttpReply> reply;
  std::optional<HttpFailure> failure;
};

QCoro::Task<Exchange> exchange(QNetworkRequest networkRequest, QByteArray method, QByteArray body,
                               const HttpRequest& request, const HttpSessionOptions& options) {
  QNetworkReply* reply = manager().sendCustomRequest(networkRequest, method, body);
  PhaseTimer timer(reply, request, options);
  BodyReader reader(reply, request.maxBodyBytes.value_or(kHttpReplyBodyLimit));
  if (request.onReceiveProgress)
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, request.onReceiveProgress);
  co_await qCoro(reply).waitForFinished();

  Exchange out;
  out.reply.statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  out.reply.body = reader.finish();
  for (const auto& [name, value] : reply->rawHeaderPairs()) out.reply.headers.emplace_back(name, value);
  out.hasReply = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
  out.error = reply->error();
  out.errorText = reply->errorString();
  out.expired = timer.expired();
  out.tooLarge = reader.tooLarge();
  reply->disconnect();
  reply->deleteLater();
  co_return out;
}

// The header's value as it came (an address may hold commas).
std::optional<QByteArray> firstHeader(const HttpReply& reply, const QByteArray& name) {
  for (const auto& [key, value] : reply.headers) {
    if (sameName(key, name)) return value.trimmed();
  }
  return std::nullopt;
}

bool isRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool sameOrigin(const QUrl& a, const QUrl& b) {
  const auto port = [](const QUrl& url) {
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
  };
  return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
         port(a) == port(b);
}

// Where a redirect may lead: http or https, and never from https down to http.
bool mayFollow(const QUrl& from, const QUrl& to) {
  if (!to.isValid() || to.host().isEmpty()) return false;
  return to.scheme() == QLatin1String("https") ||
         (to.scheme() == QLatin1String("http") && from.scheme() == QLatin1String("http"));
}

bool breaksHeaderLine(const QByteArray& text) {
  return text.contains('\r') || text.contains('\n') || text.contains('\0');
}

std::optional<qint64> declaredLength(const HttpReply& reply) {
  const std::vector<QByteArray> values = reply.headerValues("Content-Length");
  if (values.size() != 1) return std::nullopt;
  bool ok = false;
  const qint64 length = values.front().toLongLong(&ok);
  return ok ? std::optional<qint64>(length) : std::nullopt;
}

// A body shorter than the length the reply declared (a decoded one aside: its declared
// length counts the coded bytes).
bool cutShort(const HttpReply& reply, const QByteArray& method) {
  if (method == "HEAD" || reply.statusCode == 204 || reply.statusCode == 304) return false;
  if (!reply.headerValues("Content-Encoding").empty()) return false;
  const std::optional<qint64> length = declaredLength(reply);
  return length && reply.body.size() != *length;
}

// Failures of the network or a proxy; the codes from 200 on stand for the HTTP status.
bool brokenTransfer(QNetworkReply::NetworkError error) {
  return error != QNetworkReply::NoError && int(error) < 200;
}

std::optional<HttpFailure> failureOf(const Exchange& done, const HttpRequest& request,
                                     const QByteArray& method) {
  if (done.expired) return HttpFailure(*done.expired, QString());
  if (done.tooLarge)
    return HttpFailure(HttpFailureKind::badResponse, QStringLiteral("reply body over its limit"));
  if ((!done.hasReply && done.error != QNetworkReply::NoError) ||
      (done.hasReply && brokenTransfer(done.error)))
    return HttpFailure(HttpFailureKind::connectionError, done.errorText);
  if (done.hasReply && cutShort(done.reply, method))
    return HttpFailure(HttpFailureKind::connectionError, QStringLiteral("reply cut short"));
  if (!request.acceptAnyStatus && (done.reply.statusCode < 200 || done.reply.statusCode > 299))
    return HttpFailure(HttpFailureKind::badResponse, QString(), done.reply);
  return std::nullopt;
}

// The request's exchanges, through its redirects, on the calling thread.
QCoro::Task<HttpOutcome> transfer(HttpRequest request, QUrl url, HttpHeaders headers,
                                  HttpSessionOptions options, std::optional<QSslConfiguration> ssl) {
  HttpOutcome outcome;
  QByteArray method = request.method;
  std::optional<QByteArray> body = request.body;
  request.body.reset();  // the one copy is `body`
  Exchange done;
  for (int hop = 0; !outcome.failure; ++hop) {
    QNetworkRequest networkRequest(url);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::ManualRedirectPolicy);
    for (const auto& [name, value] : headers) networkRequest.setRawHeader(name, value);
    if (ssl) networkRequest.setSslConfiguration(*ssl);
    const QByteArray payload = body.value_or(QByteArray());  // named: see async.h on co_await
    done = co_await exchange(networkRequest, method, payload, request, options);

    const std::optional<QByteArray> location = firstHeader(done.reply, "Location");
    if (!done.hasReply || done.expired || done.tooLarge || !isRedirect(done.reply.statusCode) || !location)
      break;
    const QUrl next = url.resolved(QUrl::fromEncoded(*location));
    if (hop == kHttpMaxRedirects) {
      outcome.failure.emplace(HttpFailureKind::badResponse, QStringLiteral("too many redirects"));
    } else if (!mayFollow(url, next)) {
      outcome.failure.emplace(HttpFailureKind::badResponse, QStringLiteral("redirect refused"));
    } else {
      const int status = done.reply.statusCode;
      // As browsers do: 307 and 308 repeat the request, the others fetch the new address.
      if (status != 307 && status != 308 && method != "HEAD") {
        method = "GET";
        body.reset();
      }
      // Another origin gets none of the request's headers: they hold its credential.
      if (!sameOrigin(url, next)) {
        std::erase_if(headers,
                      [&](const auto& entry) { return !(body && sameName(entry.first, "Content-Type")); });
      }
      url = next;
    }
  }
  if (!outcome.failure) outcome.failure = failureOf(done, request, method);
  if (!outcome.failure) outcome.reply = std::move(done.reply);
  co_return outcome;
}

// Runs the transfer on the network thread and finishes `done` with its outcome in `out`.
QCoro::Task<> transferThere(HttpRequest request, QUrl url, HttpHeaders headers, HttpSessionOptions options,
                            std::optional<QSslConfiguration> ssl, std::shared_ptr<HttpOutcome> out,
                            std::shared_ptr<QPromise<void>> done) {
  QCoro::Task<HttpOutcome> running =
      transfer(std::move(request), std::move(url), std::move(headers), std::move(options), std::move(ssl));
  *out = co_await std::move(running);
  done->finish();
}

}  // namespace

namespace detail {

// A thread with an event loop of its own that a session's requests go out from. Its
// network access manager lives there (one a thread), so each piece of an upload body is
// handed to Qt's network thread from this thread.
class HttpThread {
 public:
  // How long the destructor waits for the thread to end.
  static constexpr int kEndWaitMs = 3000;

  HttpThread() {
    thread_->setObjectName(QStringLiteral("HttpSession"));
    context_->moveToThread(thread_.get());
    thread_->start();
  }
  HttpThread(const HttpThread&) = delete;
  HttpThread& operator=(const HttpThread&) = delete;
  // Aborts what still runs there (its callers get the failure), then ends the thread. A
  // thread that does not end in time (a transfer stuck in the system's network code) is
  // left to the process's exit rather than holding up whoever drops the session.
  ~HttpThread() {
    QMetaObject::invokeMethod(
        context_.get(),
        [] {
          for (QNetworkReply* reply : manager().findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly))
            reply->abort();
          QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    if (thread_->wait(QDeadlineTimer(kEndWaitMs))) return;
    logLine(u"[http] ", QStringLiteral("il thread di rete non si è fermato in tempo: lasciato all'uscita"));
    (void)context_.release();
    (void)thread_.release();
  }

  QCoro::Task<HttpOutcome> transfer(HttpRequest request, QUrl url, HttpHeaders headers,
                                    HttpSessionOptions options, std::optional<QSslConfiguration> ssl) {
    // Receive progress comes back to this thread through an object living here for the
    // call; the network thread only posts to it before it finishes the call.
    QObject relay;
    if (request.onReceiveProgress) {
      request.onReceiveProgress = [target = &relay, report = std::move(request.onReceiveProgress)](
                                      qint64 received, qint64 total) {
        QMetaObject::invokeMethod(
            target, [report, received, total] { report(received, total); }, Qt::QueuedConnection);
      };
    }
    auto out = std::make_shared<HttpOutcome>();
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    const QFuture<void> finished = done->future();
    auto start = [request = std::move(request), url = std::move(url), headers = std::move(headers),
                  options = std::move(options), ssl = std::move(ssl), out, done]() mutable {
      transferThere(std::move(request), std::move(url), std::move(headers), std::move(options),
                    std::move(ssl), out, done);
    };
    QMetaObject::invokeMethod(context_.get(), std::move(start), Qt::QueuedConnection);
    co_await qCoro(finished).waitForFinished();
    if (!out->reply && !out->failure)
      out->failure.emplace(HttpFailureKind::cancel, QStringLiteral("network thread ended"));
    co_return std::move(*out);
  }

  // Runs `work` there.
  void post(std::function<void()> work) {
    QMetaObject::invokeMethod(context_.get(), std::move(work), Qt::QueuedConnection);
  }

 private:
  std::unique_ptr<QThread> thread_ = std::make_unique<QThread>();
  std::unique_ptr<QObject> context_ = std::make_unique<QObject>();
};

}  // namespace detail

std::vector<QByteArray> HttpReply::headerValues(const QByteArray& name) const {
  std::vector<QByteArray> values;
  for (const auto& [key, value] : headers) {
    if (!sameName(key, name)) continue;
    // Repeated headers may arrive joined by commas.
    for (const QByteArray& part : value.split(',')) values.push_back(part.trimmed());
  }
  return values;
}

std::optional<Json> HttpReply::json() const {
  return parseJsonWithin(std::string_view(body.constData(), size_t(body.size())), kHttpReplyJsonDepth);
}

HttpFailure::HttpFailure(HttpFailureKind kind, QString message, std::optional<HttpReply> reply)
    : std::runtime_error((kindText(kind) +
                          (reply ? QStringLiteral(", status %1").arg(reply->statusCode) : QString()) +
                          (message.isEmpty() ? QString() : QStringLiteral(": ") + message))
                             .toStdString()),
      kind_(kind),
      reply_(std::move(reply)) {}

bool HttpFailure::isTimeout() const {
  return kind_ == HttpFailureKind::connectTimeout || kind_ == HttpFailureKind::sendTimeout ||
         kind_ == HttpFailureKind::receiveTimeout;
}

std::optional<Json> HttpFailure::replyJsonObject() const {
  if (!reply_) return std::nullopt;
  std::optional<Json> body = reply_->json();
  if (!body || !body->is_object()) return std::nullopt;
  return body;
}

QCoro::Task<> HttpInterceptor::onRequest(HttpRequest&) {
  co_return;
}

void HttpInterceptor::onError(const HttpRequest&, const HttpFailure&) {}

HttpSession::HttpSession(HttpSessionOptions options)
    : options_(std::move(options)),
      thread_(options_.ownThread ? std::make_shared<detail::HttpThread>() : nullptr) {}

void HttpSession::setHeader(const QByteArray& name, const QByteArray& value) {
  for (auto& [key, current] : options_.defaultHeaders) {
    if (sameName(key, name)) {
      current = value;
      return;
    }
  }
  options_.defaultHeaders.emplace_back(name, value);
}

void HttpSession::removeHeader(const QByteArray& name) {
  std::erase_if(options_.defaultHeaders, [&](const auto& entry) { return sameName(entry.first, name); });
}

std::optional<QByteArray> HttpSession::header(const QByteArray& name) const {
  for (const auto& [key, value] : options_.defaultHeaders) {
    if (sameName(key, name)) return value;
  }
  return std::nullopt;
}

void HttpSession::addInterceptor(std::shared_ptr<HttpInterceptor> interceptor) {
  interceptors_.push_back(std::move(interceptor));
}

void HttpSession::setSslConfiguration(std::optional<QSslConfiguration> configuration) {
  ssl_ = std::move(configuration);
}

void HttpSession::preconnect(int connections) const {
  const QUrl base(options_.baseUrl);
  if (!base.isValid() || base.host().isEmpty()) return;
  const auto open = [base, ssl = ssl_, connections] {
    // Each call while the others are still connecting opens one more.
    for (int i = 0; i < connections; ++i) {
      if (base.scheme() != QLatin1String("https")) {
        manager().connectToHost(base.host(), quint16(base.port(80)));
        continue;
      }
      // Offering HTTP/2 as every request does, so the requests take these connections.
      QSslConfiguration configuration = ssl.value_or(QSslConfiguration::defaultConfiguration());
      configuration.setAllowedNextProtocols(
          {QSslConfiguration::ALPNProtocolHTTP2, QSslConfiguration::NextProtocolHttp1_1});
      manager().connectToHostEncrypted(base.host(), quint16(base.port(443)), configuration);
    }
  };
  if (thread_)
    thread_->post(open);
  else
    open();
}

void HttpSession::closeIdleConnections() {
  manager().clearConnectionCache();
}

int HttpSession::repliesInFlight() {
  const QList<QNetworkReply*> replies = manager().findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly);
  return static_cast<int>(std::count_if(replies.begin(), replies.end(),
                                        [](const QNetworkReply* reply) { return !reply->isFinished(); }));
}

QString HttpSession::urlFor(const HttpRequest& request) const {
  if (request.url.startsWith(QLatin1String("http://")) || request.url.startsWith(QLatin1String("https://"))) {
    return request.url;
  }
  return options_.baseUrl + request.url;
}

QCoro::Task<HttpReply> HttpSession::send(HttpRequest request) {
  const auto interceptors = interceptors_;
  for (const auto& interceptor : interceptors) co_await interceptor->onRequest(request);

  QUrl url(urlFor(request));
  if (!request.query.empty()) {
    QUrlQuery query(url);
    for (const auto& [key, value] : request.query) query.addQueryItem(key, value);
    url.setQuery(query);
  }
  HttpHeaders headers = options_.defaultHeaders;
  for (const auto& [name, value] : request.headers) {
    std::erase_if(headers, [&](const auto& entry) { return sameName(entry.first, name); });
    headers.emplace_back(name, value);
  }

  HttpOutcome outcome;
  if (std::any_of(headers.begin(), headers.end(), [](const auto& entry) {
        return breaksHeaderLine(entry.first) || breaksHeaderLine(entry.second);
      })) {
    outcome.failure.emplace(HttpFailureKind::other, QStringLiteral("header holds a line break"));
  } else if (thread_) {
    // Held by this call, so the thread outlives a session dropped while its request runs.
    const std::shared_ptr<detail::HttpThread> thread = thread_;
    outcome = co_await thread->transfer(request, url, std::move(headers), options_, ssl_);
  } else {
    outcome = co_await transfer(request, url, std::move(headers), options_, ssl_);
  }
  if (outcome.reply) co_return std::move(*outcome.reply);
  for (const auto& interceptor : interceptors) interceptor->onError(request, *outcome.failure);
  throw *outcome.failure;
}

}  // namespace orv
