#pragma once

// The application's string table: one language's bundle, looked up by dotted key, with
// no fallback. Immutable; each load replaces the current one.

#include <qcoro/qcorotask.h>

#include <QHash>
#include <QString>
#include <memory>

#include "platform/src/json/json_box.h"
#include "platform/src/json/json_fwd.h"
#include "platform/src/string_table.h"

namespace zr {

class S {
 public:
  S(QString lang, orv::Json table);

  const QString& lang() const { return lang_; }
  const orv::Json& table() const { return *table_; }

  // The text of the key, filled; the key itself when the table has none.
  QString t(const QString& key, const orv::StringParams& params = {}) const;
  // t of "auth." + key: the texts of the sign-in screens.
  QString auth(const QString& key) const;

  static std::shared_ptr<const S> current();
  static void makeCurrent(std::shared_ptr<const S> strings);

  // A code outside the six reads as "it"; a bundle that does not load gives an empty
  // table. read leaves the current table alone; load installs it.
  static QCoro::Task<std::shared_ptr<const S>> read(QString code);
  static QCoro::Task<std::shared_ptr<const S>> load(QString code);

 private:
  QString lang_;
  orv::JsonBox table_;
  // The table is never changed, so its texts are looked up once by their dotted keys.
  QHash<QString, QString> flat_;
};

}  // namespace zr
