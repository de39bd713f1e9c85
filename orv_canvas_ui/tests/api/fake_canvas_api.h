#pragma once

// A canvas API for tests that answers every call empty until a test's class says
// otherwise, and an awaiter that holds a coroutine until the test resumes it.

#include <QString>
#include <coroutine>
#include <optional>
#include <utility>

#include "orv_canvas_ui/src/api/canvas_api.h"
#include "platform/src/http_session.h"
#include "platform/src/json/json.h"

namespace orv::ui {

class FakeCanvasApi : public CanvasApi {
 public:
  explicit FakeCanvasApi(QString base = QStringLiteral("https://api.example/canvas/v1"))
      : base_(std::move(base)) {}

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

// `co_await HeldByTest{handle};` suspends and leaves the handle for the test to resume.
struct HeldByTest {
  std::coroutine_handle<>& into;
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<> waiter) { into = waiter; }
  void await_resume() const {}
};

}  // namespace orv::ui
