#include "platform/src/string_table.h"

#include "platform/src/asset_store.h"
#include "platform/src/json/json.h"

namespace orv {

std::optional<QString> walkDottedKey(const Json& table, const QString& key) {
  const Json* node = &table;
  for (const QString& piece : key.split(QLatin1Char('.'))) {
    if (!node->is_object()) return std::nullopt;
    const auto found = node->find(piece.toStdString());
    if (found == node->end()) return std::nullopt;
    node = &*found;
  }
  if (!node->is_string()) return std::nullopt;
  return QString::fromStdString(node->get<std::string>());
}

namespace {

void flattenInto(const Json& node, const QString& prefix, bool top, QHash<QString, QString>& out) {
  for (auto it = node.begin(); it != node.end(); ++it) {
    const QString piece = QString::fromStdString(it.key());
    if (piece.contains(QLatin1Char('.'))) continue;
    const QString key = top ? piece : prefix + QLatin1Char('.') + piece;
    if (it->is_string()) {
      out.insert(key, QString::fromStdString(it->get<std::string>()));
    } else if (it->is_object()) {
      flattenInto(*it, key, false, out);
    }
  }
}

}  // namespace

QHash<QString, QString> flattenStringTable(const Json& table) {
  QHash<QString, QString> flat;
  if (table.is_object()) flattenInto(table, QString(), true, flat);
  return flat;
}

QString fillPlaceholders(QString text, const StringParams& params) {
  for (const auto& [name, value] : params) {
    text.replace(QLatin1Char('{') + name + QLatin1Char('}'), value);
  }
  return text;
}

BundleRead readStringBundle(const QString& assetKey) {
  BundleRead read;
  const std::optional<QByteArray> bytes = AssetStore::instance().load(assetKey);
  if (!bytes) {
    read.failure = BundleFailure::missing;
    read.error = QStringLiteral("asset not found: ") + assetKey;
    return read;
  }
  std::optional<Json> decoded = parseJson(std::string_view(bytes->constData(), size_t(bytes->size())));
  if (!decoded) {
    read.failure = BundleFailure::malformed;
    read.error = QStringLiteral("not valid JSON: ") + assetKey;
    return read;
  }
  if (!decoded->is_object()) {
    read.failure = BundleFailure::notAnObject;
    return read;
  }
  read.table = std::move(*decoded);
  return read;
}

}  // namespace orv

namespace orv {

const std::vector<QString>& stringTableLanguages() {
  static const std::vector<QString> codes{QStringLiteral("it"), QStringLiteral("en"), QStringLiteral("es"),
                                          QStringLiteral("de"), QStringLiteral("fr"), QStringLiteral("pt")};
  return codes;
}

QString supportedLanguageOr(const QString& code) {
  for (const QString& known : stringTableLanguages()) {
    if (known == code) return code;
  }
  return stringTableLanguages().front();
}

}  // namespace orv

namespace orv {

QString lookupOrKey(const Json& table, const QString& key, const StringParams& params) {
  const std::optional<QString> text = walkDottedKey(table, key);
  return text ? fillPlaceholders(*text, params) : key;
}

Json readBundleOrItalian(const QString& prefix, const QString& code) {
  BundleRead read = readStringBundle(prefix + supportedLanguageOr(code) + QStringLiteral(".json"));
  if (!read.failure) return std::move(*read.table);
  read = readStringBundle(prefix + stringTableLanguages().front() + QStringLiteral(".json"));
  return read.failure ? Json::object() : std::move(*read.table);
}

FlatStringTable::FlatStringTable() : table_(std::make_shared<const Json>(Json::object())) {}

void FlatStringTable::install(Json table) {
  table_ = std::make_shared<const Json>(std::move(table));
}

}  // namespace orv
