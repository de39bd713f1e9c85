#pragma once

// Reads binary property lists ("bplist00") into plain values and resolves the keyed
// archives that brush archives of other painting programs keep their settings in. Read
// only; every failure ends in none.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace orv::ui {

// A reference into a keyed archive's "$objects".
struct UidPlist {
  std::int64_t value = 0;
  bool operator==(const UidPlist&) const = default;
  // "UID(" value ")".
  QString toString() const;
};

// A date as microseconds since 1970-01-01 00:00:00 UTC.
struct DataPlist {
  std::int64_t microsecondsSinceEpoch = 0;
  bool operator==(const DataPlist&) const = default;
  QDateTime toUtc() const;
};

struct PlistValue;
struct PlistEntry;
using PlistList = std::vector<PlistValue>;
// Entries in the order their keys first came.
using PlistMap = std::vector<PlistEntry>;

struct PlistValue {
  using Variant = std::variant<std::monostate, bool, std::int64_t, double, DataPlist, QByteArray, QString,
                               PlistList, PlistMap, UidPlist>;
  Variant value;

  bool isNone() const { return std::holds_alternative<std::monostate>(value); }
  template <typename T>
  const T* as() const {
    return std::get_if<T>(&value);
  }
  // The entry's value in a map; none for a missing key or a value that is not a map.
  const PlistValue* find(const QString& key) const;
  // The text a map key takes when the value is not itself a text.
  QString textForm() const;
  bool operator==(const PlistValue& other) const;
};

struct PlistEntry {
  QString key;
  PlistValue value;
  bool operator==(const PlistEntry& other) const;
};

// The top object of a binary property list; none when the bytes are not a readable one.
PlistValue leggiPlistBinaria(const QByteArray& bytes);

// The resolved root of a keyed archive read by leggiPlistBinaria; none when it is not one.
PlistValue apriArchivioAChiavi(const PlistValue& plist);

}  // namespace orv::ui
