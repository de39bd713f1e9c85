#include "orv_canvas_ui/src/storage/tenant_prefs.h"

#include <type_traits>

#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "platform/src/base/logger.h"

namespace orv::ui {
namespace {

const QString kNoTenancy = QStringLiteral("TenancyNotResolvedError");

}  // namespace

TenantPrefs::TenantPrefs(Preferences& store, NamespaceSource currentNamespace)
    : store_(store), currentNamespace_(std::move(currentNamespace)) {}

TenantPrefs::TenantPrefs(Preferences& store) : TenantPrefs(store, &PortfolioNamespace::currentOrNone) {}

std::optional<QString> TenantPrefs::scopedKey(const QString& key) const {
  const std::optional<QString> ns = namespaceName();
  if (!ns) return std::nullopt;
  return key + QStringLiteral("::") + *ns;
}

template <typename T>
TenantRead<T> TenantPrefs::read(const QString& key) {
  const std::optional<QString> scoped = scopedKey(key);
  if (!scoped) return {Status::failure(kNoTenancy), std::nullopt};
  if (!store_.containsKey(*scoped) && store_.containsKey(key)) {
    const std::optional<Preferences::Value> legacy = store_.read(key);
    // A whole number is also a double's value; it moves with its own type.
    const bool fits = legacy && (std::holds_alternative<T>(*legacy) ||
                                 (std::is_same_v<T, double> && std::holds_alternative<qint64>(*legacy)));
    if (!fits) {
      // Moving it as another type would lose it: it stays under the plain key.
      const QString error = QStringLiteral("stored value of another type under ") + key;
      logLine(u"TenantPrefs: ", error);
      return {Status::failure(error), std::nullopt};
    }
    // Written first and removed second, so a failure between the two loses nothing.
    if (const Status moved = store_.write(*scoped, *legacy); !moved) return {moved, std::nullopt};
    if (const Status removed = store_.remove(key); !removed) return {removed, std::nullopt};
  }
  const std::optional<Preferences::Value> value = store_.read(*scoped);
  if (!value) return {};
  if (const T* typed = std::get_if<T>(&*value)) return {Status::success(), *typed};
  return {Status::failure(QStringLiteral("stored value of another type under ") + *scoped), std::nullopt};
}

bool TenantPrefs::containsKey(const QString& key) const {
  const std::optional<QString> scoped = scopedKey(key);
  return scoped && (store_.containsKey(*scoped) || store_.containsKey(key));
}

template <typename T>
Status TenantPrefs::write(const QString& key, const T& value) {
  const std::optional<QString> scoped = scopedKey(key);
  if (!scoped) return Status::failure(kNoTenancy);
  return store_.write(*scoped, Preferences::Value(value));
}

Status TenantPrefs::remove(const QString& key) {
  const std::optional<QString> scoped = scopedKey(key);
  if (!scoped) return Status::failure(kNoTenancy);
  return store_.remove(*scoped);
}

TenantRead<bool> TenantPrefs::getBool(const QString& key) {
  return read<bool>(key);
}
TenantRead<qint64> TenantPrefs::getInt(const QString& key) {
  return read<qint64>(key);
}
TenantRead<double> TenantPrefs::getDouble(const QString& key) {
  TenantRead<double> value = read<double>(key);
  if (value.status.ok()) return value;
  const TenantRead<qint64> whole = read<qint64>(key);
  if (!whole.status.ok() || !whole.value) return value;
  return {Status::success(), double(*whole.value)};
}
TenantRead<QString> TenantPrefs::getString(const QString& key) {
  return read<QString>(key);
}
TenantRead<QStringList> TenantPrefs::getStringList(const QString& key) {
  return read<QStringList>(key);
}
Status TenantPrefs::setBool(const QString& key, bool value) {
  return write(key, value);
}
Status TenantPrefs::setInt(const QString& key, qint64 value) {
  return write(key, value);
}
Status TenantPrefs::setDouble(const QString& key, double value) {
  return write(key, value);
}
Status TenantPrefs::setString(const QString& key, const QString& value) {
  return write(key, value);
}
Status TenantPrefs::setStringList(const QString& key, const QStringList& value) {
  return write(key, value);
}

}  // namespace orv::ui
