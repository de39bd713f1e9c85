#include "zr_design/src/core/i18n/app_localizations.h"

#include "platform/src/async.h"
#include "platform/src/json/json.h"

namespace zr {
namespace {

std::shared_ptr<const S>& currentSlot() {
  static std::shared_ptr<const S> slot = std::make_shared<const S>(QStringLiteral("it"), orv::Json::object());
  return slot;
}

std::shared_ptr<const S> readNow(const QString& requested) {
  const QString code = orv::supportedLanguageOr(requested);
  orv::BundleRead read = orv::readStringBundle(QStringLiteral("i18n/") + code + QStringLiteral(".json"));
  return std::make_shared<const S>(code, std::move(*read.table));
}

}  // namespace

S::S(QString lang, orv::Json table)
    : lang_(std::move(lang)), table_(std::move(table)), flat_(orv::flattenStringTable(*table_)) {}

QString S::t(const QString& key, const orv::StringParams& params) const {
  const auto found = flat_.constFind(key);
  if (found == flat_.constEnd()) return key;
  return params.empty() ? *found : orv::fillPlaceholders(*found, params);
}

QString S::auth(const QString& key) const {
  return t(QStringLiteral("auth.") + key);
}

std::shared_ptr<const S> S::current() {
  return currentSlot();
}

void S::makeCurrent(std::shared_ptr<const S> strings) {
  currentSlot() = std::move(strings);
}

QCoro::Task<std::shared_ptr<const S>> S::read(QString code) {
  auto job = [code] { return readNow(code); };
  co_return co_await orv::runOnWorker(std::move(job));
}

QCoro::Task<std::shared_ptr<const S>> S::load(QString code) {
  std::shared_ptr<const S> strings = co_await read(std::move(code));
  makeCurrent(strings);
  co_return strings;
}

}  // namespace zr
