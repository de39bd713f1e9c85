#pragma once

// The key-value preference store: typed values under text keys. A value is read only as
// the type it was stored with; any other typed read answers nothing.

#include <QSettings>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <variant>

#include "platform/src/base/status.h"

namespace orv {

class Preferences {
 public:
  using Value = std::variant<QString, bool, qint64, double, QStringList>;

  virtual ~Preferences() = default;

  std::optional<QString> getString(const QString& key) const { return getAs<QString>(key); }
  std::optional<bool> getBool(const QString& key) const { return getAs<bool>(key); }
  std::optional<qint64> getInt(const QString& key) const { return getAs<qint64>(key); }
  std::optional<double> getDouble(const QString& key) const { return getAs<double>(key); }
  std::optional<QStringList> getStringList(const QString& key) const { return getAs<QStringList>(key); }

  // Each set replaces the key's value whatever type it held, and is stored before it
  // returns, so the last call wins.
  Status setString(const QString& key, const QString& value) { return write(key, value); }
  Status setBool(const QString& key, bool value) { return write(key, value); }
  Status setInt(const QString& key, qint64 value) { return write(key, value); }
  Status setDouble(const QString& key, double value) { return write(key, value); }
  Status setStringList(const QString& key, const QStringList& value) { return write(key, value); }

  // The stored value whatever its type; nothing when absent or unreadable.
  virtual std::optional<Value> read(const QString& key) const = 0;
  virtual Status write(const QString& key, const Value& value) = 0;
  // Removing an absent key succeeds.
  virtual Status remove(const QString& key) = 0;
  virtual bool containsKey(const QString& key) const = 0;
  // Every stored key, sorted.
  virtual QStringList keys() const = 0;

 private:
  template <typename T>
  std::optional<T> getAs(const QString& key) const {
    const std::optional<Value> value = read(key);
    if (!value) return std::nullopt;
    if (const T* typed = std::get_if<T>(&*value)) return *typed;
    return std::nullopt;
  }
};

// Preferences held in memory only: for tests and for callers that must not persist.
class MemoryPreferences final : public Preferences {
 public:
  std::optional<Value> read(const QString& key) const override;
  Status write(const QString& key, const Value& value) override;
  Status remove(const QString& key) override;
  bool containsKey(const QString& key) const override;
  QStringList keys() const override;

  // While set, every write and remove fails with this text and changes nothing
  // (to test how callers handle a store that cannot save).
  void setWriteFailure(std::optional<QString> error) { writeFailure_ = std::move(error); }

 private:
  std::map<QString, Value> values_;
  std::optional<QString> writeFailure_;
};

// Preferences in an INI file at a path chosen by the caller, written through at every
// change. Values carry their type in the file, and keys are escaped so that the file
// reads the same on every system (INI keys are case-insensitive on some).
class SettingsPreferences final : public Preferences {
 public:
  explicit SettingsPreferences(const QString& iniPath);
  ~SettingsPreferences() override;

  std::optional<Value> read(const QString& key) const override;
  Status write(const QString& key, const Value& value) override;
  Status remove(const QString& key) override;
  bool containsKey(const QString& key) const override;
  QStringList keys() const override;

  QString path() const;

 private:
  Status sync();

  std::unique_ptr<QSettings> settings_;
};

}  // namespace orv
