#pragma once

// The lookup rules every string table shares: dotted keys walked through nested JSON
// objects, {name} placeholders filled in the order given, bundles read from assets.

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/src/json/json_box.h"
#include "platform/src/json/json_fwd.h"

namespace orv {

// Placeholder values in the order they are filled.
using StringParams = std::vector<std::pair<QString, QString>>;

// The text at a dotted key ("design.clone_need_source"); nothing when a piece is missing,
// a node on the way is no object, or the end is no text. An empty piece stays a piece.
std::optional<QString> walkDottedKey(const Json& table, const QString& key);

// Every text of the table by the dotted key that walkDottedKey reaches it by; a JSON key
// holding "." is left out, as no dotted key can reach it.
QHash<QString, QString> flattenStringTable(const Json& table);

// Replaces every {name} of each entry in order; a value that itself holds a later
// entry's placeholder is filled too. Placeholders without an entry stay as written.
QString fillPlaceholders(QString text, const StringParams& params);

// Why a bundle did not load.
enum class BundleFailure { missing, notAnObject, malformed };

struct BundleRead {
  JsonBox table = JsonBox::object();
  std::optional<BundleFailure> failure;
  QString error;
};

// Reads and decodes one JSON bundle among the assets; safe on a worker thread.
BundleRead readStringBundle(const QString& assetKey);

}  // namespace orv

namespace orv {

// The six languages the tables come in; the first is the default.
const std::vector<QString>& stringTableLanguages();
// The code itself when it is one of the six, else the default "it".
QString supportedLanguageOr(const QString& code);

}  // namespace orv

namespace orv {

// The text of the key filled, or the key itself: the rule of the tables without fallbacks.
QString lookupOrKey(const Json& table, const QString& key, const StringParams& params);

// The bundle "<prefix><code>.json" (a code outside the six reads as "it"), else the
// Italian one, else an empty object. Safe on a worker thread.
Json readBundleOrItalian(const QString& prefix, const QString& code);

}  // namespace orv

namespace orv {

// A table of one language without fallbacks, replaced whole by install.
class FlatStringTable {
 public:
  // An empty table.
  FlatStringTable();

  const Json& table() const { return *table_; }
  QString t(const QString& key, const StringParams& params = {}) const {
    return lookupOrKey(*table_, key, params);
  }
  void install(Json table);

 private:
  std::shared_ptr<const Json> table_;
};

}  // namespace orv
