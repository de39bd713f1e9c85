#include "orv_canvas_ui/src/storage/cloud/orv_cloud_sync_engine.h"

#include <qcoro/qcorofuture.h>
#include <QCryptographicHash>
#include <QFile>
#include <QPromise>
#include <QRegularExpression>
#include <QStringList>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <unordered_map>

#include "orv_canvas_ui/src/storage/cloud/canvas_recupero.h"
#include "orv_canvas_ui/src/storage/cloud/cloud.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_merge.h"
#include "orv_canvas_ui/src/storage/cloud/cloud_index_prefs.h"
#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "orv_canvas_ui/src/storage/tenant_prefs.h"
#include "platform/src/base/logger.h"
#include "platform/src/files/atomic_file_writer.h"
#include "platform/src/files/entry_name.h"
#include "platform/src/files/path_text.h"
#include "platform/src/json/json.h"
#include "platform/src/preferences.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

constexpr QStringView kOrvTag = u"[orvcloud] ";

// The content hashes of files, by full path, trusted while "<mtime us>:<size>" stays.
struct HashCache {
  struct Voce {
    QString hash;
    QString stampo;
  };
  std::mutex mutex;
  std::unordered_map<std::u16string, Voce> voci;
};

HashCache& hashCache() {
  static HashCache cache;
  return cache;
}

// The deletions the engines carry out themselves: their own delete signal is not queued.
int gCancellazioniProprie = 0;

// Drives one work in a turn of the write queue and fulfils the turn's future when it ends.
QCoro::Task<> guidaNelTurno(std::shared_ptr<std::function<QCoro::Task<void>()>> work,
                            std::shared_ptr<std::exception_ptr> error,
                            std::shared_ptr<QPromise<Status>> done) {
  try {
    QCoro::Task<void> running = (*work)();
    co_await std::move(running);
  } catch (...) {
    *error = std::current_exception();
  }
  done->addResult(Status::success());
  done->finish();
}

}  // namespace

QString OrvCloudAvviso::chiaveMessaggio() const {
  if (code == QLatin1String("claimed_into") && principal.value_or(QString()).isEmpty())
    return QStringLiteral("portfolio.orvcloud_claimed_into_ignoto");
  return QStringLiteral("portfolio.orvcloud_") + code;
}

std::optional<QMap<QString, QString>> OrvCloudAvviso::argomentiMessaggio() const {
  if (!principal || principal->isEmpty()) return std::nullopt;
  return QMap<QString, QString>{{QStringLiteral("principal"), *principal}};
}

OrvCloudSyncReport OrvCloudSyncReport::piu(const OrvCloudSyncReport& other) const {
  OrvCloudSyncReport sum = *this;
  sum.caricati += other.caricati;
  sum.scaricati += other.scaricati;
  sum.biforcati += other.biforcati;
  sum.rimandati += other.rimandati;
  sum.cancellati += other.cancellati;
  if (other.avviso) sum.avviso = other.avviso;
  return sum;
}

OrvCloudSyncEngine::OrvCloudSyncEngine(std::shared_ptr<CanvasApi> api, std::shared_ptr<Preferences> prefs,
                                       std::shared_ptr<OrvCloudAvvisoNotifier> avviso)
    : client_(std::move(api)), prefs_(std::move(prefs)), avviso_(std::move(avviso)) {
  if (!avviso_) avviso_ = std::make_shared<OrvCloudAvvisoNotifier>();
}

OrvCloudSyncEngine::~OrvCloudSyncEngine() = default;

TenantPrefs OrvCloudSyncEngine::tenant() const {
  return TenantPrefs(*prefs_, [] { return PortfolioNamespace::currentOrNone(); });
}

QCoro::Task<OrvCloudSyncReport> OrvCloudSyncEngine::sincronizza(bool completo) {
  if (giro_.running()) ancora_ = true;
  std::function<QCoro::Task<OrvCloudSyncReport>()> start = [this, completo] { return _giro(completo); };
  co_return co_await giro_.run(std::move(start));
}

QCoro::Task<OrvCloudSyncReport> OrvCloudSyncEngine::_giro(bool completo) {
  if (sigillato()) co_return OrvCloudSyncReport{.avviso = avviso_->value()};
  OrvCloudSyncReport total;
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    ancora_ = false;
    OrvCloudSyncReport down;
    if (completo) down = co_await pull();
    const OrvCloudSyncReport up = co_await flush();
    const std::optional<OrvCloudAvviso> notice = up.avviso     ? up.avviso
                                                 : down.avviso ? down.avviso
                                                               : total.avviso;
    total = total.piu(OrvCloudSyncReport{.caricati = up.caricati,
                                         .scaricati = down.scaricati,
                                         .biforcati = up.biforcati,
                                         .rimandati = up.rimandati,
                                         .cancellati = up.cancellati});
    total.avviso = notice;
    if (!ancora_) break;
  }
  if (total.rimandati == 0 && !total.avviso) _dimentica(std::nullopt);
  co_return total;
}

QCoro::Task<void> OrvCloudSyncEngine::segnalaSalvataggio(std::filesystem::path folder) {
  const std::optional<ReplicaProject> project = classifica(qPath(folder));
  if (!project || !genere(project->kind)->replicated) co_return;
  co_await ReplicaOutbox::perNamespace().accoda(project->kind, project->id);
}

QCoro::Task<void> OrvCloudSyncEngine::segnalaCancellazione(std::filesystem::path folder) {
  if (gCancellazioniProprie > 0) co_return;
  const std::optional<ReplicaProject> project = classifica(qPath(folder));
  if (!project || !genere(project->kind)->replicated) co_return;
  co_await ReplicaOutbox::perNamespace().accodaCancellazione(project->kind, project->id);
}

QCoro::Task<Status> OrvCloudSyncEngine::_cancellaLocale(QString kind, QString id) {
  if (!ReplicaPorte::cancellaProgetto)
    co_return Status::failure(QStringLiteral("nessuna porta per cancellare"));
  ++gCancellazioniProprie;
  Status gone = Status::success();
  try {
    QCoro::Task<Status> removing = ReplicaPorte::cancellaProgetto(*prefs_, kind, id);
    gone = co_await std::move(removing);
  } catch (...) {
    --gCancellazioniProprie;
    throw;
  }
  --gCancellazioniProprie;
  co_return gone;
}

std::optional<OrvCloudAvviso> OrvCloudSyncEngine::_avvisoDa(const OrvCloudException& error,
                                                            const std::optional<QString>& projectId) const {
  if (const auto* claimed = dynamic_cast<const OrvCloudClaimedInto*>(&error))
    return OrvCloudAvviso{QStringLiteral("claimed_into"), projectId, claimed->principal};
  const QString& code = error.code();
  for (const char* known : {"library_quota_exceeded", "blob_too_large", "unauthorized",
                            "principal_unresolved", "library_disabled"}) {
    if (code == QLatin1String(known)) return OrvCloudAvviso{code, projectId};
  }
  return std::nullopt;
}

std::optional<OrvCloudAvviso> OrvCloudSyncEngine::_segnalaAvviso(const OrvCloudException& error,
                                                                 const std::optional<QString>& projectId) {
  std::optional<OrvCloudAvviso> notice = _avvisoDa(error, projectId);
  if (notice) avviso_->setValue(notice);
  return notice;
}

QCoro::Task<OrvCloudAvviso> OrvCloudSyncEngine::_sigilloDelServer(OrvCloudClaimedInto error) {
  const OrvCloudAvviso notice{QStringLiteral("claimed_into"), std::nullopt, error.principal};
  avviso_->setValue(notice);
  if (error.principal.isEmpty()) co_return notice;
  std::optional<QString> ns;
  try {
    ns = PortfolioNamespace::current();
  } catch (const std::exception&) {
    ns.reset();
  }
  sigillo_ = ns.value_or(QString());
  if (ns && !ns->isEmpty()) {
    // The library may come back under the principal it went to; the answer is not needed here.
    try {
      auto recovery = CanvasRecupero::dalSigilloDelServer(client_.api(), *ns, error.principal);
      co_await std::move(recovery);
    } catch (const std::exception& failure) {
      logLine(u"[orvcloud] ",
              QStringLiteral("recupero dal sigillo non riuscito: ") + QString::fromUtf8(failure.what()));
    }
  }
  co_return notice;
}

void OrvCloudSyncEngine::_dimentica(const std::optional<QString>& projectId) {
  const std::optional<OrvCloudAvviso>& held = avviso_->value();
  if (!held) return;
  if (projectId && held->projectId && *held->projectId != *projectId) return;
  avviso_->setValue(std::nullopt);
}

std::optional<Json> OrvCloudSyncEngine::_rigaIndice(const QString& kind, const QString& id) {
  const ReplicaKind* k = genere(kind);
  if (!k) return std::nullopt;
  for (const Json& row : CloudIndexPrefs(tenant()).loadRows(QString::fromLatin1(k->indexKey), true)) {
    if (CloudIndexMerge::idDi(row) == id) return row;
  }
  return std::nullopt;
}

void OrvCloudSyncEngine::_aggiornaRigaIndice(const QString& kind, const QString& id, const QString& title,
                                             const QString& updatedAt) {
  const ReplicaKind* k = genere(kind);
  if (!k) throw std::invalid_argument("kind: genere sconosciuto");
  CloudIndexPrefs index(tenant());
  const QString key = QString::fromLatin1(k->indexKey);
  const std::vector<Json> rows = index.loadRows(key, true);
  std::optional<Json> existing;
  for (const Json& row : rows) {
    if (CloudIndexMerge::idDi(row) == id) {
      existing = row;
      break;
    }
  }
  const TenantRead<QString> saved =
      index.saveRows(key, CloudIndexMerge::mergeRows(rows, {rigaRemota(id, existing, title, updatedAt)}));
  if (!saved.status.ok()) throw std::runtime_error(saved.status.error().toStdString());
}

qint64 OrvCloudSyncEngine::_cursore() {
  return tenant().getInt(QString::fromLatin1(kCursorKey)).value.value_or(0);
}

void OrvCloudSyncEngine::_salvaCursore(qint64 cursor) {
  if (cursor <= 0) return;
  const Status saved = tenant().setInt(QString::fromLatin1(kCursorKey), cursor);
  if (!saved.ok()) throw std::runtime_error(saved.error().toStdString());
}

std::optional<QString> OrvCloudSyncEngine::_hashDiFile(const std::filesystem::path& file) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(file, error);
  if (error || !fs::is_regular_file(status)) return std::nullopt;
  const auto size = fs::file_size(file, error);
  if (error) return std::nullopt;
  const auto modified = fs::last_write_time(file, error);
  if (error) return std::nullopt;
  const QString stampo =
      QString::number(
          std::chrono::duration_cast<std::chrono::microseconds>(modified.time_since_epoch()).count()) +
      ':' + QString::number(size);
  HashCache& cache = hashCache();
  {
    std::lock_guard lock(cache.mutex);
    const auto found = cache.voci.find(file.u16string());
    if (found != cache.voci.end() && found->second.stampo == stampo) return found->second.hash;
  }
  QFile in(qPath(file));
  if (!in.open(QIODevice::ReadOnly)) return std::nullopt;
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&in)) return std::nullopt;
  const QString hex = QString::fromLatin1(hash.result().toHex());
  std::lock_guard lock(cache.mutex);
  if (cache.voci.size() >= kHashCacheLimit) cache.voci.clear();
  cache.voci[file.u16string()] = {hex, stampo};
  return hex;
}

void OrvCloudSyncEngine::_svuotaCacheHash() {
  std::lock_guard lock(hashCache().mutex);
  hashCache().voci.clear();
}

std::size_t OrvCloudSyncEngine::_voceCacheHash() {
  std::lock_guard lock(hashCache().mutex);
  return hashCache().voci.size();
}

QCoro::Task<void> OrvCloudSyncEngine::_nelTurno(QString key, std::function<QCoro::Task<void>()> work) {
  auto held = std::make_shared<std::function<QCoro::Task<void>()>>(std::move(work));
  auto error = std::make_shared<std::exception_ptr>();
  std::function<QFuture<Status>()> start = [held, error] {
    auto done = std::make_shared<QPromise<Status>>();
    done->start();
    QFuture<Status> future = done->future();
    guidaNelTurno(held, error, done);
    return future;
  };
  QFuture<Status> turn = AtomicFileWriter::synchronized<Status>(key, std::move(start));
  co_await turn;
  if (*error) std::rethrow_exception(*error);
}

const QStringList& OrvCloudSyncEngine::cartelleReplicate() {
  // The bundle's blob folders but its history (ProjectBundleGc::replicaBlobDirs).
  static const QStringList folders = {QStringLiteral("images"), QStringLiteral("captures"),
                                      QStringLiteral("ai"), QStringLiteral("refs")};
  return folders;
}

const std::array<ReplicaKind, 3>& OrvCloudSyncEngine::generi() {
  static const std::array<ReplicaKind, 3> kinds = {{
      {"portfolio", "orv_canvas_portfolio", "orv_canvas_portfolio_entries_v1", true},
      {"draft", "orv_canvas_drafts", "orv_canvas_drafts_entries_v1", true},
      {"reference", "orv_canvas_references", "orv_canvas_reference_library_v1", false},
  }};
  return kinds;
}

const ReplicaKind* OrvCloudSyncEngine::genere(const QString& kind) {
  for (const ReplicaKind& k : generi()) {
    if (kind == QLatin1String(k.kind)) return &k;
  }
  return nullptr;
}

std::filesystem::path OrvCloudSyncEngine::cartellaProgetto(const QString& kind, const QString& id) {
  const ReplicaKind* k = genere(kind);
  if (!k) throw std::invalid_argument("kind: genere sconosciuto");
  // Ids come from other devices' rows: one that could lead elsewhere names the folder kept
  // for refused ids, as the stores do.
  return PortfolioNamespace::namespaceSubdir(Cloud::instance().dataRoot(), QString::fromLatin1(k->folder)) /
         fsPath(isPlainEntryName(id) ? id : QString::fromLatin1(kRefusedEntryName));
}

std::optional<ReplicaProject> OrvCloudSyncEngine::classifica(const QString& path) {
  const QStringList segments = QString(path).replace('\\', '/').split('/', Qt::SkipEmptyParts);
  const qsizetype n = segments.size();
  if (n < 4 || segments[n - 3] != QLatin1String("namespaces")) return std::nullopt;
  for (const ReplicaKind& k : generi()) {
    if (segments[n - 4] == QLatin1String(k.folder))
      return ReplicaProject{QString::fromLatin1(k.kind), segments[n - 1]};
  }
  return std::nullopt;
}

Json OrvCloudSyncEngine::rigaRemota(const QString& id, const std::optional<Json>& localRow,
                                    const QString& title, const QString& updatedAt) {
  Json row = localRow && localRow->is_object() ? *localRow : Json::object();
  row["id"] = id.toStdString();
  if (!title.isEmpty()) row["title"] = title.toStdString();
  row["updatedAt"] = (updatedAt.isEmpty() ? CloudIndexMerge::adessoIso() : updatedAt).toStdString();
  row["hasProject"] = true;
  row.erase("deletedAt");
  return row;
}

namespace {

QString trimmedRight(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1).isSpace()) --end;
  return text.left(end);
}

}  // namespace

QString OrvCloudSyncEngine::titoloFork(const QString& title) {
  const QString trimmed = trimmedRight(title);
  static const QRegularExpression numbered(QStringLiteral("^(.*)\\((\\+)(\\d*)\\)$"),
                                           QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch match = numbered.match(trimmed);
  if (match.hasMatch()) {
    const QString digits = match.captured(3);
    const qint64 next = (digits.isEmpty() ? 1 : digits.toLongLong()) + 1;
    return trimmedRight(match.captured(1)) + QStringLiteral(" (+") + QString::number(next) + ')';
  }
  if (trimmed.isEmpty()) return QStringLiteral("(+)");
  return trimmed + QStringLiteral(" (+)");
}

QString OrvCloudSyncEngine::_nuovoIdFork(const QString& id, int n) {
  QString candidate = id + QStringLiteral("-fork-") + QString::number(CloudIndexMerge::nowMicros());
  if (n != 0) candidate += '-' + QString::number(n);
  for (QChar& c : candidate) {
    const char16_t u = c.unicode();
    const bool keep = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                      u == '.' || u == '_' || u == '-';
    if (!keep) c = '-';
  }
  return candidate.size() > 100 ? candidate.right(100) : candidate;
}

QString OrvCloudSyncEngine::_idForkLibero(const QString& kind, const QString& id) {
  for (int n = 0; n < 8; ++n) {
    const QString candidate = _nuovoIdFork(id, n);
    std::error_code error;
    if (!std::filesystem::exists(cartellaProgetto(kind, candidate), error)) return candidate;
  }
  return _nuovoIdFork(id, static_cast<int>(CloudIndexMerge::nowMicros() % 1000));
}

}  // namespace orv::ui
