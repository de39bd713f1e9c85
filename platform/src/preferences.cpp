#include "platform/src/preferences.h"

#include <algorithm>

#include "platform/src/json/json.h"

namespace orv {

// ---- MemoryPreferences ----

std::optional<Preferences::Value> MemoryPreferences::read(const QString& key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

Status MemoryPreferences::write(const QString& key, const Value& value) {
  if (writeFailure_) return Status::failure(*writeFailure_);
  values_[key] = value;
  return Status::success();
}

Status MemoryPreferences::remove(const QString& key) {
  if (writeFailure_) return Status::failure(*writeFailure_);
  values_.erase(key);
  return Status::success();
}

bool MemoryPreferences::containsKey(const QString& key) const {
  return values_.count(key) > 0;
}

QStringList MemoryPreferences::keys() const {
  QStringList out;
  for (const auto& entry : values_) out.append(entry.first);
  return out;
}

// ---- SettingsPreferences ----

namespace {

// Keys keep lower-case ASCII letters, digits and "_.:-"; every other UTF-16 unit becomes
// "%" and four lower-case hex digits. No upper-case letter or "/" reaches QSettings, so
// neither case folding nor its group separators can merge two keys.
bool keptInKey(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' || u == '.' || u == ':' || u == '-';
}

QString escapeKey(const QString& key) {
  QString out;
  out.reserve(key.size());
  for (const QChar c : key) {
    if (keptInKey(c)) {
      out.append(c);
    } else {
      out.append(QLatin1Char('%'));
      out.append(QString::number(c.unicode(), 16).rightJustified(4, QLatin1Char('0')));
    }
  }
  return out;
}

std::optional<char16_t> hexUnit(QStringView digits) {
  if (digits.size() != 4) return std::nullopt;
  char16_t value = 0;
  for (const QChar c : digits) {
    const char16_t u = c.unicode();
    int digit = -1;
    if (u >= '0' && u <= '9') digit = u - '0';
    if (u >= 'a' && u <= 'f') digit = u - 'a' + 10;
    if (digit < 0) return std::nullopt;
    value = static_cast<char16_t>(value * 16 + digit);
  }
  return value;
}

// Keys written by something else are taken as they are.
QString unescapeKey(const QString& stored) {
  QString out;
  out.reserve(stored.size());
  for (qsizetype i = 0; i < stored.size(); ++i) {
    if (stored[i] == QLatin1Char('%')) {
      if (const auto unit = hexUnit(QStringView(stored).mid(i + 1, 4))) {
        out.append(QChar(*unit));
        i += 4;
        continue;
      }
    }
    out.append(stored[i]);
  }
  return out;
}

// A stored value is its type's tag, ":", then the value as text.
QString encodeValue(const Preferences::Value& value) {
  struct Encoder {
    QString operator()(const QString& s) const { return QStringLiteral("s:") + s; }
    QString operator()(bool b) const { return b ? QStringLiteral("b:true") : QStringLiteral("b:false"); }
    QString operator()(qint64 i) const { return QStringLiteral("i:") + QString::number(i); }
    // 17 significant digits read back as the same double.
    QString operator()(double d) const { return QStringLiteral("d:") + QString::number(d, 'g', 17); }
    QString operator()(const QStringList& list) const {
      Json array = Json::array();
      for (const QString& item : list) array.push_back(item.toStdString());
      return QStringLiteral("l:") + QString::fromStdString(dumpJson(array));
    }
  };
  return std::visit(Encoder{}, value);
}

std::optional<Preferences::Value> decodeValue(const QString& stored) {
  if (stored.size() < 2 || stored[1] != QLatin1Char(':')) return std::nullopt;
  const QString body = stored.mid(2);
  bool ok = false;
  switch (stored[0].unicode()) {
    case 's':
      return Preferences::Value(body);
    case 'b':
      if (body == QLatin1String("true")) return Preferences::Value(true);
      if (body == QLatin1String("false")) return Preferences::Value(false);
      return std::nullopt;
    case 'i': {
      const qint64 i = body.toLongLong(&ok);
      if (!ok) return std::nullopt;
      return Preferences::Value(i);
    }
    case 'd': {
      const double d = body.toDouble(&ok);
      if (!ok) return std::nullopt;
      return Preferences::Value(d);
    }
    case 'l': {
      const std::optional<Json> array = parseJson(body.toStdString());
      if (!array || !array->is_array()) return std::nullopt;
      QStringList list;
      for (const Json& item : *array) {
        if (!item.is_string()) return std::nullopt;
        list.append(QString::fromStdString(item.get<std::string>()));
      }
      return Preferences::Value(list);
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

SettingsPreferences::SettingsPreferences(const QString& iniPath)
    : settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {
  settings_->setFallbacksEnabled(false);
}

SettingsPreferences::~SettingsPreferences() = default;

QString SettingsPreferences::path() const {
  return settings_->fileName();
}

std::optional<Preferences::Value> SettingsPreferences::read(const QString& key) const {
  const QVariant stored = settings_->value(escapeKey(key));
  // A list or other variant means the entry was not written by this class.
  if (stored.typeId() != QMetaType::QString) return std::nullopt;
  return decodeValue(stored.toString());
}

Status SettingsPreferences::write(const QString& key, const Value& value) {
  settings_->setValue(escapeKey(key), encodeValue(value));
  return sync();
}

Status SettingsPreferences::remove(const QString& key) {
  settings_->remove(escapeKey(key));
  return sync();
}

bool SettingsPreferences::containsKey(const QString& key) const {
  return settings_->contains(escapeKey(key));
}

QStringList SettingsPreferences::keys() const {
  QStringList out;
  for (const QString& stored : settings_->allKeys()) out.append(unescapeKey(stored));
  std::sort(out.begin(), out.end());
  return out;
}

Status SettingsPreferences::sync() {
  settings_->sync();
  const QSettings::Status status = settings_->status();
  if (status == QSettings::AccessError) {
    return Status::failure(QStringLiteral("preferences file not writable: ") + path());
  }
  return Status::success();
}

}  // namespace orv
