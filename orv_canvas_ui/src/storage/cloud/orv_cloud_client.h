#pragma once

// The maker's cloud library as typed calls: one asynchronous operation per route under
// "/library/v1" of the canvas API, typed records built leniently from the replies, and
// every reply outside 200 to 299 thrown as an OrvCloudException (or one of its five
// kinds). Every request goes through CanvasApi::sendRaw; the client keeps no state, cache
// or retry of its own, and checks ids, kinds and blob sizes before anything is sent.
//
//   OrvCloudClient client(api);
//   OrvCloudIndexPage page = co_await client.index(cursor);
//   try { co_await client.putProject(write); } catch (const OrvCloudRevConflict& c) { ... }

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/src/json/json_box.h"
#include "platform/src/json/json_fwd.h"

namespace orv::ui {

class CanvasApi;

// One file of a stored project: its "/"-separated path in the project folder, the SHA-256
// of its bytes (64 lower-case hex digits, also its name on the server) and its length.
struct OrvCloudBlobRef {
  QString rel;
  QString hash;
  qint64 bytes = 0;

  // {"rel", "hash", "bytes"} in this order.
  Json toJson() const;
  static OrvCloudBlobRef fromJson(const Json& map);
  bool operator==(const OrvCloudBlobRef&) const = default;
};

struct OrvCloudIndexRow {
  QString projectId;
  QString kind;
  qint64 rev = 0;
  QString title;
  QString updatedAt;
  // JSON true or the number 1 only.
  bool deleted = false;

  static OrvCloudIndexRow fromJson(const Json& map);
};

struct OrvCloudIndexPage {
  std::vector<OrvCloudIndexRow> rows;
  qint64 serverSeq = 0;
  bool hasMore = false;
  qint64 nextSince = 0;

  static OrvCloudIndexPage fromJson(const Json& map);
};

struct OrvCloudProject {
  qint64 rev = 0;
  QString title;
  QString updatedAt;
  bool deleted = false;
  // None when the reply's "manifest" is not an object: such a project is not usable.
  std::optional<JsonBox> manifest;
  std::vector<OrvCloudBlobRef> blobs;

  static OrvCloudProject fromJson(const Json& map);
};

struct OrvCloudPutResult {
  qint64 rev = 0;
};

// What putProject sends.
struct OrvCloudProjectWrite {
  QString id;
  // The revision the local copy was last in step with; 0 for one the server never had.
  qint64 baseRev = 0;
  QString kind;
  QString title;
  QString updatedAt;
  JsonBox manifest = JsonBox::object();
  std::vector<OrvCloudBlobRef> blobs;
};

struct OrvCloudKind {
  // "portfolio", "draft" and "reference".
  static bool valido(const QString& kind);
};

// A refused or failed request: a code, the HTTP status (0 without a reply or when refused
// before sending) and an optional message. what() is its text form,
// "OrvCloudException(<code>, http <status>[, <message>])".
class OrvCloudException : public std::runtime_error {
 public:
  OrvCloudException(QString code, int status, std::optional<QString> message = std::nullopt);

  const QString& code() const { return code_; }
  int status() const { return status_; }
  const std::optional<QString>& message() const { return message_; }

  static QString textOf(const QString& code, int status, const std::optional<QString>& message);

 private:
  QString code_;
  int status_;
  std::optional<QString> message_;
};

// 409 "rev_conflict": the server's current revision.
class OrvCloudRevConflict : public OrvCloudException {
 public:
  explicit OrvCloudRevConflict(qint64 rev)
      : OrvCloudException(QStringLiteral("rev_conflict"), 409), rev(rev) {}
  const qint64 rev;
};

// 409 "blobs_missing": the hashes the server lacks.
class OrvCloudBlobsMissing : public OrvCloudException {
 public:
  explicit OrvCloudBlobsMissing(QStringList missing)
      : OrvCloudException(QStringLiteral("blobs_missing"), 409), missing(std::move(missing)) {}
  const QStringList missing;
};

// 413 "library_quota_exceeded".
class OrvCloudQuotaExceeded : public OrvCloudException {
 public:
  OrvCloudQuotaExceeded(qint64 used, qint64 max, qint64 incoming)
      : OrvCloudException(QStringLiteral("library_quota_exceeded"), 413),
        used(used),
        max(max),
        incoming(incoming) {}
  const qint64 used, max, incoming;
};

// 413 "blob_too_large", whatever status the reply had; also raised before sending.
class OrvCloudBlobTooLarge : public OrvCloudException {
 public:
  explicit OrvCloudBlobTooLarge(qint64 bytes)
      : OrvCloudException(QStringLiteral("blob_too_large"), 413), bytes(bytes) {}
  const qint64 bytes;
};

// 410 "claimed_into": the library moved to another principal (which may be empty).
class OrvCloudClaimedInto : public OrvCloudException {
 public:
  explicit OrvCloudClaimedInto(QString principal)
      : OrvCloudException(QStringLiteral("claimed_into"), 410), principal(std::move(principal)) {}
  const QString principal;
};

class OrvCloudClient {
 public:
  static constexpr int kIndexLimit = 200;
  static constexpr qint64 kMaxBlobBytes = 26'214'400;  // 25 MiB, sent; one byte more is not
  static constexpr int kBatchCheckChunk = 1000;

  explicit OrvCloudClient(std::shared_ptr<CanvasApi> api) : api_(std::move(api)) {}
  const std::shared_ptr<CanvasApi>& api() const { return api_; }

  QCoro::Task<OrvCloudIndexPage> index(qint64 since, int limit = kIndexLimit);
  QCoro::Task<OrvCloudProject> project(QString id);
  // Refuses an id failing idAccettabile ("invalid_project_id") or an unknown kind
  // ("invalid_kind"), status 0, unsent.
  QCoro::Task<OrvCloudPutResult> putProject(OrvCloudProjectWrite write);
  QCoro::Task<OrvCloudPutResult> deleteProject(QString id, qint64 baseRev);
  // More than 25 MiB throws OrvCloudBlobTooLarge with the local length, unsent.
  QCoro::Task<void> putBlob(QString hash, QByteArray bytes);
  // A 2xx reply without bytes throws "malformed".
  QCoro::Task<QByteArray> getBlob(QString hash);
  // The hashes the server lacks, asked 1,000 at a time in order; none asked for none.
  QCoro::Task<QStringList> batchCheck(QStringList hashes);

  // "^[A-Za-z0-9._-]{1,100}$" and a plain entry name (isPlainEntryName): no device name of
  // Windows, no trailing dot.
  static bool idAccettabile(const QString& id);
  // Trimmed, "\" as "/", no doubled "/", no leading "./" or "/".
  static QString normalizzaRel(const QString& rel);
  // Not empty, not ".manifest", no "..", no ".manifest" segment.
  static bool relAccettabile(const QString& rel);

  // The exception of a reply outside 200 to 299.
  [[noreturn]] static void _lanciaErrore(int status, const Json& reply);
  // The code of a status without one: "transport" for 0, "http_<status>" for unknown ones.
  static QString _nomeDiRipiego(int status);

  // The lenient readers of every field: text of any value ("" for none or null), and an
  // integer from an integer, a truncated number or decimal text (0 otherwise).
  static QString _testoDi(const Json& map, const char* key);
  static qint64 _intDi(const Json& map, const char* key);

 private:
  std::shared_ptr<CanvasApi> api_;
};

}  // namespace orv::ui
