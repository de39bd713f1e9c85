#pragma once

// Preferences that belong to one library, stored under the key scoped to the current
// storage namespace ("key::namespace"). A value still under the plain key from before
// namespaces existed is moved to the scoped key by the first read of that key; one of
// another type than the read's stays where it is and the read fails.
//
// The store underneath writes before it returns, so every call here completes at once;
// callers still treat a write as something that may fail.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/src/base/status.h"
#include "platform/src/preferences.h"

namespace orv::ui {

template <typename T>
struct TenantRead {
  Status status = Status::success();
  std::optional<T> value;
};

class TenantPrefs {
 public:
  // Answers the current namespace, or nothing while no tenancy is installed.
  using NamespaceSource = std::function<std::optional<QString>()>;

  TenantPrefs(Preferences& store, NamespaceSource currentNamespace);
  // Scoped to the namespace installed in PortfolioNamespace.
  explicit TenantPrefs(Preferences& store);

  TenantRead<bool> getBool(const QString& key);
  TenantRead<qint64> getInt(const QString& key);
  // A stored whole number reads as its value.
  TenantRead<double> getDouble(const QString& key);
  TenantRead<QString> getString(const QString& key);
  TenantRead<QStringList> getStringList(const QString& key);
  Status setBool(const QString& key, bool value);
  Status setInt(const QString& key, qint64 value);
  Status setDouble(const QString& key, double value);
  Status setString(const QString& key, const QString& value);
  Status setStringList(const QString& key, const QStringList& value);
  // Removes the scoped value; a missing one is no failure.
  Status remove(const QString& key);
  // True when the scoped or the plain key exists; moves nothing. False while no tenancy
  // is installed.
  bool containsKey(const QString& key) const;

  // Fails while no tenancy is installed.
  std::optional<QString> scopedKey(const QString& key) const;
  // The namespace the keys are scoped to; none while no tenancy is installed.
  std::optional<QString> namespaceName() const {
    return currentNamespace_ ? currentNamespace_() : std::nullopt;
  }
  // The same store scoped to the namespace of now for good: work that waits between its
  // reads and writes stays with one library while the owner changes meanwhile.
  TenantPrefs fixedToNow() const {
    return TenantPrefs(store_, [ns = namespaceName()] { return ns; });
  }

 private:
  template <typename T>
  TenantRead<T> read(const QString& key);
  template <typename T>
  Status write(const QString& key, const T& value);

  Preferences& store_;
  NamespaceSource currentNamespace_;
};

}  // namespace orv::ui
