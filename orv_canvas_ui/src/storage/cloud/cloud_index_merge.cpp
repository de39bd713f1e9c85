#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <atomic>
#include <set>
#include <unordered_map>

#include "platform/src/base/logger.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

std::atomic<const Clock*> gClock{nullptr};

const Clock& clock() {
  static const SystemClock system;
  const Clock* set = gClock.load();
  return set ? *set : system;
}

const std::string* nonEmptyText(const Json& row, const char* key) {
  const auto it = row.find(key);
  if (it == row.end() || !it->is_string()) return nullptr;
  const std::string& text = it->get_ref<const std::string&>();
  return text.empty() ? nullptr : &text;
}

std::optional<std::string> idText(const Json& row) {
  const auto it = row.find("id");
  if (it == row.end()) return std::nullopt;
  if (it->is_string()) {
    const std::string& text = it->get_ref<const std::string&>();
    if (text.empty()) return std::nullopt;
    return text;
  }
  if (it->is_number()) return it->dump();
  return std::nullopt;
}

// Days from 1970-01-01 to a proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Reader {
  const std::string& s;
  size_t i = 0;
  bool digits(int count, int& out) {
    if (i + count > s.size()) return false;
    int value = 0;
    for (int k = 0; k < count; ++k) {
      const char c = s[i + k];
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
    i += count;
    out = value;
    return true;
  }
  bool take(char c) {
    if (i < s.size() && s[i] == c) return ++i, true;
    return false;
  }
  bool atEnd() const { return i == s.size(); }
};

// Both texts of a list's items, the way a list of texts is merged and compared.
std::string itemText(const Json& item) {
  return item.is_string() ? item.get<std::string>() : item.dump();
}

std::optional<Json> decode(const std::optional<QString>& text) {
  if (!text || text->isEmpty()) return std::nullopt;
  try {
    return Json::parse(text->toStdString());
  } catch (const std::exception& error) {
    logLine(u"CloudIndexMerge: ",
            QStringLiteral("JSON illeggibile, ignorato (") + QString::fromUtf8(error.what()) + ")");
    return std::nullopt;
  }
}

QString encode(const Json& value) {
  return QString::fromStdString(dumpJson(value));
}

bool hasObject(const Json& list) {
  return std::any_of(list.begin(), list.end(), [](const Json& item) { return item.is_object(); });
}

std::vector<Json> objectsOf(const Json& list) {
  std::vector<Json> rows;
  for (const Json& item : list) {
    if (item.is_object()) rows.push_back(item);
  }
  return rows;
}

std::vector<Json> objectsOf(Json&& list) {
  std::vector<Json> rows;
  rows.reserve(list.size());
  for (Json& item : list) {
    if (item.is_object()) rows.push_back(std::move(item));
  }
  return rows;
}

std::optional<std::int64_t> istanteDi(const Json& row) {
  return CloudIndexMerge::istante(CloudIndexMerge::_quando(row));
}

std::map<std::string, std::optional<std::int64_t>> primiIstanti(const std::optional<QString>& text) {
  std::map<std::string, std::optional<std::int64_t>> out;
  if (!text) return out;
  for (const Json& row : CloudIndexMerge::righeDaJson(text)) {
    if (const std::optional<std::string> id = idText(row)) out.emplace(*id, istanteDi(row));
  }
  return out;
}

std::optional<std::int64_t> lookUp(const std::map<std::string, std::optional<std::int64_t>>& map,
                                   const std::string& id) {
  const auto it = map.find(id);
  return it == map.end() ? std::nullopt : it->second;
}

const Json& vinceValore(const std::string& key, const Json& local, const Json& remote,
                        const RigheAffiancate* stamps) {
  if (stamps) {
    const std::optional<std::int64_t> l = stamps->istanteLocale(key), r = stamps->istanteRemoto(key);
    if (l && r && *l != *r) return *r > *l ? remote : local;
  }
  return CloudIndexMerge::lessUtf16(CloudIndexMerge::canonica(local), CloudIndexMerge::canonica(remote))
             ? remote
             : local;
}

}  // namespace

RigheAffiancate::RigheAffiancate(std::optional<QString> locale, QString remoto)
    : locale_(std::move(locale)),
      remoto_(std::move(remoto)),
      perIdLocale_(primiIstanti(locale_)),
      perIdRemoto_(primiIstanti(remoto_)) {}

std::optional<std::int64_t> RigheAffiancate::istanteLocale(const std::string& id) const {
  return lookUp(perIdLocale_, id);
}

std::optional<std::int64_t> RigheAffiancate::istanteRemoto(const std::string& id) const {
  return lookUp(perIdRemoto_, id);
}

void CloudIndexMerge::setClock(const Clock* c) {
  gClock.store(c);
}

std::int64_t CloudIndexMerge::nowMicros() {
  return clock().nowMicros();
}

std::optional<QString> CloudIndexMerge::idDi(const Json& row) {
  const std::optional<std::string> id = idText(row);
  return id ? std::optional<QString>(QString::fromStdString(*id)) : std::nullopt;
}

bool CloudIndexMerge::eLapide(const Json& row) {
  return nonEmptyText(row, "deletedAt") != nullptr;
}

std::vector<Json> CloudIndexMerge::vive(std::vector<Json> rows) {
  std::erase_if(rows, [](const Json& row) { return eLapide(row); });
  return rows;
}

std::optional<std::int64_t> CloudIndexMerge::istante(const QString& text) {
  return istante(text.toStdString());
}

std::optional<std::int64_t> CloudIndexMerge::istante(const std::string& text) {
  if (text.empty()) return std::nullopt;
  Reader r{text};
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!r.digits(4, year) || !r.take('-') || !r.digits(2, month) || !r.take('-') || !r.digits(2, day))
    return std::nullopt;
  std::int64_t micros = 0;
  if (!r.atEnd()) {
    if (!r.take('T') && !r.take('t') && !r.take(' ')) return std::nullopt;
    if (!r.digits(2, hour) || !r.take(':') || !r.digits(2, minute)) return std::nullopt;
    if (r.take(':')) {
      if (!r.digits(2, second)) return std::nullopt;
      if (r.take('.') || r.take(',')) {
        int count = 0;
        while (!r.atEnd() && text[r.i] >= '0' && text[r.i] <= '9') {
          if (count < 6) micros = micros * 10 + (text[r.i] - '0');
          ++count;
          ++r.i;
        }
        if (count == 0) return std::nullopt;
        for (int k = count; k < 6; ++k) micros *= 10;
      }
    }
  }
  if (!QDate::isValid(year, month, day) || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  std::optional<std::int64_t> offsetSeconds;
  if (r.take('Z') || r.take('z')) {
    offsetSeconds = 0;
  } else if (!r.atEnd()) {
    const char sign = text[r.i];
    if (sign != '+' && sign != '-') return std::nullopt;
    ++r.i;
    int oh = 0, om = 0;
    if (!r.digits(2, oh)) return std::nullopt;
    if (!r.atEnd()) {
      r.take(':');
      if (!r.digits(2, om)) return std::nullopt;
    }
    offsetSeconds = (sign == '-' ? -1 : 1) * (oh * 3600 + om * 60);
  }
  if (!r.atEnd()) return std::nullopt;
  if (!offsetSeconds) {
    const QDateTime local(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime);
    if (!local.isValid()) return std::nullopt;
    return local.toMSecsSinceEpoch() * 1000 + micros;
  }
  const std::int64_t seconds = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  return (seconds - *offsetSeconds) * 1'000'000 + micros;
}

QString CloudIndexMerge::adessoIso(std::optional<std::int64_t> at) {
  const std::int64_t micros = at.value_or(nowMicros());
  const std::int64_t millis = micros >= 0 ? micros / 1000 : (micros - 999) / 1000;
  const int subMillis = static_cast<int>(micros - millis * 1000);
  QString text =
      QDateTime::fromMSecsSinceEpoch(millis, Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
  if (subMillis != 0) text += QStringLiteral("%1").arg(subMillis, 3, 10, QLatin1Char('0'));
  return text + QLatin1Char('Z');
}

Json CloudIndexMerge::lapide(const Json& row) {
  const std::string now = adessoIso().toStdString();
  Json out = Json::object();
  if (const std::optional<std::string> id = idText(row)) out["id"] = *id;
  if (const std::string* created = nonEmptyText(row, "createdAt")) out["createdAt"] = *created;
  out["updatedAt"] = now;
  out["deletedAt"] = now;
  return out;
}

Json CloudIndexMerge::lapidePerId(const QString& id) {
  return lapide(Json{{"id", id.toStdString()}});
}

std::vector<Json> CloudIndexMerge::righeDaJson(const std::optional<QString>& text) {
  std::optional<Json> decoded = decode(text);
  if (!decoded || !decoded->is_array()) return {};
  return objectsOf(std::move(*decoded));
}

bool CloudIndexMerge::lessUtf16(const std::string& a, const std::string& b) {
  // UTF-8 bytes sort as code points; UTF-16 differs only between U+E000..U+FFFF and the
  // supplementary planes (lead bytes 0xEE and up).
  const auto high = [](const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xEE; });
  };
  if (high(a) || high(b)) return QString::fromStdString(a) < QString::fromStdString(b);
  return a < b;
}

std::string CloudIndexMerge::canonica(const Json& value) {
  if (value.is_object()) {
    std::vector<std::pair<const std::string*, const Json*>> members;
    members.reserve(value.size());
    for (auto it = value.begin(); it != value.end(); ++it) members.emplace_back(&it.key(), &it.value());
    std::sort(members.begin(), members.end(),
              [](const auto& x, const auto& y) { return lessUtf16(*x.first, *y.first); });
    std::string out = "{";
    for (size_t i = 0; i < members.size(); ++i) {
      if (i) out += ',';
      out += Json(*members[i].first).dump();
      out += ':';
      out += canonica(*members[i].second);
    }
    return out + '}';
  }
  if (value.is_array()) {
    std::string out = "[";
    for (size_t i = 0; i < value.size(); ++i) {
      if (i) out += ',';
      out += canonica(value[i]);
    }
    return out + ']';
  }
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string CloudIndexMerge::_quando(const Json& row) {
  if (eLapide(row)) return *nonEmptyText(row, "deletedAt");
  if (const std::string* updated = nonEmptyText(row, "updatedAt")) return *updated;
  if (const std::string* created = nonEmptyText(row, "createdAt")) return *created;
  return {};
}

int CloudIndexMerge::_confronta(const std::string& a, const std::string& b) {
  const std::optional<std::int64_t> x = istante(a), y = istante(b);
  if (x && y) return *x < *y ? -1 : (*x > *y ? 1 : 0);
  if (x) return 1;
  if (y) return -1;
  if (a == b) return 0;
  return lessUtf16(a, b) ? -1 : 1;
}

int CloudIndexMerge::_ordinaRighe(const Json& candidate, const Json& existing) {
  if (const int byTime = _confronta(_quando(candidate), _quando(existing)); byTime != 0) return byTime;
  const bool c = eLapide(candidate), e = eLapide(existing);
  if (c != e) return c ? 1 : -1;
  const std::string x = canonica(candidate), y = canonica(existing);
  if (x == y) return 0;
  return lessUtf16(x, y) ? -1 : 1;
}

const Json& CloudIndexMerge::vince(const Json* existing, const Json& candidate) {
  if (!existing) return candidate;
  return _ordinaRighe(candidate, *existing) > 0 ? candidate : *existing;
}

std::vector<Json> CloudIndexMerge::mergeRows(const std::vector<Json>& local, const std::vector<Json>& remote,
                                             bool potaVive) {
  std::unordered_map<std::string, const Json*> held;
  std::vector<std::string> localOrder, remoteOrder;
  std::vector<const Json*> withoutId;
  const auto hold = [&held](const std::string& id, const Json& row, std::vector<std::string>& order) {
    const auto [it, fresh] = held.emplace(id, &row);
    if (fresh) {
      order.push_back(id);
    } else {
      it->second = &vince(it->second, row);
    }
  };
  for (const Json& row : local) {
    if (const std::optional<std::string> id = idText(row)) {
      hold(*id, row, localOrder);
    } else {
      withoutId.push_back(&row);
    }
  }
  for (const Json& row : remote) {
    if (const std::optional<std::string> id = idText(row)) hold(*id, row, remoteOrder);
  }
  std::vector<Json> merged;
  merged.reserve(held.size() + withoutId.size());
  for (const std::string& id : remoteOrder) merged.push_back(*held.at(id));
  for (const std::string& id : localOrder) merged.push_back(*held.at(id));
  for (const Json* row : withoutId) merged.push_back(*row);
  return potaLapidi(std::move(merged), potaVive);
}

std::vector<Json> CloudIndexMerge::potaLapidi(std::vector<Json> rows, bool vive) {
  const std::int64_t cutoff = nowMicros() - kTombstoneLifeMicros;
  std::erase_if(rows, [&](const Json& row) {
    if (!eLapide(row) && !vive) return false;
    const std::optional<std::int64_t> when = istanteDi(row);
    return when && *when < cutoff;
  });
  return rows;
}

std::optional<QString> CloudIndexMerge::mergeJson(const std::optional<QString>& local,
                                                  const std::optional<QString>& remote, bool potaVive,
                                                  const RigheAffiancate* righeAffiancate) {
  const std::optional<Json> l = decode(local);
  const std::optional<Json> r = decode(remote);
  if (!r) return local;
  if (!l) return remote;
  if (l->is_array() && r->is_array()) {
    if (!hasObject(*l) && !hasObject(*r)) {
      Json out = Json::array();
      std::set<std::string> present;
      for (const Json& item : *l) {
        std::string text = itemText(item);
        present.insert(text);
        out.push_back(std::move(text));
      }
      for (const Json& item : *r) {
        std::string text = itemText(item);
        if (present.insert(text).second) out.push_back(std::move(text));
      }
      return encode(out);
    }
    Json out = Json::array();
    for (Json& row : mergeRows(objectsOf(*l), objectsOf(*r), potaVive)) out.push_back(std::move(row));
    return encode(out);
  }
  if (l->is_object() && r->is_object()) {
    std::vector<std::string> keys;
    for (auto it = l->begin(); it != l->end(); ++it) keys.push_back(it.key());
    for (auto it = r->begin(); it != r->end(); ++it) {
      if (!l->contains(it.key())) keys.push_back(it.key());
    }
    std::sort(keys.begin(), keys.end(), lessUtf16);
    Json out = Json::object();
    for (const std::string& key : keys) {
      const auto li = l->find(key), ri = r->find(key);
      if (ri == r->end()) {
        out[key] = *li;
      } else if (li == l->end()) {
        out[key] = *ri;
      } else {
        out[key] = vinceValore(key, *li, *ri, righeAffiancate);
      }
    }
    return encode(out);
  }
  return local;
}

std::string CloudIndexMerge::_formaCanonica(const std::optional<QString>& text) {
  std::optional<Json> value;
  if (text && !text->isEmpty()) value = parseJson(text->toStdString());
  if (!value) return "testo:" + (text ? text->toStdString() : std::string());
  if (value->is_array() && hasObject(*value)) {
    std::map<std::string, std::string> rows;
    std::string orphans;
    for (const Json& item : *value) {
      if (!item.is_object()) continue;
      if (const std::optional<std::string> id = idText(item)) {
        rows[id.value()] = canonica(item);
      } else {
        if (!orphans.empty()) orphans += ',';
        orphans += canonica(item);
      }
    }
    std::vector<std::pair<std::string, std::string>> sorted(rows.begin(), rows.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& x, const auto& y) { return lessUtf16(x.first, y.first); });
    std::string out = "righe:{";
    for (size_t i = 0; i < sorted.size(); ++i) {
      if (i) out += ',';
      out += Json(sorted[i].first).dump() + ':' + sorted[i].second;
    }
    return out + "}+orfane:[" + orphans + "]";
  }
  if (value->is_array()) {
    std::set<std::string> texts;
    for (const Json& item : *value) texts.insert(itemText(item));
    std::vector<std::string> sorted(texts.begin(), texts.end());
    std::sort(sorted.begin(), sorted.end(), lessUtf16);
    return "stringhe:" + Json(sorted).dump();
  }
  if (value->is_object()) return "mappa:" + canonica(*value);
  return "valore:" + canonica(*value);
}

}  // namespace orv::ui
