#pragma once

// A canvas API for tests over the back-end stand-in, signed in as a device it issued:
// replies and refusals read as the application's client reads them (a refusal with an
// error code is a CanvasApiException, any other failure the HTTP client's error; a raw
// request answers any status, and status 0 without a reply).

#include <QString>
#include <string>

#include "orv_canvas_ui/src/api/canvas_api_errors.h"
#include "orv_canvas_ui/tests/api/local_canvas_api.h"
#include "platform/src/json/json.h"
#include "platform/src/json/json_box.h"
#include "tools/backend_standin/backend_standin.h"

namespace orv::ui::testing {

class StandinDeviceApi : public LocalCanvasApi {
 public:
  explicit StandinDeviceApi(const standin::BackendStandin& backend)
      : LocalCanvasApi(QString::fromStdString(backend.baseUrl()) + QStringLiteral("/canvas/v1")) {
    session_.setBaseUrl(apiBase());
  }

  QCoro::Task<> ensureCanvasApiAuth() override {
    if (!token_.isEmpty()) co_return;
    const HttpReply device = co_await session_.send(httpRequest("POST", resolve("/auth/device"), "{}"));
    token_ = QString::fromStdString(device.json().value_or(Json::object()).value("token", ""));
    session_.setHeader("Authorization", "Bearer " + token_.toUtf8());
  }
  QCoro::Task<Json> get(QString path, HttpQuery query) override {
    co_await ensureCanvasApiAuth();
    HttpRequest request = httpRequest("GET", resolve(path));
    request.query = std::move(query);
    co_return co_await send(std::move(request));
  }
  QCoro::Task<Json> post(QString path, Json body) override {
    co_await ensureCanvasApiAuth();
    co_return co_await send(httpRequest("POST", resolve(path), QByteArray::fromStdString(body.dump())));
  }
  QCoro::Task<CanvasApiRawResponse> sendRaw(QByteArray method, QString path,
                                            CanvasApiRawOptions options) override {
    co_await ensureCanvasApiAuth();
    HttpRequest request = httpRequest(method, resolve(path));
    request.query = options.query;
    request.acceptAnyStatus = true;
    if (options.bytesBody) {
      request.headers.emplace_back("Content-Type", "application/octet-stream");
      request.body = *options.bytesBody;
    } else {
      request.headers.emplace_back("Content-Type", "application/json");
      if (options.jsonBody) request.body = QByteArray::fromStdString((*options.jsonBody)->dump());
    }
    CanvasApiRawResponse raw;
    try {
      const HttpReply reply = co_await session_.send(std::move(request));
      raw.statusCode = reply.statusCode;
      const std::optional<Json> body = parseJson(reply.body.toStdString());
      if (body && body->is_object()) raw.json = JsonBox(*body);
      if (options.wantBytes) raw.bytes = reply.body;
    } catch (const HttpFailure&) {
      raw = CanvasApiRawResponse{};
    }
    co_return raw;
  }

 private:
  QCoro::Task<Json> send(HttpRequest request) {
    HttpReply reply;
    try {
      reply = co_await session_.send(std::move(request));
    } catch (const HttpFailure& failure) {
      const std::optional<Json> body = failure.replyJsonObject();
      if (!body || !body->contains("error") || !(*body)["error"].is_string()) throw;
      throw CanvasApiException(QString::fromStdString((*body)["error"].get<std::string>()));
    }
    co_return parseCanvasApiResponse(reply.json().value_or(Json::object()));
  }

  QString token_;
};

}  // namespace orv::ui::testing
