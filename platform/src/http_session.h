#pragma once

// One HTTP client object over QNetworkAccessManager: a base address, default headers,
// connect, send and receive time limits, interceptors, and download progress.
// Replies outside 200..299 fail with HttpFailure unless the request accepts any status.
// Redirects are followed; one to another origin (scheme, host or port) carries none of the
// request's headers, so a credential stays with the host it was meant for, and one that
// leaves https fails. A reply body is bounded, and one that arrives shorter than its
// declared length fails. A header that holds a line break or a NUL is never sent.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QSslConfiguration>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/src/json/json_fwd.h"

namespace orv {

using HttpHeaders = std::vector<std::pair<QByteArray, QByteArray>>;
using HttpQuery = std::vector<std::pair<QString, QString>>;

// What a reply body may hold unless the request allows more: the body is held whole in
// memory, and the maps and listings a back end answers with are far smaller.
inline constexpr qint64 kHttpReplyBodyLimit = 32LL * 1024 * 1024;
// How deep a reply's JSON may nest: far more than any reply needs, and few enough levels
// that copying or printing the tree recurses safely.
inline constexpr int kHttpReplyJsonDepth = 256;
// Hops of one request through redirects before it fails.
inline constexpr int kHttpMaxRedirects = 10;

struct HttpReply {
  int statusCode = 0;
  QByteArray body;
  HttpHeaders headers;

  // Every value of the header, in the order received (names compare ignoring case).
  std::vector<QByteArray> headerValues(const QByteArray& name) const;
  // The body decoded as JSON; nothing when it is not JSON or nests too deep.
  std::optional<Json> json() const;
};

enum class HttpFailureKind {
  connectTimeout,
  sendTimeout,
  receiveTimeout,
  connectionError,
  badResponse,
  cancel,
  other
};

// A failed request. Its text holds the status ("status 401") or what went wrong
// ("connection timeout", "connection error"), so callers that read failure texts can.
class HttpFailure : public std::runtime_error {
 public:
  HttpFailure(HttpFailureKind kind, QString message, std::optional<HttpReply> reply = std::nullopt);

  HttpFailureKind kind() const { return kind_; }
  const std::optional<HttpReply>& reply() const { return reply_; }
  bool isTimeout() const;
  // The reply body as a JSON object, when a reply came with one.
  std::optional<Json> replyJsonObject() const;

 private:
  HttpFailureKind kind_;
  std::optional<HttpReply> reply_;
};

struct HttpRequest {
  QByteArray method = "GET";
  // A path joined to the session's base address, or an absolute address.
  QString url;
  HttpQuery query;
  HttpHeaders headers;  // over the session's default headers
  std::optional<QByteArray> body;
  // Per-request limits in milliseconds over the session's.
  std::optional<int> connectTimeoutMs, sendTimeoutMs, receiveTimeoutMs;
  bool acceptAnyStatus = false;
  // The most bytes the reply body may hold (kHttpReplyBodyLimit when none); a reply that
  // declares or brings more fails.
  std::optional<qint64> maxBodyBytes;
  std::function<void(qint64 received, qint64 total)> onReceiveProgress;
};

// A request to a path or address, with a body when given.
inline HttpRequest httpRequest(QByteArray method, QString url, std::optional<QByteArray> body = std::nullopt,
                               HttpHeaders headers = {}) {
  HttpRequest request;
  request.method = std::move(method);
  request.url = std::move(url);
  request.body = std::move(body);
  request.headers = std::move(headers);
  return request;
}

// Sees every request before it is sent and every failure after.
class HttpInterceptor {
 public:
  virtual ~HttpInterceptor() = default;
  // May change the request; throwing cancels it (the failure reaches the caller).
  virtual QCoro::Task<> onRequest(HttpRequest& request);
  // Runs for each failure before it reaches the caller, which gets it unchanged.
  virtual void onError(const HttpRequest& request, const HttpFailure& failure);
};

struct HttpSessionOptions {
  QString baseUrl;
  std::optional<int> connectTimeoutMs, sendTimeoutMs, receiveTimeoutMs;
  HttpHeaders defaultHeaders;
  // Requests go out from a thread of the session's own, so a body passes between Qt's
  // network thread and that one, never through the caller's event loop (large uploads).
  // Interceptors and receive progress still run on the caller's thread.
  bool ownThread = false;
};

namespace detail {
class HttpThread;
}

class HttpSession {
 public:
  explicit HttpSession(HttpSessionOptions options = {});

  const HttpSessionOptions& options() const { return options_; }
  void setBaseUrl(QString baseUrl) { options_.baseUrl = std::move(baseUrl); }
  void setHeader(const QByteArray& name, const QByteArray& value);
  void removeHeader(const QByteArray& name);
  std::optional<QByteArray> header(const QByteArray& name) const;

  void addInterceptor(std::shared_ptr<HttpInterceptor> interceptor);
  // The TLS settings of every request (a test server's own certificate authority).
  void setSslConfiguration(std::optional<QSslConfiguration> configuration);
  const std::optional<QSslConfiguration>& sslConfiguration() const { return ssl_; }

  // The address a request goes to: absolute addresses as they are, paths after the base.
  QString urlFor(const HttpRequest& request) const;

  QCoro::Task<HttpReply> send(HttpRequest request);

  // Opens `connections` connections to the base address now, on the thread requests go out
  // from: as many requests sent together then find their handshakes made, or under way,
  // instead of each starting one when it is sent.
  void preconnect(int connections = 1) const;

  // Closes the idle connections this thread keeps open to any server (a session with a
  // thread of its own keeps its connections there).
  static void closeIdleConnections();
  // Requests of this thread sent and not yet answered. Closing the connections while one of
  // them is in its handshake makes both threads wait for each other.
  static int repliesInFlight();

 private:
  HttpSessionOptions options_;
  std::vector<std::shared_ptr<HttpInterceptor>> interceptors_;
  std::optional<QSslConfiguration> ssl_;
  std::shared_ptr<detail::HttpThread> thread_;
};

}  // namespace orv
