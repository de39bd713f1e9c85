#pragma once

// How the portfolio files drafts by time: the week of a row (this week, an earlier week
// named by its Monday, or undated), the week heads' labels, and the client a row belongs to.
// Pure functions over index rows; the input lists are never changed.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "platform/src/json/json.h"

namespace orv::ui {

// One period of drafts: "week", "undated" or a week key "w:YYYY-MM-DD" of its Monday.
struct DraftTimeGroup {
  QString key;
  // Newest first.
  std::vector<Json> drafts;
  int count() const { return static_cast<int>(drafts.size()); }
};

class DraftsTimeGroups {
 public:
  DraftsTimeGroups() = delete;

  // "updatedAt", else "createdAt", when it reads as an ISO date and time; in local time.
  static std::optional<QDateTime> updatedAtOf(const Json& row);
  // Undated rows last.
  static std::vector<Json> sortByUpdatedDesc(const std::vector<Json>& rows);
  // Local midnight of the Monday of the time's week.
  static QDateTime startOfWeek(const QDateTime& time);
  static QString weekKeyFor(const QDateTime& time);
  static std::optional<QDate> mondayOfWeekKey(const QString& key);
  // "week" first, then earlier weeks newest first, then "undated"; `now` is the clock.
  static std::vector<DraftTimeGroup> group(const std::vector<Json>& rows,
                                           const QDateTime& now = QDateTime::currentDateTime());
  // The keys of `group`, in its order, of the rows `keep` takes (all when none).
  static std::vector<QString> weekKeys(const std::vector<Json>& rows, const QDateTime& now,
                                       const std::function<bool(const Json&)>& keep = {});
  // The head of a period; a key that names no week is shown as it is.
  static QString labelFor(const QString& key, const QDateTime& now = QDateTime::currentDateTime());
  static QString _meseBreve(int month);

  // The trimmed "clientId"; else "name:" and the trimmed "clientName" in lower case; else
  // empty (no client).
  static QString clientKeyOf(const Json& row);
  static std::vector<Json> senzaCliente(const std::vector<Json>& rows);
};

// A row's text value; empty when missing or not text.
QString testoDiRiga(const Json& row, const char* key);

}  // namespace orv::ui
