#pragma once

// A canvas API for tests over a plain session to a base address, signed in as a device: every
// call answers empty until a test's subclass says otherwise.

#include <QString>
#include <optional>
#include <utility>

#include "orv_canvas_ui/src/api/canvas_api.h"
#include "platform/src/http_session.h"
#include "platform/src/json.h"

namespace orv::ui::testing {

class LocalCanvasApi : public CanvasApi {
 public:
  explicit LocalCanvasApi(QString base) : base_(std::move(base)) {}

  QString apiBase() const override { return base_; }
  QString resolve(const QString& path) const override {
    return path.startsWith("http") ? path : base_ + path;
  }
  QCoro::Task<Json> get(QString, HttpQuery) override { co_return Json::object(); }
  QCoro::Task<Json> post(QString, Json) override { co_return Json::object(); }
  QCoro::Task<CanvasApiRawResponse> sendRaw(QByteArray, QString, CanvasApiRawOptions) override {
    co_return CanvasApiRawResponse{};
  }
  QCoro::Task<> ensureCanvasApiAuth() override { co_return; }
  bool hasAuth() const override { return true; }
  std::optional<QString> authCredential() const override { return std::nullopt; }
  std::optional<QString> claimSourceToken() const override { return std::nullopt; }
  bool hasDeviceToken() const override { return true; }
  bool isVelmoraLinked() const override { return false; }
  HttpSession& mainSession() override { return session_; }

 protected:
  HttpSession session_;

 private:
  QString base_;
};

}  // namespace orv::ui::testing
