#include "orv_canvas_ui/src/storage/canvas_principal_resolver.h"

#include <QRegularExpression>

#include "orv_canvas_ui/src/api/canvas_api.h"
#include "orv_canvas_ui/src/api/canvas_api_exception.h"
#include "platform/src/http_session.h"
#include "platform/src/json.h"

namespace orv::ui {
namespace {

using Failure = CanvasPrincipalFailure;

std::optional<QString> errorTextOf(const HttpFailure& failure) {
  const std::optional<Json> body = failure.replyJsonObject();
  if (!body) return std::nullopt;
  const auto found = body->find("error");
  if (found == body->end()) return std::nullopt;
  return QString::fromStdString(found->is_string() ? found->get<std::string>() : found->dump());
}

CanvasPrincipalException _daTrasporto(const HttpFailure& failure) {
  const QString text = QString::fromUtf8(failure.what());
  if (!failure.reply() || failure.reply()->statusCode == 0) return {Failure::reteAssente, text};
  return CanvasPrincipalResolver::_daStato(failure.reply()->statusCode, errorTextOf(failure), text);
}

}  // namespace

CanvasPrincipalException CanvasPrincipalResolver::_daStato(int status,
                                                           const std::optional<QString>& errorText,
                                                           const std::optional<QString>& detail) {
  switch (status) {
    case 401:
      return {Failure::sessioneScaduta, detail};
    case 409:
      return {Failure::principalIrrisolvibile, errorText ? errorText : detail};
    case 503:
      return {Failure::federazioneNonRaggiungibile, detail};
    default:
      return {Failure::rispostaMalformata, detail};
  }
}

std::optional<CanvasPrincipalFailure> CanvasPrincipalResolver::_daCodiceServer(const QString& text) {
  static const QRegularExpression unauthorized(QStringLiteral("\\bunauthorized(_dash_token)?\\b"));
  if (unauthorized.match(text).hasMatch()) return Failure::sessioneScaduta;
  if (text.contains(QLatin1String("principal_unresolved"))) return Failure::principalIrrisolvibile;
  if (text.contains(QLatin1String("federation_unavailable"))) return Failure::federazioneNonRaggiungibile;
  return std::nullopt;
}

CanvasPrincipalException CanvasPrincipalResolver::_daTesto(const QString& text) {
  if (const std::optional<Failure> failure = _daCodiceServer(text)) return {*failure, text};
  static const QRegularExpression status(QStringLiteral("\\b(401|409|503)\\b"));
  const QRegularExpressionMatch match = status.match(text);
  if (match.hasMatch()) return _daStato(match.captured(1).toInt(), text, text);
  return {Failure::reteAssente, text};
}

CanvasPrincipalException CanvasPrincipalResolver::classify(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const CanvasPrincipalException& error) {
    return error;
  } catch (const HttpFailure& error) {
    return _daTrasporto(error);
  } catch (const CanvasApiException& error) {
    return _daTesto(error.text());
  } catch (const std::exception& error) {
    return _daTesto(QString::fromUtf8(error.what()));
  } catch (...) {
    return _daTesto(QStringLiteral("unknown error"));
  }
}

QCoro::Task<CanvasPrincipal> CanvasPrincipalResolver::resolve() {
  const std::optional<QString> credential = api_->authCredential();
  if (!credential || credential->isEmpty()) throw CanvasPrincipalException(Failure::nessunaCredenziale);
  std::exception_ptr failure;
  try {
    const Json answer = co_await api_->get(QStringLiteral("/identity"));
    if (std::optional<CanvasPrincipal> principal = CanvasPrincipal::fromIdentityJson(answer))
      co_return *principal;
    failure = std::make_exception_ptr(CanvasPrincipalException(Failure::rispostaMalformata));
  } catch (...) {
    failure = std::current_exception();
  }
  throw classify(failure);
}

}  // namespace orv::ui
