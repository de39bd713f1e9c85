#include "orv_canvas_ui/src/i18n/app_localizations.h"

#include <QSet>
#include <iterator>

#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/json/json.h"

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

// A table with its keys flattened.
S::Bundle bundleOf(Json table) {
  QHash<QString, QString> flat = flattenStringTable(table);
  return S::Bundle{std::move(table), std::move(flat)};
}

// One bundle read and flattened, on a worker.
S::Bundle readBundle(const QString& code) {
  return bundleOf(S::_loadBundle(code));
}

std::vector<S::Bundle> bundlesOf(std::vector<Json> tables) {
  std::vector<S::Bundle> out;
  out.reserve(tables.size());
  for (Json& table : tables) out.push_back(bundleOf(std::move(table)));
  return out;
}

}  // namespace

S::S(QString lang, Json table, std::vector<Json> fallbacks)
    : S(std::move(lang), bundleOf(std::move(table)), bundlesOf(std::move(fallbacks))) {}

S::S(QString lang, Bundle table, std::vector<Bundle> fallbacks)
    : lang_(std::move(lang)), table_(std::move(table.table)) {
  flat_.reserve(1 + fallbacks.size());
  flat_.push_back(std::move(table.flat));
  for (Bundle& fallback : fallbacks) {
    flat_.push_back(std::move(fallback.flat));
    fallbacks_.push_back(std::move(fallback.table));
  }
}

QString S::t(const QString& key, const StringParams& params) const {
  const QString* text = nullptr;
  if (auto found = flat_[0].constFind(key); found != flat_[0].cend()) text = &found.value();
  for (size_t i = 1; !text && i < flat_.size(); ++i) {
    const auto found = flat_[i].constFind(key);
    if (found == flat_[i].cend()) continue;
    text = &found.value();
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
  return std::move(*read.table);
}

QCoro::Task<std::shared_ptr<const S>> S::read(QString code) {
  const QString lang = supportedLanguageOr(code);
  // The bundle and its fallbacks are read and flattened side by side, on workers of their own.
  std::vector<QCoro::Task<Bundle>> reads;
  for (const QString& each : {lang, QStringLiteral("en"), QStringLiteral("it")}) {
    if (each != lang || reads.empty()) {
      auto job = [each] { return readBundle(each); };
      reads.push_back(runOnWorker(std::move(job)));
    }
  }
  Bundle table = co_await std::move(reads.front());
  std::vector<Bundle> fallbacks;
  for (std::size_t i = 1; i < reads.size(); ++i) {
    Bundle fallback = co_await std::move(reads[i]);
    if (!fallback.table->empty()) fallbacks.push_back(std::move(fallback));
  }
  co_return std::make_shared<const S>(lang, std::move(table), std::move(fallbacks));
}

QCoro::Task<std::shared_ptr<const S>> S::load(QString code) {
  std::shared_ptr<const S> strings = co_await read(std::move(code));
  makeCurrent(strings);
  co_return strings;
}

}  // namespace orv::ui
