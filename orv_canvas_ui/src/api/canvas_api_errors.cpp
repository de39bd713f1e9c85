#include "orv_canvas_ui/src/api/canvas_api_errors.h"

#include <QRegularExpression>

#include "orv_canvas_ui/src/api/canvas_api_exception.h"
#include "platform/src/http_session.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

// The key's text when the table has one.
std::optional<QString> translated(const CanvasTranslate& translate, const QString& key) {
  const QString text = translate(key);
  return text == key ? std::nullopt : std::optional<QString>(text);
}

QString apiErrorText(const CanvasTranslate& translate, const QString& code,
                     const std::optional<QString>& hint) {
  if (auto text = translated(translate, QStringLiteral("design.api_error_") + code)) return *text;
  return hint ? *hint : code;
}

std::optional<QString> textOf(const Json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || found->is_null()) return std::nullopt;
  return found->is_string() ? QString::fromStdString(found->get<std::string>())
                            : QString::fromStdString(found->dump());
}

QString cutMessage(const QString& text, const CanvasTranslate& translate) {
  if (text.contains(QLatin1String("missing_openai_key"))) {
    return translated(translate, QStringLiteral("design.api_error_missing_openai_key"))
        .value_or(QStringLiteral("OpenAI key required"));
  }
  return text.size() <= 120 ? text : text.left(120) + QStringLiteral("\u2026");
}

std::optional<QString> httpFailureText(const HttpFailure& failure, const CanvasTranslate& translate) {
  if (const std::optional<Json> body = failure.replyJsonObject()) {
    const std::optional<QString> code = textOf(*body, "error");
    if (code && !code->isEmpty()) return apiErrorText(translate, *code, textOf(*body, "hint"));
  }
  if (failure.isTimeout()) {
    return translated(translate, QStringLiteral("design.api_error_timeout"))
        .value_or(QStringLiteral("Request timed out"));
  }
  if (failure.kind() == HttpFailureKind::connectionError) {
    return translated(translate, QStringLiteral("design.api_error_connection"))
        .value_or(QStringLiteral("Cannot reach the server"));
  }
  if (failure.reply() && failure.reply()->statusCode == 401) {
    return translated(translate, QStringLiteral("design.api_error_unauthorized"))
        .value_or(QStringLiteral("Session expired or invalid"));
  }
  return std::nullopt;
}

}  // namespace

Json parseCanvasApiResponse(const Json& body) {
  Json map = body.is_object() ? body : Json::object();
  const auto ok = map.find("ok");
  if (ok != map.end() && ok->is_boolean() && !ok->get<bool>()) {
    throw CanvasApiException(textOf(map, "error").value_or(QStringLiteral("error")), textOf(map, "hint"));
  }
  return map;
}

bool sembraCodiceErrore(const QString& text) {
  static const QRegularExpression code(QStringLiteral("^[a-z][a-z0-9_.:-]*$"));
  return code.match(text).hasMatch();
}

QString formatCanvasApiError(const QString& error, const CanvasTranslate& translate) {
  if (!sembraCodiceErrore(error)) return cutMessage(error, translate);
  if (auto text = translated(translate, QStringLiteral("design.api_error_") + error)) return *text;
  if (auto text = translated(translate, QStringLiteral("design.api_error_job_failed"))) return *text;
  return QStringLiteral("The AI job did not complete. Please try again.");
}

QString formatCanvasApiError(const std::exception& error, const CanvasTranslate& translate) {
  if (const auto* api = dynamic_cast<const CanvasApiException*>(&error)) {
    return apiErrorText(translate, api->error(), api->hint());
  }
  if (const auto* http = dynamic_cast<const HttpFailure*>(&error)) {
    if (auto text = httpFailureText(*http, translate)) return *text;
  }
  return cutMessage(QString::fromUtf8(error.what()), translate);
}

bool richiestaAnnullata(const std::exception& error) {
  const auto* http = dynamic_cast<const HttpFailure*>(&error);
  return http && http->kind() == HttpFailureKind::cancel;
}

}  // namespace orv::ui
