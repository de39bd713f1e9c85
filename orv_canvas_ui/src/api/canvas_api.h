#pragma once

// The back end as the editor sees it: requests to the canvas API with the credential
// the host holds. The application's back-end client is its one implementation.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>
#include <optional>

#include "orv_canvas_ui/src/api/canvas_api_exception.h"
#include "platform/src/http_session.h"
#include "platform/src/json/json_box.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

struct CanvasApiRawResponse {
  int statusCode = 0;  // 0 when no reply arrived
  JsonBox json = JsonBox::object();
  std::optional<QByteArray> bytes;
};

struct CanvasApiRawOptions {
  std::optional<QByteArray> bytesBody;
  std::optional<JsonBox> jsonBody;
  HttpQuery query;
  bool wantBytes = false;
};

class CanvasApi {
 public:
  virtual ~CanvasApi() = default;

  // The canvas API root, ending in "/canvas/v1".
  virtual QString apiBase() const = 0;
  // A path beginning "http" unchanged, any other after apiBase.
  virtual QString resolve(const QString& path) const = 0;

  // The reply object; a refusal ("ok" false, or an error code in a failed reply) throws
  // CanvasApiException.
  virtual QCoro::Task<Json> get(QString path, HttpQuery queryParameters = {}) = 0;
  virtual QCoro::Task<Json> post(QString path, Json body) = 0;
  // Any status is an answer; only a failure without a reply gives status 0.
  virtual QCoro::Task<CanvasApiRawResponse> sendRaw(QByteArray method, QString path,
                                                    CanvasApiRawOptions options) = 0;

  virtual QCoro::Task<> ensureCanvasApiAuth() = 0;

  virtual bool hasAuth() const = 0;
  virtual std::optional<QString> authCredential() const = 0;
  virtual std::optional<QString> claimSourceToken() const = 0;
  virtual bool hasDeviceToken() const = 0;
  virtual bool isVelmoraLinked() const = 0;

  // The session every canvas request rides on, with the credential header.
  virtual HttpSession& mainSession() = 0;
};

}  // namespace orv::ui
