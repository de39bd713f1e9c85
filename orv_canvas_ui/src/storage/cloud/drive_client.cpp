#include "orv_canvas_ui/src/storage/cloud/drive_client.h"

#include <QFile>
#include <algorithm>

#include "platform/src/base/logger.h"
#include "platform/src/files/path_text.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

const QString kDriveFields = QStringLiteral("files(id,name,mimeType,version)");

QString clientTesto(const Json& value) {
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  if (value.is_null()) return {};
  return QString::fromStdString(value.dump());
}

QString clientMembro(const Json& map, const char* key) {
  if (!map.is_object()) return {};
  const auto it = map.find(key);
  return it == map.end() ? QString() : clientTesto(*it);
}

std::vector<DriveFile> clientElementi(const std::optional<Json>& body) {
  std::vector<DriveFile> out;
  if (!body || !body->is_object()) return out;
  const auto it = body->find("files");
  if (it == body->end() || !it->is_array()) return out;
  for (const Json& item : *it) {
    if (item.is_object()) out.push_back(DriveFile::daJson(item));
  }
  return out;
}

}  // namespace

DriveFile DriveFile::daJson(const Json& map) {
  DriveFile file;
  file.id = clientMembro(map, "id");
  file.nome = clientMembro(map, "name");
  bool ok = false;
  const qint64 version = clientMembro(map, "version").toLongLong(&ok);
  file.versione = ok ? version : 0;
  file.eCartella = clientMembro(map, "mimeType") == QLatin1String(kDriveFolderMime);
  return file;
}

DriveException::DriveException(int stato, QString codice, QString messaggio)
    : std::runtime_error(QStringLiteral("DriveException(%1, %2)").arg(stato).arg(codice).toStdString()),
      stato_(stato),
      codice_(std::move(codice)),
      messaggio_(std::move(messaggio)) {}

QString DriveException::text() const {
  return QStringLiteral("DriveException(%1, %2)").arg(stato_).arg(codice_);
}

bool DriveException::nonTrovato() const {
  return stato_ == 404 || codice_ == QLatin1String("notFound");
}

bool DriveException::riprovabile() const {
  for (const char* code :
       {"transport", "userRateLimitExceeded", "rateLimitExceeded", "backendError", "internalError"}) {
    if (codice_ == QLatin1String(code)) return true;
  }
  return stato_ == 0 || stato_ == 429 || stato_ >= 500;
}

bool DriveException::eLimiteDiFrequenza() const {
  return codice_ == QLatin1String("userRateLimitExceeded") || codice_ == QLatin1String("rateLimitExceeded") ||
         stato_ == 429;
}

bool DriveException::eLimite() const {
  return codice_ == QLatin1String("storageQuotaExceeded");
}

bool DriveException::eNonAutorizzato() const {
  return stato_ == 401 || codice_ == QLatin1String("authError");
}

namespace {

// Drive's transfers run on a thread of their own: a large upload never waits on the
// user-interface thread's event loop for each piece of its body.
HttpSessionOptions opzioniSessione() {
  HttpSessionOptions options;
  options.ownThread = true;
  return options;
}

}  // namespace

DriveClient::DriveClient(Token token, DriveHosts hosts)
    : token_(std::move(token)),
      hosts_(std::move(hosts)),
      session_(std::make_shared<HttpSession>(opzioniSessione())) {}

QString DriveClient::files() const {
  return hosts_.api + QStringLiteral("/drive/v3/files");
}

QString DriveClient::_scappa(const QString& name) {
  QString out = name;
  out.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  out.replace(QLatin1Char('\''), QStringLiteral("\\'"));
  return out;
}

DriveException DriveClient::_erroreDa(const DriveRisposta& reply) {
  if (reply.stato == 0) return DriveException(0, QStringLiteral("transport"));
  const QString fallback = QStringLiteral("http_%1").arg(reply.stato);
  if (reply.json && reply.json->is_object()) {
    const auto error = reply.json->find("error");
    if (error != reply.json->end() && error->is_object()) {
      QString code;
      const auto errors = error->find("errors");
      if (errors != error->end() && errors->is_array() && !errors->empty() && errors->front().is_object()) {
        code = clientMembro(errors->front(), "reason");
      } else {
        code = clientMembro(*error, "status");
      }
      if (code.isEmpty()) code = fallback;
      return DriveException(reply.stato, code, clientMembro(*error, "message"));
    }
  }
  return DriveException(reply.stato, fallback);
}

Json DriveClient::metadatiScrittura(const QString& folderId, const std::optional<QString>& existing,
                                    const QString& name, const QString& mime) {
  Json metadata = Json::object();
  if (!existing) {
    metadata["name"] = name;
    if (!folderId.isEmpty()) metadata["parents"] = Json::array({folderId});
  }
  metadata["mimeType"] = mime;
  return metadata;
}

namespace {

// What comes before and after the media in an upload's body.
struct BordiMultipart {
  QByteArray head, tail;
};

BordiMultipart bordiMultipart(const Json& metadata) {
  const QByteArray boundary = QByteArray("--") + DriveClient::kBoundary;
  QString mime = clientMembro(metadata, "mimeType");
  if (mime.isEmpty()) mime = QStringLiteral("application/octet-stream");
  return {boundary + "\r\nContent-Type: application/json; charset=UTF-8\r\n\r\n" +
              QByteArray::fromStdString(dumpJson(metadata.is_object() ? metadata : Json::object())) + "\r\n" +
              boundary + "\r\nContent-Type: " + mime.toUtf8() + "\r\n\r\n",
          "\r\n" + boundary + "--\r\n"};
}

}  // namespace

QByteArray DriveClient::corpoMultipart(const Json& metadata, const QByteArray& media) {
  const BordiMultipart edges = bordiMultipart(metadata);
  QByteArray body;
  body.reserve(edges.head.size() + media.size() + edges.tail.size());
  body += edges.head;
  body += media;
  body += edges.tail;
  return body;
}

QByteArray DriveClient::corpoMultipartDaFile(const Json& metadata, const std::filesystem::path& file) {
  QFile in(qPath(file));
  if (!in.open(QIODevice::ReadOnly)) throw std::runtime_error("file illeggibile: " + utf8Path(file));
  const BordiMultipart edges = bordiMultipart(metadata);
  const qint64 size = in.size();
  QByteArray body(edges.head.size() + size + edges.tail.size(), Qt::Uninitialized);
  std::copy(edges.head.begin(), edges.head.end(), body.begin());
  char* media = body.data() + edges.head.size();
  qint64 read = 0;
  while (read < size) {
    const qint64 got = in.read(media + read, size - read);
    if (got <= 0) break;
    read += got;
  }
  // A file that shrank or grew while read is not sent cut or in part.
  if (read != size || !in.atEnd())
    throw std::runtime_error("file cambiato durante la lettura: " + utf8Path(file));
  std::copy(edges.tail.begin(), edges.tail.end(), media + size);
  return body;
}

QCoro::Task<DriveRisposta> DriveClient::_chiama(DriveRichiesta request) {
  const std::optional<QString> token = co_await token_();
  if (!token || token->isEmpty()) throw DriveException(0, QStringLiteral("no_credential"));
  DriveRisposta reply = co_await _manda(std::move(request), *token);
  if (reply.stato >= 200 && reply.stato <= 299) co_return reply;
  throw _erroreDa(reply);
}

QCoro::Task<DriveRisposta> DriveClient::_manda(DriveRichiesta request, QString token) {
  HttpRequest http;
  http.method = request.metodo;
  http.url = request.url;
  http.query = std::move(request.query);
  http.headers.emplace_back("Authorization", "Bearer " + token.toUtf8());
  if (request.corpo || request.media) {
    if (request.corpo) {
      http.body = std::move(request.corpo);
    } else {
      http.body = corpoMultipart(request.metadata.value_or(Json::object()), *request.media);
    }
    // The body holds the bytes now: one copy of a large file in memory, not two.
    request.corpo.reset();
    request.media.reset();
    http.headers.emplace_back("Content-Type", QByteArray("multipart/related; boundary=") + kBoundary);
  } else if (request.metadata) {
    http.body = QByteArray::fromStdString(dumpJson(*request.metadata));
    http.headers.emplace_back("Content-Type", "application/json");
  }
  http.acceptAnyStatus = true;
  http.connectTimeoutMs = hosts_.connectTimeoutMs;
  http.sendTimeoutMs = hosts_.idleTimeoutMs;
  http.receiveTimeoutMs = hosts_.idleTimeoutMs;
  if (request.wantBytes) http.maxBodyBytes = qint64(4) * 1024 * 1024 * 1024;
  ++sent_;
  DriveRisposta answer;
  try {
    // A copy of the session pointer: the client may go while the request runs.
    const std::shared_ptr<HttpSession> session = session_;
    const HttpReply reply = co_await session->send(std::move(http));
    answer.stato = reply.statusCode;
    if (std::optional<Json> json = reply.json(); json && json->is_object()) answer.json = std::move(json);
    if (request.wantBytes) answer.byte = reply.body;
  } catch (const std::exception& error) {
    logLine(u"[drive] ", QStringLiteral("trasporto: ") + QString::fromUtf8(error.what()));
    answer = DriveRisposta{};
  }
  co_return answer;
}

QCoro::Task<std::optional<DriveFile>> DriveClient::figlio(QString folderId, QString name) {
  DriveRichiesta request;
  request.url = files();
  request.query = {
      {QStringLiteral("q"),
       QStringLiteral("'%1' in parents and name='%2' and trashed=false").arg(folderId, _scappa(name))},
      {QStringLiteral("fields"), kDriveFields},
      {QStringLiteral("spaces"), QStringLiteral("drive")},
      {QStringLiteral("pageSize"), QStringLiteral("10")}};
  const DriveRisposta reply = co_await _chiama(std::move(request));
  std::vector<DriveFile> found = clientElementi(reply.json);
  if (found.empty()) co_return std::nullopt;
  co_return found.front();
}

QCoro::Task<std::vector<DriveFile>> DriveClient::figli(QString folderId) {
  std::vector<DriveFile> out;
  QString pageToken;
  // Bounded: a server that hands the same page token back for ever cannot hold the pass.
  for (int page = 0; page < 1000; ++page) {
    DriveRichiesta request;
    request.url = files();
    request.query = {{QStringLiteral("q"), QStringLiteral("'%1' in parents and trashed=false").arg(folderId)},
                     {QStringLiteral("fields"), QStringLiteral("nextPageToken,") + kDriveFields},
                     {QStringLiteral("spaces"), QStringLiteral("drive")},
                     {QStringLiteral("pageSize"), QStringLiteral("1000")}};
    if (!pageToken.isEmpty()) request.query.emplace_back(QStringLiteral("pageToken"), pageToken);
    const DriveRisposta reply = co_await _chiama(std::move(request));
    std::vector<DriveFile> items = clientElementi(reply.json);
    out.insert(out.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
    pageToken.clear();
    if (reply.json) pageToken = clientMembro(*reply.json, "nextPageToken");
    if (pageToken.isEmpty()) break;
  }
  co_return out;
}

QCoro::Task<DriveFile> DriveClient::cartella(QString name, QString genitore, std::function<void()> seCreata) {
  std::optional<DriveFile> found;
  if (!genitore.isEmpty()) {
    found = co_await figlio(genitore, name);
  } else {
    DriveRichiesta request;
    request.url = files();
    request.query = {{QStringLiteral("q"),
                      QStringLiteral("name='%1' and mimeType='%2' and trashed=false and 'root' in parents")
                          .arg(_scappa(name), QString::fromLatin1(kDriveFolderMime))},
                     {QStringLiteral("fields"), kDriveFields},
                     {QStringLiteral("spaces"), QStringLiteral("drive")},
                     {QStringLiteral("pageSize"), QStringLiteral("10")}};
    const DriveRisposta reply = co_await _chiama(std::move(request));
    std::vector<DriveFile> items = clientElementi(reply.json);
    if (!items.empty()) found = items.front();
  }
  if (found) co_return *found;
  DriveRichiesta create;
  create.metodo = "POST";
  create.url = files();
  create.query = {{QStringLiteral("fields"), QStringLiteral("id,name,mimeType,version")}};
  Json metadata = Json::object();
  metadata["name"] = name;
  metadata["mimeType"] = kDriveFolderMime;
  if (!genitore.isEmpty()) metadata["parents"] = Json::array({genitore});
  create.metadata = std::move(metadata);
  const DriveRisposta reply = co_await _chiama(std::move(create));
  if (seCreata) seCreata();
  co_return DriveFile::daJson(reply.json.value_or(Json::object()));
}

QCoro::Task<std::optional<DriveFile>> DriveClient::meta(QString id) {
  DriveRichiesta request;
  request.url = files() + QLatin1Char('/') + id;
  request.query = {{QStringLiteral("fields"), QStringLiteral("id,name,mimeType,version,trashed")}};
  try {
    const DriveRisposta reply = co_await _chiama(std::move(request));
    if (!reply.json) co_return std::nullopt;
    const auto trashed = reply.json->find("trashed");
    if (trashed != reply.json->end() && trashed->is_boolean() && trashed->get<bool>()) co_return std::nullopt;
    co_return DriveFile::daJson(*reply.json);
  } catch (const DriveException& error) {
    if (error.nonTrovato()) co_return std::nullopt;
    throw;
  }
}

QCoro::Task<std::optional<QByteArray>> DriveClient::scarica(QString id) {
  DriveRichiesta request;
  request.url = files() + QLatin1Char('/') + id;
  request.query = {{QStringLiteral("alt"), QStringLiteral("media")}};
  request.wantBytes = true;
  try {
    DriveRisposta reply = co_await _chiama(std::move(request));
    co_return std::move(reply.byte);
  } catch (const DriveException& error) {
    if (error.nonTrovato()) co_return std::nullopt;
    throw;
  }
}

namespace {

DriveRichiesta richiestaScrittura(const QString& api, const std::optional<QString>& existing) {
  DriveRichiesta request;
  request.metodo = existing ? "PATCH" : "POST";
  request.url =
      api + QStringLiteral("/upload/drive/v3/files") + (existing ? QLatin1Char('/') + *existing : QString());
  request.query = {{QStringLiteral("uploadType"), QStringLiteral("multipart")},
                   {QStringLiteral("fields"), QStringLiteral("id,name,version")}};
  return request;
}

}  // namespace

QCoro::Task<DriveFile> DriveClient::scrivi(QByteArray bytes, QString folderId,
                                           std::optional<QString> existing, QString name, QString mime) {
  DriveRichiesta request = richiestaScrittura(hosts_.api, existing);
  request.metadata = metadatiScrittura(folderId, existing, name, mime);
  request.media = std::move(bytes);
  const DriveRisposta reply = co_await _chiama(std::move(request));
  co_return DriveFile::daJson(reply.json.value_or(Json::object()));
}

QCoro::Task<DriveFile> DriveClient::scriviCorpo(QByteArray corpo, std::optional<QString> existing) {
  DriveRichiesta request = richiestaScrittura(hosts_.api, existing);
  request.corpo = std::move(corpo);
  const DriveRisposta reply = co_await _chiama(std::move(request));
  co_return DriveFile::daJson(reply.json.value_or(Json::object()));
}

QCoro::Task<void> DriveClient::cancella(QString id) {
  DriveRichiesta request;
  request.metodo = "DELETE";
  request.url = files() + QLatin1Char('/') + id;
  try {
    co_await _chiama(std::move(request));
  } catch (const DriveException& error) {
    if (!error.nonTrovato()) throw;
  }
}

}  // namespace orv::ui
