#include "orv_canvas_ui/src/storage/cloud/orv_cloud_client.h"

#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <limits>

#include "orv_canvas_ui/src/api/canvas_api.h"
#include "platform/src/files/entry_name.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

QString radiceLibreria() {
  return QStringLiteral("/library/v1");
}

bool rispostaRiuscita(int status) {
  return status >= 200 && status <= 299;
}

// An id or hash as one path segment: the checks keep ids to safe characters, and a hash
// the server names is escaped rather than trusted.
QString segmentoDiPercorso(const QString& text) {
  return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString percorsoProgetto(const QString& id) {
  return radiceLibreria() + QStringLiteral("/projects/") + segmentoDiPercorso(id);
}

QString percorsoBlob(const QString& hash) {
  return radiceLibreria() + QStringLiteral("/blobs/") + segmentoDiPercorso(hash);
}

bool veroOUno(const Json& map, const char* key) {
  const auto it = map.find(key);
  if (it == map.end()) return false;
  if (it->is_boolean()) return it->get<bool>();
  const std::optional<double> number = it->is_number() ? jsonNumber(*it) : std::nullopt;
  return number && *number == 1.0;
}

QStringList testiDellaLista(const Json& map, const char* key) {
  QStringList out;
  const auto it = map.find(key);
  if (it == map.end() || !it->is_array()) return out;
  for (const Json& item : *it) {
    out << (item.is_string() ? QString::fromStdString(item.get<std::string>())
            : item.is_null() ? QString()
                             : QString::fromStdString(item.dump()));
  }
  return out;
}

// Sends one request and answers the reply when its status is 200 to 299.
QCoro::Task<CanvasApiRawResponse> chiediAllaLibreria(CanvasApi& api, QByteArray method, QString path,
                                                     CanvasApiRawOptions options) {
  CanvasApiRawResponse reply = co_await api.sendRaw(std::move(method), std::move(path), std::move(options));
  if (!rispostaRiuscita(reply.statusCode)) OrvCloudClient::_lanciaErrore(reply.statusCode, *reply.json);
  co_return reply;
}

}  // namespace

Json OrvCloudBlobRef::toJson() const {
  Json out = Json::object();
  out["rel"] = rel.toStdString();
  out["hash"] = hash.toStdString();
  out["bytes"] = bytes;
  return out;
}

OrvCloudBlobRef OrvCloudBlobRef::fromJson(const Json& map) {
  return {OrvCloudClient::_testoDi(map, "rel"), OrvCloudClient::_testoDi(map, "hash"),
          OrvCloudClient::_intDi(map, "bytes")};
}

OrvCloudIndexRow OrvCloudIndexRow::fromJson(const Json& map) {
  OrvCloudIndexRow row;
  row.projectId = OrvCloudClient::_testoDi(map, "project_id");
  row.kind = OrvCloudClient::_testoDi(map, "kind");
  row.rev = OrvCloudClient::_intDi(map, "rev");
  row.title = OrvCloudClient::_testoDi(map, "title");
  row.updatedAt = OrvCloudClient::_testoDi(map, "updated_at");
  row.deleted = veroOUno(map, "deleted");
  return row;
}

OrvCloudIndexPage OrvCloudIndexPage::fromJson(const Json& map) {
  OrvCloudIndexPage page;
  if (const auto rows = map.find("rows"); rows != map.end() && rows->is_array()) {
    for (const Json& row : *rows) {
      if (row.is_object()) page.rows.push_back(OrvCloudIndexRow::fromJson(row));
    }
  }
  page.serverSeq = OrvCloudClient::_intDi(map, "server_seq");
  const auto more = map.find("has_more");
  page.hasMore = more != map.end() && more->is_boolean() && more->get<bool>();
  page.nextSince = OrvCloudClient::_intDi(map, "next_since");
  return page;
}

OrvCloudProject OrvCloudProject::fromJson(const Json& map) {
  OrvCloudProject project;
  project.rev = OrvCloudClient::_intDi(map, "rev");
  project.title = OrvCloudClient::_testoDi(map, "title");
  project.updatedAt = OrvCloudClient::_testoDi(map, "updated_at");
  project.deleted = veroOUno(map, "deleted");
  if (const auto manifest = map.find("manifest"); manifest != map.end() && manifest->is_object())
    project.manifest = JsonBox(*manifest);
  if (const auto blobs = map.find("blobs"); blobs != map.end() && blobs->is_array()) {
    for (const Json& blob : *blobs) {
      if (blob.is_object()) project.blobs.push_back(OrvCloudBlobRef::fromJson(blob));
    }
  }
  return project;
}

bool OrvCloudKind::valido(const QString& kind) {
  return kind == QLatin1String("portfolio") || kind == QLatin1String("draft") ||
         kind == QLatin1String("reference");
}

OrvCloudException::OrvCloudException(QString code, int status, std::optional<QString> message)
    : std::runtime_error(textOf(code, status, message).toStdString()),
      code_(std::move(code)),
      status_(status),
      message_(std::move(message)) {}

QString OrvCloudException::textOf(const QString& code, int status, const std::optional<QString>& message) {
  QString text =
      QStringLiteral("OrvCloudException(") + code + QStringLiteral(", http ") + QString::number(status);
  if (message) text += QStringLiteral(", ") + *message;
  return text + ')';
}

QString OrvCloudClient::_testoDi(const Json& map, const char* key) {
  if (!map.is_object()) return {};
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return {};
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  return QString::fromStdString(it->dump());
}

qint64 OrvCloudClient::_intDi(const Json& map, const char* key) {
  if (!map.is_object()) return 0;
  const auto it = map.find(key);
  if (it == map.end() || it->is_null()) return 0;
  if (it->is_number_unsigned()) {
    const auto value = it->get<std::uint64_t>();
    return value > std::uint64_t(std::numeric_limits<qint64>::max()) ? 0 : qint64(value);
  }
  if (it->is_number_integer()) return it->get<qint64>();
  if (it->is_number_float()) {
    const double value = std::trunc(it->get<double>());
    // Beyond what 64 bits hold (or not finite) reads as no number.
    if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) return 0;
    return qint64(value);
  }
  bool ok = false;
  const qint64 value = _testoDi(map, key).toLongLong(&ok);
  return ok ? value : 0;
}

QString OrvCloudClient::_nomeDiRipiego(int status) {
  switch (status) {
    case 0:
      return QStringLiteral("transport");
    case 401:
      return QStringLiteral("unauthorized");
    case 403:
      return QStringLiteral("principal_unresolved");
    case 404:
      return QStringLiteral("not_found");
    case 501:
      return QStringLiteral("library_disabled");
    case 503:
      return QStringLiteral("federation_unavailable");
    default:
      return QStringLiteral("http_") + QString::number(status);
  }
}

void OrvCloudClient::_lanciaErrore(int status, const Json& reply) {
  const Json map = reply.is_object() ? reply : Json::object();
  const QString code = _testoDi(map, "error");
  if (status == 410) {
    QString principal = _testoDi(map, "claimed_into");
    if (principal.isEmpty()) principal = _testoDi(map, "principal");
    if (code == QLatin1String("claimed_into") || !principal.isEmpty()) throw OrvCloudClaimedInto(principal);
  }
  if (code == QLatin1String("rev_conflict")) throw OrvCloudRevConflict(_intDi(map, "rev"));
  if (code == QLatin1String("blobs_missing")) throw OrvCloudBlobsMissing(testiDellaLista(map, "missing"));
  if (code == QLatin1String("library_quota_exceeded"))
    throw OrvCloudQuotaExceeded(_intDi(map, "used"), _intDi(map, "max"), _intDi(map, "incoming"));
  if (code == QLatin1String("blob_too_large")) throw OrvCloudBlobTooLarge(_intDi(map, "bytes"));
  std::optional<QString> message;
  if (!map.empty()) message = QString::fromStdString(dumpJson(map));
  throw OrvCloudException(code.isEmpty() ? _nomeDiRipiego(status) : code, status, message);
}

QCoro::Task<OrvCloudIndexPage> OrvCloudClient::index(qint64 since, int limit) {
  CanvasApiRawOptions options;
  options.query = {{QStringLiteral("since"), QString::number(since)},
                   {QStringLiteral("limit"), QString::number(limit)}};
  const CanvasApiRawResponse reply =
      co_await chiediAllaLibreria(*api_, "GET", radiceLibreria() + QStringLiteral("/index"), options);
  co_return OrvCloudIndexPage::fromJson(*reply.json);
}

QCoro::Task<OrvCloudProject> OrvCloudClient::project(QString id) {
  const CanvasApiRawOptions none;
  const CanvasApiRawResponse reply = co_await chiediAllaLibreria(*api_, "GET", percorsoProgetto(id), none);
  co_return OrvCloudProject::fromJson(*reply.json);
}

QCoro::Task<OrvCloudPutResult> OrvCloudClient::putProject(OrvCloudProjectWrite write) {
  if (!idAccettabile(write.id)) throw OrvCloudException(QStringLiteral("invalid_project_id"), 0, write.id);
  if (!OrvCloudKind::valido(write.kind))
    throw OrvCloudException(QStringLiteral("invalid_kind"), 0, write.kind);
  Json body = Json::object();
  body["base_rev"] = write.baseRev;
  body["kind"] = write.kind.toStdString();
  body["title"] = write.title.toStdString();
  body["updated_at"] = write.updatedAt.toStdString();
  body["manifest"] = *write.manifest;
  Json blobs = Json::array();
  for (const OrvCloudBlobRef& blob : write.blobs) blobs.push_back(blob.toJson());
  body["blobs"] = std::move(blobs);
  CanvasApiRawOptions options;
  options.jsonBody = JsonBox(std::move(body));
  const CanvasApiRawResponse reply =
      co_await chiediAllaLibreria(*api_, "PUT", percorsoProgetto(write.id), options);
  co_return OrvCloudPutResult{_intDi(*reply.json, "rev")};
}

QCoro::Task<OrvCloudPutResult> OrvCloudClient::deleteProject(QString id, qint64 baseRev) {
  CanvasApiRawOptions options;
  options.query = {{QStringLiteral("base_rev"), QString::number(baseRev)}};
  const CanvasApiRawResponse reply =
      co_await chiediAllaLibreria(*api_, "DELETE", percorsoProgetto(id), options);
  co_return OrvCloudPutResult{_intDi(*reply.json, "rev")};
}

QCoro::Task<void> OrvCloudClient::putBlob(QString hash, QByteArray bytes) {
  if (bytes.size() > kMaxBlobBytes) throw OrvCloudBlobTooLarge(bytes.size());
  CanvasApiRawOptions options;
  options.bytesBody = std::move(bytes);
  co_await chiediAllaLibreria(*api_, "PUT", percorsoBlob(hash), options);
}

QCoro::Task<QByteArray> OrvCloudClient::getBlob(QString hash) {
  CanvasApiRawOptions options;
  options.wantBytes = true;
  CanvasApiRawResponse reply = co_await chiediAllaLibreria(*api_, "GET", percorsoBlob(hash), options);
  if (!reply.bytes)
    throw OrvCloudException(QStringLiteral("malformed"), reply.statusCode,
                            QStringLiteral("blob ") + hash + QStringLiteral(" senza byte"));
  co_return std::move(*reply.bytes);
}

QCoro::Task<QStringList> OrvCloudClient::batchCheck(QStringList hashes) {
  QStringList missing;
  for (qsizetype first = 0; first < hashes.size(); first += kBatchCheckChunk) {
    Json chunk = Json::array();
    for (const QString& hash : hashes.mid(first, kBatchCheckChunk)) chunk.push_back(hash.toStdString());
    CanvasApiRawOptions options;
    options.jsonBody = JsonBox(Json{{"hashes", std::move(chunk)}});
    const CanvasApiRawResponse reply = co_await chiediAllaLibreria(
        *api_, "POST", radiceLibreria() + QStringLiteral("/blobs/batch-check"), options);
    missing << testiDellaLista(*reply.json, "missing");
  }
  co_return missing;
}

bool OrvCloudClient::idAccettabile(const QString& id) {
  static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9._-]{1,100}$"));
  return allowed.match(id).hasMatch() && isPlainEntryName(id);
}

QString OrvCloudClient::normalizzaRel(const QString& rel) {
  QString out = rel.trimmed().replace('\\', '/');
  while (out.contains(QLatin1String("//"))) out.replace(QLatin1String("//"), QLatin1String("/"));
  while (out.startsWith(QLatin1String("./"))) out.remove(0, 2);
  while (out.startsWith('/')) out.remove(0, 1);
  return out;
}

bool OrvCloudClient::relAccettabile(const QString& rel) {
  const QString normal = normalizzaRel(rel);
  if (normal.isEmpty() || normal == QLatin1String(".manifest") || normal.contains(QLatin1String("..")))
    return false;
  // Each part becomes a folder or file of the replica, so each is a name the file system can
  // create, as every other name from outside.
  const QStringList parti = normal.split('/');
  return !parti.contains(QStringLiteral(".manifest")) &&
         std::all_of(parti.begin(), parti.end(),
                     [](const QString& parte) { return isPlainEntryName(parte); });
}

}  // namespace orv::ui
