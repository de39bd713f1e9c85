#include "orv_canvas_ui/src/features/portfolio/drafts_time_groups.h"

#include <algorithm>
#include <map>

#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

constexpr const char* kWeek = "week";
constexpr const char* kUndated = "undated";

std::optional<QDateTime> isoTime(const Json& row, const char* key) {
  const QString text = testoDiRiga(row, key);
  if (text.isEmpty()) return std::nullopt;
  const QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!time.isValid()) return std::nullopt;
  return time.toLocalTime();
}

std::int64_t sortMillis(const Json& row) {
  const std::optional<QDateTime> time = DraftsTimeGroups::updatedAtOf(row);
  return time ? time->toMSecsSinceEpoch() : 0;
}

}  // namespace

QString testoDiRiga(const Json& row, const char* key) {
  if (!row.is_object()) return {};
  const auto it = row.find(key);
  return it != row.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

std::optional<QDateTime> DraftsTimeGroups::updatedAtOf(const Json& row) {
  if (std::optional<QDateTime> updated = isoTime(row, "updatedAt")) return updated;
  return isoTime(row, "createdAt");
}

std::vector<Json> DraftsTimeGroups::sortByUpdatedDesc(const std::vector<Json>& rows) {
  std::vector<std::pair<std::int64_t, const Json*>> keyed;
  keyed.reserve(rows.size());
  for (const Json& row : rows) keyed.emplace_back(sortMillis(row), &row);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<Json> out;
  out.reserve(rows.size());
  for (const auto& [millis, row] : keyed) out.push_back(*row);
  return out;
}

QDateTime DraftsTimeGroups::startOfWeek(const QDateTime& time) {
  const QDate date = time.toLocalTime().date();
  return QDateTime(date.addDays(-(date.dayOfWeek() - 1)), QTime(0, 0));
}

QString DraftsTimeGroups::weekKeyFor(const QDateTime& time) {
  const QDate monday = startOfWeek(time).date();
  return QStringLiteral("w:%1-%2-%3")
      .arg(monday.year(), 4, 10, QLatin1Char('0'))
      .arg(monday.month(), 2, 10, QLatin1Char('0'))
      .arg(monday.day(), 2, 10, QLatin1Char('0'));
}

std::optional<QDate> DraftsTimeGroups::mondayOfWeekKey(const QString& key) {
  if (!key.startsWith(QLatin1String("w:"))) return std::nullopt;
  const QDate date = QDate::fromString(key.mid(2), Qt::ISODate);
  if (!date.isValid()) return std::nullopt;
  return date;
}

std::vector<DraftTimeGroup> DraftsTimeGroups::group(const std::vector<Json>& rows, const QDateTime& now) {
  const QDateTime w0 = startOfWeek(now);
  std::vector<Json> thisWeek, undated;
  // Week keys sort as text newest first.
  std::map<QString, std::vector<Json>, std::greater<>> earlier;
  for (Json& row : sortByUpdatedDesc(rows)) {
    const std::optional<QDateTime> time = updatedAtOf(row);
    if (!time) {
      undated.push_back(std::move(row));
    } else if (*time < w0) {
      earlier[weekKeyFor(*time)].push_back(std::move(row));
    } else {
      thisWeek.push_back(std::move(row));
    }
  }
  std::vector<DraftTimeGroup> groups;
  if (!thisWeek.empty()) groups.push_back({QString::fromLatin1(kWeek), std::move(thisWeek)});
  for (auto& [key, drafts] : earlier) groups.push_back({key, std::move(drafts)});
  if (!undated.empty()) groups.push_back({QString::fromLatin1(kUndated), std::move(undated)});
  return groups;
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
