#pragma once

// The editor's string table: one language's bundle with the English and Italian bundles
// behind it, looked up by dotted key. Immutable; each load replaces the current one.

#include <qcoro/qcorotask.h>

#include <QHash>
#include <QString>
#include <memory>
#include <vector>

#include "platform/src/json/json_box.h"
#include "platform/src/json/json_fwd.h"
#include "platform/src/string_table.h"

namespace orv::ui {

class S {
 public:
  // A bundle with its texts by dotted key.
  struct Bundle {
    JsonBox table;
    QHash<QString, QString> flat;
  };

  S(QString lang, Json table, std::vector<Json> fallbacks);
  S(QString lang, Bundle table, std::vector<Bundle> fallbacks);

  const QString& lang() const { return lang_; }
  const Json& table() const { return *table_; }
  const std::vector<JsonBox>& fallbacks() const { return fallbacks_; }

  // The text of the key, filled; the key itself when no table has a text for it.
  QString t(const QString& key, const StringParams& params = {}) const;

  // The table of the last load; an empty Italian table before any.
  static std::shared_ptr<const S> current();
  static void makeCurrent(std::shared_ptr<const S> strings);

  // Reads the bundles of a language without installing them (files read off the
  // user-interface thread); a code outside the six reads as "it".
  static QCoro::Task<std::shared_ptr<const S>> read(QString code);
  // read, then makeCurrent.
  static QCoro::Task<std::shared_ptr<const S>> load(QString code);

  // The bundle of one language, an empty object when missing or unreadable (logged).
  static Json _loadBundle(const QString& code);

 private:
  QString lang_;
  JsonBox table_;
  std::vector<JsonBox> fallbacks_;
  // The table, then each fallback, flattened once by dotted key: a lookup is one hash
  // probe per table instead of a walk through the nested objects.
  std::vector<QHash<QString, QString>> flat_;
};

}  // namespace orv::ui
