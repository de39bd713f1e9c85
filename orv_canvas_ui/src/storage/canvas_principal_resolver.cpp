#include "orv_canvas_ui/src/storage/canvas_principal_resolver.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include "orv_canvas_ui/src/api/canvas_api.h"
#include "orv_canvas_ui/src/api/canvas_api_exception.h"
#include "platform/src/base/logger.h"
#include "platform/src/http_session.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"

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

QString CanvasPrincipalResolver::impronta(const QString& credential) {
  const QByteArray digest = QCryptographicHash::hash(credential.toUtf8(), QCryptographicHash::Sha256);
  return QString::fromLatin1(digest.toHex().left(16));
}

std::optional<CanvasPrincipal> CanvasPrincipalResolver::leggiCache(const Preferences& store,
                                                                   const QString& fp) {
  const std::optional<QString> text = store.getString(QString::fromLatin1(kCacheKey));
  if (!text || text->isEmpty()) return std::nullopt;
  const std::optional<Json> entry = parseJson(text->toStdString());
  if (!entry || !entry->is_object()) return std::nullopt;
  const auto stored = entry->find("fp");
  const auto principal = entry->find("principal");
  if (stored == entry->end() || *stored != fp.toStdString()) return std::nullopt;
  if (principal == entry->end() || !principal->is_object()) return std::nullopt;
  return CanvasPrincipal::fromIdentityJson(*principal);
}

Status CanvasPrincipalResolver::scriviCache(Preferences& store, const QString& fp,
                                            const CanvasPrincipal& principal) {
  const Json entry = {{"fp", fp.toStdString()}, {"principal", principal.toJson()}};
  return store.setString(QString::fromLatin1(kCacheKey), QString::fromStdString(dumpJson(entry)));
}

void CanvasPrincipalResolver::dimenticaCache(Preferences& store, const QString& fp) {
  const QString key = QString::fromLatin1(kCacheKey);
  if (!store.containsKey(key)) return;
  const std::optional<QString> text = store.getString(key);
  const std::optional<Json> entry = text ? parseJson(text->toStdString()) : std::nullopt;
  const bool ours = !entry || !entry->is_object() || entry->value("fp", Json()) == fp.toStdString();
  if (!ours) return;
  if (const Status removed = store.remove(key); !removed.ok())
    logLine(u"CanvasPrincipalResolver: ", QStringLiteral("cache non rimossa: ") + removed.error());
}

std::optional<CanvasPrincipal> CanvasPrincipalResolver::cached(const QString& fp) const {
  return cache_ ? leggiCache(*cache_, fp) : std::nullopt;
}

QCoro::Task<CanvasPrincipal> CanvasPrincipalResolver::resolve() {
  // A host without a back end holds no credential.
  const std::optional<QString> credential = api_ ? api_->authCredential() : std::nullopt;
  if (!credential || credential->isEmpty()) throw CanvasPrincipalException(Failure::nessunaCredenziale);
  const QString fp = impronta(*credential);
  if (std::optional<CanvasPrincipal> hit = cached(fp)) co_return *hit;
  std::exception_ptr failure;
  try {
    const Json answer = co_await api_->get(QStringLiteral("/identity"));
    if (std::optional<CanvasPrincipal> principal = CanvasPrincipal::fromIdentityJson(answer)) {
      if (cache_) {
        if (const Status stored = scriviCache(*cache_, fp, *principal); !stored.ok())
          logLine(u"CanvasPrincipalResolver: ",
                  QStringLiteral("principal non messo in cache: ") + stored.error());
      }
      co_return *principal;
    }
    failure = std::make_exception_ptr(CanvasPrincipalException(Failure::rispostaMalformata));
  } catch (...) {
    failure = std::current_exception();
  }
  const CanvasPrincipalException error = classify(failure);
  if (error.failure() == Failure::sessioneScaduta && cache_) dimenticaCache(*cache_, fp);
  if (error.failure() == Failure::federazioneNonRaggiungibile || error.failure() == Failure::reteAssente) {
    // Another run may have cached this credential meanwhile.
    if (std::optional<CanvasPrincipal> hit = cached(fp)) co_return *hit;
  }
  throw error;
}

}  // namespace orv::ui
