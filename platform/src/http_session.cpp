#include "platform/src/http_session.h"

#include <qcoro/qcoronetworkreply.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>

#include "platform/src/json.h"

namespace orv {
namespace {

QNetworkAccessManager& manager() {
  static thread_local QNetworkAccessManager shared;
  return shared;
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

HttpReply replyOf(QNetworkReply* reply) {
  HttpReply out;
  out.statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  out.body = reply->readAll();
  for (const auto& [name, value] : reply->rawHeaderPairs()) out.headers.emplace_back(name, value);
  return out;
}

}  // namespace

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
  return parseJson(std::string_view(body.constData(), size_t(body.size())));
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

HttpSession::HttpSession(HttpSessionOptions options) : options_(std::move(options)) {}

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

void HttpSession::closeIdleConnections() {
  manager().clearConnectionCache();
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
  QNetworkRequest networkRequest(url);
  HttpHeaders headers = options_.defaultHeaders;
  for (const auto& [name, value] : request.headers) {
    std::erase_if(headers, [&](const auto& entry) { return sameName(entry.first, name); });
    headers.emplace_back(name, value);
  }
  for (const auto& [name, value] : headers) networkRequest.setRawHeader(name, value);
  if (ssl_) networkRequest.setSslConfiguration(*ssl_);

  QNetworkReply* reply =
      manager().sendCustomRequest(networkRequest, request.method, request.body.value_or(QByteArray()));
  PhaseTimer timer(reply, request, options_);
  if (request.onReceiveProgress)
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, request.onReceiveProgress);
  co_await qCoro(reply).waitForFinished();

  std::optional<HttpFailure> failure;
  HttpReply out = replyOf(reply);
  const QNetworkReply::NetworkError error = reply->error();
  const bool hasReply = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
  const QString errorText = reply->errorString();
  reply->disconnect();
  reply->deleteLater();
  if (timer.expired()) {
    failure.emplace(*timer.expired(), QString());
  } else if (!hasReply && error != QNetworkReply::NoError) {
    failure.emplace(HttpFailureKind::connectionError, errorText);
  } else if (!request.acceptAnyStatus && (out.statusCode < 200 || out.statusCode > 299)) {
    failure.emplace(HttpFailureKind::badResponse, QString(), out);
  }
  if (!failure) co_return out;
  for (const auto& interceptor : interceptors) interceptor->onError(request, *failure);
  throw *failure;
}

}  // namespace orv
