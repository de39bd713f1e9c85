#include "orv_canvas_ui/src/features/portfolio/stores/drafts_time_groups.h"

#include <QTimeZone>
#include <algorithm>
#include <functional>

#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

constexpr const char* kWeek = "week";
constexpr const char* kUndated = "undated";

// The instant a row's text names, in milliseconds since the epoch.
std::optional<std::int64_t> isoMillis(const Json& row, const char* key) {
  const auto it = row.is_object() ? row.find(key) : row.end();
  if (it == row.end() || !it->is_string()) return std::nullopt;
  const std::string& text = it->get_ref<const std::string&>();
  if (text.empty()) return std::nullopt;
  const QDateTime time = QDateTime::fromString(QString::fromStdString(text), Qt::ISODateWithMs);
  if (!time.isValid()) return std::nullopt;
  return time.toMSecsSinceEpoch();
}

// The local zone, asked for once: a conversion in Qt's local time asks the C library for
// the zone again on each call, which reads the zone file's status every time.
const QTimeZone& localZone() {
  static thread_local QTimeZone zone;
  static thread_local QByteArray zoneName;
  const QByteArray name = qgetenv("TZ");
  if (!zone.isValid() || name != zoneName) {
    zone = QTimeZone::systemTimeZone();
    zoneName = name;
  }
  return zone;
}

QDateTime localTimeOf(std::int64_t millis) {
  const QTimeZone& zone = localZone();
  return zone.isValid() ? QDateTime::fromMSecsSinceEpoch(millis, zone)
                        : QDateTime::fromMSecsSinceEpoch(millis).toLocalTime();
}

std::optional<std::int64_t> sortMillisOf(const Json& row) {
  if (std::optional<std::int64_t> updated = isoMillis(row, "updatedAt")) return updated;
  return isoMillis(row, "createdAt");
}

// Rows keyed by their instant, newest first, undated last.
std::vector<std::pair<std::optional<std::int64_t>, const Json*>> keyedNewestFirst(
    const std::vector<Json>& rows) {
  std::vector<std::pair<std::optional<std::int64_t>, const Json*>> keyed;
  keyed.reserve(rows.size());
  for (const Json& row : rows) keyed.emplace_back(sortMillisOf(row), &row);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first.value_or(0) > b.first.value_or(0); });
  return keyed;
}

QString weekKeyOfMonday(const QDate& monday) {
  return QStringLiteral("w:%1-%2-%3")
      .arg(monday.year(), 4, 10, QLatin1Char('0'))
      .arg(monday.month(), 2, 10, QLatin1Char('0'))
      .arg(monday.day(), 2, 10, QLatin1Char('0'));
}

}  // namespace

QString testoDiRiga(const Json& row, const char* key) {
  if (!row.is_object()) return {};
  const auto it = row.find(key);
  return it != row.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

std::optional<QDateTime> DraftsTimeGroups::updatedAtOf(const Json& row) {
  const std::optional<std::int64_t> millis = sortMillisOf(row);
  if (!millis) return std::nullopt;
  return localTimeOf(*millis);
}

std::vector<Json> DraftsTimeGroups::sortByUpdatedDesc(const std::vector<Json>& rows) {
  std::vector<Json> out;
  out.reserve(rows.size());
  for (const auto& [millis, row] : keyedNewestFirst(rows)) out.push_back(*row);
  return out;
}

QDateTime DraftsTimeGroups::startOfWeek(const QDateTime& time) {
  const QDate date = time.toLocalTime().date();
  return QDateTime(date.addDays(-(date.dayOfWeek() - 1)), QTime(0, 0));
}

QString DraftsTimeGroups::weekKeyFor(const QDateTime& time) {
  return weekKeyOfMonday(startOfWeek(time).date());
}

std::optional<QDate> DraftsTimeGroups::mondayOfWeekKey(const QString& key) {
  if (!key.startsWith(QLatin1String("w:"))) return std::nullopt;
  const QDate date = QDate::fromString(key.mid(2), Qt::ISODate);
  if (!date.isValid()) return std::nullopt;
  return date;
}

namespace {

// Files each kept row into its period, newest first: `add` gets the period's key (made once
// per week, when its first row shows) and the row; periods come in the order of their first
// row, with the undated last.
template <typename Add>
void fileByWeek(const std::vector<Json>& rows, const QDateTime& now,
                const std::function<bool(const Json&)>& keep, Add add) {
  const std::int64_t w0 = DraftsTimeGroups::startOfWeek(now).toMSecsSinceEpoch();
  std::vector<const Json*> undated;
  QString week;
  std::int64_t weekFrom = 0, weekTo = 0;
  const QString thisWeek = QString::fromLatin1(kWeek);
  for (const auto& [millis, row] : keyedNewestFirst(rows)) {
    if (keep && !keep(*row)) continue;
    if (!millis) {
      undated.push_back(row);
    } else if (*millis >= w0) {
      add(thisWeek, *row);
    } else {
      if (week.isEmpty() || *millis < weekFrom || *millis >= weekTo) {
        const QDate date = localTimeOf(*millis).date();
        const QDate monday = date.addDays(-(date.dayOfWeek() - 1));
        const QTimeZone& zone = localZone();
        const auto midnight = [&zone](const QDate& day) {
          return (zone.isValid() ? QDateTime(day, QTime(0, 0), zone) : QDateTime(day, QTime(0, 0)))
              .toMSecsSinceEpoch();
        };
        weekFrom = midnight(monday);
        weekTo = midnight(monday.addDays(7));
        week = weekKeyOfMonday(monday);
      }
      add(week, *row);
    }
  }
  const QString undatedKey = QString::fromLatin1(kUndated);
  for (const Json* row : undated) add(undatedKey, *row);
}

}  // namespace

std::vector<DraftTimeGroup> DraftsTimeGroups::group(const std::vector<Json>& rows, const QDateTime& now) {
  // Rows come newest first, so "week" comes first and each earlier week after the later ones.
  std::vector<DraftTimeGroup> groups;
  fileByWeek(rows, now, {}, [&groups](const QString& key, const Json& row) {
    if (groups.empty() || groups.back().key != key) groups.push_back({key, {}});
    groups.back().drafts.push_back(row);
  });
  return groups;
}

std::vector<QString> DraftsTimeGroups::weekKeys(const std::vector<Json>& rows, const QDateTime& now,
                                                const std::function<bool(const Json&)>& keep) {
  std::vector<QString> keys;
  fileByWeek(rows, now, keep, [&keys](const QString& key, const Json&) {
    if (keys.empty() || keys.back() != key) keys.push_back(key);
  });
  return keys;
}

QString DraftsTimeGroups::labelFor(const QString& key, const QDateTime& now) {
  const std::shared_ptr<const S> strings = S::current();
  if (key == QLatin1String(kWeek)) return strings->t(QStringLiteral("portfolio.group_week"));
  if (key == QLatin1String(kUndated)) return strings->t(QStringLiteral("portfolio.group_undated"));
  const std::optional<QDate> monday = mondayOfWeekKey(key);
  if (!monday) return key;
  const QDate sunday = monday->addDays(6);
  const QString which = sunday.year() == now.date().year() ? QStringLiteral("portfolio.group_week_span")
                                                           : QStringLiteral("portfolio.group_week_span_year");
  return strings->t(which, {{QStringLiteral("d1"), QString::number(monday->day())},
                            {QStringLiteral("m1"), _meseBreve(monday->month())},
                            {QStringLiteral("d2"), QString::number(sunday.day())},
                            {QStringLiteral("m2"), _meseBreve(sunday.month())},
                            {QStringLiteral("y"), QString::number(sunday.year())}});
}

QString DraftsTimeGroups::_meseBreve(int month) {
  if (month < 1 || month > 12) return QString::number(month);
  return S::current()->t(QStringLiteral("portfolio.month_short_%1").arg(month));
}

QString DraftsTimeGroups::clientKeyOf(const Json& row) {
  const QString id = testoDiRiga(row, "clientId").trimmed();
  if (!id.isEmpty()) return id;
  const QString name = testoDiRiga(row, "clientName").trimmed();
  if (!name.isEmpty()) return QStringLiteral("name:") + name.toLower();
  return {};
}

std::vector<Json> DraftsTimeGroups::senzaCliente(const std::vector<Json>& rows) {
  std::vector<Json> out;
  for (const Json& row : rows) {
    if (clientKeyOf(row).isEmpty()) out.push_back(row);
  }
  return out;
}

}  // namespace orv::ui
