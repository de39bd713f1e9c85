#pragma once

// A small client of the Google Drive v3 REST interface: find a child by name, list a
// folder, find or create a folder, read metadata, download, upload and delete. Every call
// carries the access token the credential hands out (as a Bearer header, never in the
// address) and every failure is a DriveException whose getters tell how to treat it. It
// makes no retries: the outbox decides when to try again.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "orv_canvas_ui/src/storage/cloud/drive_oauth.h"
#include "platform/src/http_session.h"
#include "platform/src/json/json.h"

namespace orv::ui {

inline constexpr const char* kDriveFolderMime = "application/vnd.google-apps.folder";

struct DriveFile {
  QString id{};
  QString nome{};
  qint64 versione = 0;
  bool eCartella = false;

  static DriveFile daJson(const Json& map);
};

struct DriveRisposta {
  int stato = 0;
  std::optional<Json> json{};
  std::optional<QByteArray> byte{};
};

class DriveException : public std::runtime_error {
 public:
  DriveException(int stato, QString codice, QString messaggio = {});

  int stato() const { return stato_; }
  const QString& codice() const { return codice_; }
  const QString& messaggio() const { return messaggio_; }
  // "DriveException(<status>, <code>)".
  QString text() const;

  bool nonTrovato() const;
  bool riprovabile() const;
  bool eLimiteDiFrequenza() const;
  bool eLimite() const;
  // Status 401 or code "authError".
  bool eNonAutorizzato() const;

 private:
  int stato_;
  QString codice_;
  QString messaggio_;
};

// One request as the client's sender takes it.
struct DriveRichiesta {
  QByteArray metodo = "GET";
  QString url;
  HttpQuery query;
  std::optional<Json> metadata;
  std::optional<QByteArray> media;
  // A multipart body made already (by corpoMultipartDaFile), sent as it is.
  std::optional<QByteArray> corpo;
  bool wantBytes = false;
};

class DriveClient {
 public:
  using Token = std::function<QCoro::Task<std::optional<QString>>()>;

  DriveClient(Token token, DriveHosts hosts);

  // The first child of that name not in the trash, or none.
  QCoro::Task<std::optional<DriveFile>> figlio(QString folderId, QString name);
  // Every child not in the trash, page after page.
  QCoro::Task<std::vector<DriveFile>> figli(QString folderId);
  // The folder of that name (under `genitore`, or in My Drive's top level), made when
  // missing; `seCreata` runs after a creation.
  QCoro::Task<DriveFile> cartella(QString name, QString genitore = {}, std::function<void()> seCreata = {});
  // None when missing, trashed or without an object.
  QCoro::Task<std::optional<DriveFile>> meta(QString id);
  QCoro::Task<std::optional<QByteArray>> scarica(QString id);
  // Creates a file in the folder, or replaces the content of `existing` (sending only its
  // mime type, so name and folder stay).
  QCoro::Task<DriveFile> scrivi(QByteArray bytes, QString folderId, std::optional<QString> existing,
                                QString name, QString mime = QStringLiteral("application/octet-stream"));
  // The same upload with its body made already from the metadata `metadatiScrittura`
  // gives (`existing` says whether it creates or replaces).
  QCoro::Task<DriveFile> scriviCorpo(QByteArray corpo, std::optional<QString> existing);
  // A file already gone is no error.
  QCoro::Task<void> cancella(QString id);

  // Backslashes doubled, then quotes escaped.
  static QString _scappa(const QString& name);
  static DriveException _erroreDa(const DriveRisposta& reply);
  // An upload's metadata: a new file's name, folder and type, or only the type of the file
  // it replaces.
  static Json metadatiScrittura(const QString& folderId, const std::optional<QString>& existing,
                                const QString& name, const QString& mime);
  // The multipart/related body of an upload.
  static QByteArray corpoMultipart(const Json& metadata, const QByteArray& media);
  // The same body with the file's bytes read straight into it, so a large file is held
  // once in memory; throws when the file cannot be read whole.
  static QByteArray corpoMultipartDaFile(const Json& metadata, const std::filesystem::path& file);
  static constexpr const char* kBoundary = "zr-design-drive-boundary";

  QCoro::Task<DriveRisposta> _chiama(DriveRichiesta request);
  // The requests sent so far (what a test or benchmark counts).
  int richiesteInviate() const { return sent_; }

 private:
  QCoro::Task<DriveRisposta> _manda(DriveRichiesta request, QString token);
  QString files() const;

  Token token_;
  DriveHosts hosts_;
  std::shared_ptr<HttpSession> session_;
  int sent_ = 0;
};

}  // namespace orv::ui
