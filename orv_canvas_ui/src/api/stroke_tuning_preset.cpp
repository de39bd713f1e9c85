#include "orv_canvas_ui/src/api/stroke_tuning_preset.h"

#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

bool authorisationError(int status) {
  return status == 401 || status == 403;
}

}  // namespace

QCoro::Task<Json> submitStrokeTuningPreset(CanvasApi& api, Json package) {
  CanvasApiRawOptions options;
  options.jsonBody = std::move(package);
  for (int attempt = 0;; ++attempt) {
    CanvasApiRawResponse reply = co_await api.sendRaw("POST", QStringLiteral("/dev/stroke-preset"), options);
    if (authorisationError(reply.statusCode) && attempt == 0) {
      co_await api.ensureCanvasApiAuth();
      continue;
    }
    if (reply.statusCode == 0) throw CanvasApiException(QStringLiteral("connection error"));
    if (reply.statusCode < 200 || reply.statusCode >= 300) {
      throw CanvasApiException(QStringLiteral("status %1").arg(reply.statusCode));
    }
    co_return *reply.json;
  }
}

}  // namespace orv::ui
