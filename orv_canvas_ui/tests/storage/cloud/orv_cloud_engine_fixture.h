#pragma once

// A library on this computer and the stand-in's cloud library beside it, for the maker's
// cloud engine and provider: a data root of its own, the namespace "usr:ada", real project
// folders, outbox and index rows, and a canvas API over the stand-in that lets a test act
// just before a request goes out.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orv_canvas_ui/src/features/portfolio/stores/replica_porte_libreria.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_prefs.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_provider.h"
#include "orv_canvas_ui/src/storage/cloud/orv_cloud_sync_engine.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "orv_canvas_ui/tests/api/standin_canvas_api.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"
#include "platform/testing/wait_task.h"
#include "tools/backend_standin/backend_standin.h"

namespace orv::ui::testing {

// The stand-in's device API with a hook called as each request goes out.
class HookedStandinApi : public StandinDeviceApi {
 public:
  using StandinDeviceApi::StandinDeviceApi;
  QCoro::Task<CanvasApiRawResponse> sendRaw(QByteArray method, QString path,
                                            CanvasApiRawOptions options) override {
    if (beforeSend) beforeSend(method, path);
    co_return co_await StandinDeviceApi::sendRaw(std::move(method), std::move(path), std::move(options));
  }
  std::function<void(const QByteArray& method, const QString& path)> beforeSend;
};

inline const std::string kLibraryRoot = "/canvas/v1/library/v1";

class OrvCloudLibraryFixture : public ::testing::Test {
 protected:
  OrvCloudLibraryFixture() {
    CloudProvider::setCartellaDocumenti(root());
    PortfolioNamespace::install({QStringLiteral("usr:ada"), CanvasPrincipalKind::studioUser});
    installaPorteReplica();
    OrvCloudSyncEngine::_svuotaCacheHash();
    orv::testing::waitTask(api->ensureCanvasApiAuth());
    backend.clearRequests();
  }
  ~OrvCloudLibraryFixture() override {
    PortfolioNamespace::clear();
    CloudProvider::setCartellaDocumenti({});
    ReplicaPorte::cancellaProgetto = {};
    ReplicaPorte::libreriaCambiata = {};
    HttpSession::closeIdleConnections();
  }

  std::filesystem::path root() const { return dir.path().toStdU16String(); }
  static QString sha(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
  }
  static void writeFile(const std::filesystem::path& file, const QByteArray& bytes) {
    std::filesystem::create_directories(file.parent_path());
    QFile out(QString::fromStdU16String(file.u16string()));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
  }
  static QByteArray readFile(const std::filesystem::path& file) {
    QFile in(QString::fromStdU16String(file.u16string()));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
  }
  static std::filesystem::path folderOf(const QString& kind, const QString& id) {
    return OrvCloudSyncEngine::cartellaProgetto(kind, id);
  }
  TenantPrefs tenant() {
    return TenantPrefs(*prefs, [] { return PortfolioNamespace::currentOrNone(); });
  }
  static QString indexKey(const QString& kind) {
    return QString::fromLatin1(OrvCloudSyncEngine::genere(kind)->indexKey);
  }
  std::vector<Json> rows(const QString& kind) {
    return CloudIndexPrefs(tenant()).loadRows(indexKey(kind), true);
  }
  std::optional<Json> row(const QString& kind, const QString& id) {
    for (const Json& r : rows(kind)) {
      if (CloudIndexMerge::idDi(r) == id) return r;
    }
    return std::nullopt;
  }
  void saveRow(const QString& kind, Json row) {
    std::vector<Json> all = rows(kind);
    all.insert(all.begin(), std::move(row));
    ASSERT_TRUE(CloudIndexPrefs(tenant()).saveRows(indexKey(kind), all).status.ok());
  }

  // A project folder as the studio writes it, with the files no replica carries beside the
  // ones it does, and its index row.
  std::filesystem::path makeProject(const QString& kind, const QString& id, const QString& title,
                                    const QByteArray& image = "image bytes") {
    const std::filesystem::path folder = folderOf(kind, id);
    writeFile(folder / "manifest.json",
              QByteArray::fromStdString(Json{{"title", title.toStdString()}}.dump()));
    writeFile(folder / "images" / "a.png", image);
    writeFile(folder / "thumb.png", "thumb of " + title.toUtf8());
    writeFile(folder / "history" / "log.jsonl", "history");
    writeFile(folder / "images" / ".hidden", "hidden");
    writeFile(folder / "images" / "b.png.tmp-123", "half written");
    saveRow(kind, Json{{"id", id.toStdString()},
                       {"title", title.toStdString()},
                       {"updatedAt", "2026-12-01T09:00:00.000Z"},
                       {"hasProject", true}});
    return folder;
  }

  // A project in the stand-in's library; every call is its next revision.
  void seed(const std::string& id, const std::string& kind, const std::string& title,
            const std::map<std::string, QByteArray>& files,
            const std::string& updatedAt = "2026-12-01T10:00:00.000Z") {
    Json encoded = Json::object();
    for (const auto& [rel, bytes] : files) encoded[rel] = bytes.toBase64().toStdString();
    backend.seedLibrary(Json{{"projects",
                              {{{"project_id", id},
                                {"kind", kind},
                                {"title", title},
                                {"updated_at", updatedAt},
                                {"manifest", {{"title", title}}},
                                {"files", encoded}}}}}
                            .dump());
  }
  Json serverProject(const std::string& id) {
    const Json state = Json::parse(backend.libraryState());
    return state["projects"].contains(id) ? state["projects"][id] : Json();
  }
  std::vector<std::string> libraryCalls() const {
    std::vector<std::string> out;
    for (const standin::RecordedRequest& r : backend.requests()) {
      if (r.path.rfind(kLibraryRoot, 0) == 0)
        out.push_back(r.method + " " + r.path.substr(kLibraryRoot.size()));
    }
    return out;
  }
  ReplicaOutbox outbox() const { return ReplicaOutbox::perNamespace(); }

  QTemporaryDir dir;
  standin::BackendStandin backend{standin::StandinOptions{false, 0, {}, true}};
  std::shared_ptr<HookedStandinApi> api = std::make_shared<HookedStandinApi>(backend);
  std::shared_ptr<MemoryPreferences> prefs = std::make_shared<MemoryPreferences>();
  std::shared_ptr<OrvCloudAvvisoNotifier> avviso = std::make_shared<OrvCloudAvvisoNotifier>();
};

}  // namespace orv::ui::testing
