#include "orv_canvas_ui/src/i18n/app_localizations.h"

#include <QSet>

#include "platform/src/async.h"
#include "platform/src/logger.h"

namespace orv::ui {
namespace {

std::shared_ptr<const S>& currentSlot() {
  static std::shared_ptr<const S> slot =
      std::make_shared<const S>(QStringLiteral("it"), Json::object(), std::vector<Json>{});
  return slot;
}

// Each lookup that fell back or found nothing is logged once per process.
QSet<QString>& fallbackKeys() {
  static QSet<QString> keys;
  return keys;
}
QSet<QString>& missingKeys() {
  static QSet<QString> keys;
  return keys;
}

std::shared_ptr<const S> readNow(const QString& requested) {
  const QString code = supportedLanguageOr(requested);
  Json table = S::_loadBundle(code);
  std::vector<Json> fallbacks;
  for (const QString& other : {QStringLiteral("en"), QStringLiteral("it")}) {
    if (other == code) continue;
    Json bundle = S::_loadBundle(other);
    if (!bundle.empty()) fallbacks.push_back(std::move(bundle));
  }
  return std::make_shared<const S>(code, std::move(table), std::move(fallbacks));
}

}  // namespace

S::S(QString lang, Json table, std::vector<Json> fallbacks)
    : lang_(std::move(lang)), table_(std::move(table)), fallbacks_(std::move(fallbacks)) {}

QString S::t(const QString& key, const StringParams& params) const {
  std::optional<QString> text = walkDottedKey(table_, key);
  for (size_t i = 0; !text && i < fallbacks_.size(); ++i) {
    text = walkDottedKey(fallbacks_[i], key);
    if (!text) continue;
    const QString entry = lang_ + QLatin1Char(':') + key;
    if (!fallbackKeys().contains(entry)) {
      fallbackKeys().insert(entry);
      Logger::instance().print(QStringLiteral("i18n_canvas_fallback lang=") + lang_ +
                               QStringLiteral(" key=") + key);
    }
  }
  if (!text) {
    if (!missingKeys().contains(key)) {
      missingKeys().insert(key);
      Logger::instance().print(QStringLiteral("i18n_canvas_missing_everywhere key=") + key);
    }
    return key;
  }
  return fillPlaceholders(*text, params);
}

std::shared_ptr<const S> S::current() {
  return currentSlot();
}

void S::makeCurrent(std::shared_ptr<const S> strings) {
  currentSlot() = std::move(strings);
}

Json S::_loadBundle(const QString& code) {
  BundleRead read = readStringBundle(QStringLiteral("packages/orv_canvas_ui/assets/i18n/") + code +
                                     QStringLiteral(".json"));
  if (read.failure == BundleFailure::notAnObject) {
    Logger::instance().print(QStringLiteral("i18n_canvas_bundle_not_an_object lang=") + code);
  } else if (read.failure) {
    Logger::instance().print(QStringLiteral("i18n_canvas_bundle_load_failed lang=") + code +
                             QStringLiteral(" err=") + read.error);
  }
  return std::move(read.table);
}

QCoro::Task<std::shared_ptr<const S>> S::read(QString code) {
  auto job = [code] { return readNow(code); };
  co_return co_await runOnWorker(std::move(job));
}

QCoro::Task<std::shared_ptr<const S>> S::load(QString code) {
  std::shared_ptr<const S> strings = co_await read(std::move(code));
  makeCurrent(strings);
  co_return strings;
}

}  // namespace orv::ui
