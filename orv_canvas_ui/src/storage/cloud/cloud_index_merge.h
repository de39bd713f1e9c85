#pragma once

// How two versions of the library's index lists become one, on every device alike. A row
// is a JSON object with an "id"; the later deciding instant wins ("deletedAt" of a
// tombstone, else "updatedAt", else "createdAt"), on equal instants the tombstone, then
// the greater canonical text, so every device picks the same row whichever side it came
// from. Tombstones (and live rows of stamp lists) older than 90 days are pruned.
//
// Pure apart from the clock, which tests replace.

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/src/json/json_fwd.h"

namespace orv {
class Clock;
}

namespace orv::ui {

// Both texts of one stamp list met during a pull or an index push: a key of the object
// it stamps is decided by the later of the two stamps of that id.
class RigheAffiancate {
 public:
  RigheAffiancate(std::optional<QString> locale, QString remoto);

  const std::optional<QString>& locale() const { return locale_; }
  const QString& remoto() const { return remoto_; }
  // The deciding instant (microseconds, UTC) of the first row with that id, if it parses.
  std::optional<std::int64_t> istanteLocale(const std::string& id) const;
  std::optional<std::int64_t> istanteRemoto(const std::string& id) const;

 private:
  std::optional<QString> locale_;
  QString remoto_;
  std::map<std::string, std::optional<std::int64_t>> perIdLocale_, perIdRemoto_;
};

class CloudIndexMerge {
 public:
  CloudIndexMerge() = delete;

  static constexpr std::int64_t kTombstoneLifeMicros = 7'776'000LL * 1'000'000;  // 90 days

  // The row's id: a non-empty text, or a number as its text; nothing otherwise.
  static std::optional<QString> idDi(const Json& row);
  // A row whose "deletedAt" is a non-empty text.
  static bool eLapide(const Json& row);
  static std::vector<Json> vive(std::vector<Json> rows);

  // Microseconds since the epoch (UTC) of an ISO-8601 text; without a zone it is local
  // time. Nothing for an empty or unparsable text.
  static std::optional<std::int64_t> istante(const QString& text);
  static std::optional<std::int64_t> istante(const std::string& text);
  // UTC with milliseconds, six fraction digits when the microseconds are not zero, "Z".
  static QString adessoIso(std::optional<std::int64_t> micros = std::nullopt);

  // {"id", "createdAt" when the row had one, "updatedAt" and "deletedAt" now}.
  static Json lapide(const Json& row);
  static Json lapidePerId(const QString& id);

  // The object elements of a JSON list; none (logged) for absent, empty, bad or other JSON.
  static std::vector<Json> righeDaJson(const std::optional<QString>& text);
  // Members sorted by key, no white space: equal values give equal texts on every device.
  static std::string canonica(const Json& value);

  // The existing row unless the candidate orders strictly after it.
  static const Json& vince(const Json* existing, const Json& candidate);
  // Remote-only ids first (remote order), then local ids (local order), then local rows
  // without id; remote rows without id are dropped. Pruned with `potaVive`.
  static std::vector<Json> mergeRows(const std::vector<Json>& local, const std::vector<Json>& remote,
                                     bool potaVive = false);
  // Lists of rows merge by row, lists of texts by union, objects key by key; a side that
  // is missing or unreadable gives the other side's text.
  static std::optional<QString> mergeJson(const std::optional<QString>& local,
                                          const std::optional<QString>& remote, bool potaVive = false,
                                          const RigheAffiancate* righeAffiancate = nullptr);
  // Drops tombstones (and, with `vive`, live rows) whose deciding instant is older than 90
  // days; a row whose instant does not parse stays.
  static std::vector<Json> potaLapidi(std::vector<Json> rows, bool vive);

  // The deciding instant's text: "deletedAt" of a tombstone, else "updatedAt", else
  // "createdAt", else empty.
  static std::string _quando(const Json& row);
  // <0, 0, >0: parsed instants chronologically, a parsed one above an unparsable one,
  // two unparsable ones as texts.
  static int _confronta(const std::string& a, const std::string& b);
  // The total order of two versions of a row (candidate against existing).
  static int _ordinaRighe(const Json& candidate, const Json& existing);
  // A text of the value that ignores row order; only to compare a merge with its source.
  static std::string _formaCanonica(const std::optional<QString>& text);

  // UTF-16 code unit order of two UTF-8 texts.
  static bool lessUtf16(const std::string& a, const std::string& b);

  // The clock that "now" reads; nullptr restores the system clock.
  static void setClock(const Clock* clock);
  static std::int64_t nowMicros();
};

}  // namespace orv::ui
