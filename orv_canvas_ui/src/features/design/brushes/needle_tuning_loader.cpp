#include "orv_canvas_ui/src/features/design/brushes/needle_tuning_loader.h"

#include <exception>

#include "platform/src/base/logger.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/http_session.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"

namespace orv::ui {

std::optional<QString> PrefsNeedleTuningStore::read() const {
  return prefs_ ? prefs_->getString(QString::fromLatin1(kKey)) : std::nullopt;
}

Status PrefsNeedleTuningStore::write(const QString& text) const {
  if (!prefs_) return Status::failure(QStringLiteral("no preferences"));
  return prefs_->setString(QString::fromLatin1(kKey), text);
}

NeedleTuningLoader NeedleTuningLoader::production(std::shared_ptr<HttpSession> session, QString site,
                                                  std::shared_ptr<Preferences> prefs, const Clock& clock) {
  Download download = [session, site, &clock]() -> QCoro::Task<std::optional<QString>> {
    HttpRequest request = httpRequest("GET", site + QString::fromLatin1(kPath));
    request.query = {{QStringLiteral("t"), QString::number(clock.nowMicros() / 1000)}};
    request.connectTimeoutMs = kTimeoutMs;
    request.receiveTimeoutMs = kTimeoutMs;
    const HttpReply reply = co_await session->send(std::move(request));
    if (reply.statusCode != 200) co_return std::nullopt;
    co_return QString::fromUtf8(reply.body);
  };
  return NeedleTuningLoader(std::move(download), PrefsNeedleTuningStore(std::move(prefs)));
}

std::optional<NeedleTuningTable> NeedleTuningLoader::_parse(
    const std::optional<QString>& text, const std::function<void(const QString&)>& problem) {
  if (!text || text->trimmed().isEmpty()) return std::nullopt;
  const std::optional<Json> decoded = parseJson(text->toStdString());
  if (!decoded) {
    problem(QStringLiteral("non è JSON"));
    return std::nullopt;
  }
  if (const std::optional<QString> wrong = NeedleTuningTable::problem(*decoded)) {
    problem(*wrong);
    return std::nullopt;
  }
  return NeedleTuningTable::fromJson(*decoded);
}

QCoro::Task<std::optional<NeedleTuningTable>> NeedleTuningLoader::load() {
  std::optional<QString> text;
  try {
    text = co_await download_();
  } catch (const std::exception& e) {
    lastError_ = QStringLiteral("download: ") + QString::fromUtf8(e.what());
  }
  std::optional<NeedleTuningTable> table =
      _parse(text, [this](const QString& problem) { lastError_ = QStringLiteral("server: ") + problem; });
  if (!table) {
    try {
      co_return _parse(store_.read(),
                       [this](const QString& problem) { lastError_ = QStringLiteral("copia: ") + problem; });
    } catch (const std::exception&) {
      co_return std::nullopt;
    }
  }
  // Only a valid text is ever kept.
  if (const Status written = store_.write(*text); !written)
    logLine(u"[aghi] ", QStringLiteral("taratura non salvata in locale: ") + written.error());
  co_return table;
}

}  // namespace orv::ui
