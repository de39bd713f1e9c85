#include "orv_canvas_ui/src/features/portfolio/portfolio_thumb_backfill.h"

#include <QFile>
#include <exception>

#include "orv_canvas_ui/src/features/portfolio/portfolio_project_preview.h"
#include "orv_canvas_ui/src/storage/cloud/cloud.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/files/atomic_write_queue.h"

namespace orv::ui {
namespace {

bool existsNow(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

}  // namespace

PortfolioThumbBackfill::PortfolioThumbBackfill(TimerService& timers, Cloud& cloud, Fonti fonti)
    : timers_(timers), cloud_(cloud), fonti_(std::move(fonti)) {}

PortfolioThumbBackfill::~PortfolioThumbBackfill() {
  *alive_ = false;
}

ValueNotifier<int>& PortfolioThumbBackfill::revision() {
  // Never destroyed: views may drop their listeners during exit.
  static auto* const counter = new ValueNotifier<int>(0);
  return *counter;
}

void PortfolioThumbBackfill::raise() {
  revision().setValue(revision().value() + 1);
}

QString PortfolioThumbBackfill::_key(const QString& id, bool isDraft) {
  return (isDraft ? QStringLiteral("d:") : QStringLiteral("p:")) + id;
}

std::filesystem::path PortfolioThumbBackfill::_thumbPath(const QString& id, bool isDraft) const {
  return fonti_.cartella(id, isDraft) / "thumb.png";
}

void PortfolioThumbBackfill::request(const QString& id, bool isDraft) {
  const QString key = _key(id, isDraft);
  if (handled_.contains(key)) return;
  handled_.insert(key);
  const std::filesystem::path path = _thumbPath(id, isDraft);
  if (existsNow(path)) {
    raise();
    return;
  }
  if (cloud_.exists(path)) {
    if (!watched_.contains(path)) {
      cloud_.ensureLocal(path);
      _watch(path, id, isDraft);
    }
    return;
  }
  watched_.erase(path);
  _enqueueRender(id, isDraft);
}

std::optional<QByteArray> PortfolioThumbBackfill::localThumbBytes(const QString& id, bool isDraft) const {
  const std::filesystem::path path = _thumbPath(id, isDraft);
  if (!existsNow(path)) return std::nullopt;
  QFile file(QString::fromStdU16String(path.u16string()));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll();
}

void PortfolioThumbBackfill::_watch(const std::filesystem::path& path, const QString& id, bool isDraft) {
  watched_[path] = Watch{timers_.nowMicros() + kWatchMicros, id, isDraft};
  if (!sweep_.isActive()) sweep_ = timers_.periodic(kSweepMicros, [this] { _sweep(); });
}

void PortfolioThumbBackfill::_sweep() {
  const std::int64_t now = timers_.nowMicros();
  bool landed = false;
  for (auto it = watched_.begin(); it != watched_.end();) {
    if (existsNow(it->first)) {
      landed = true;
      it = watched_.erase(it);
    } else if (now > it->second.deadline) {
      // A later request starts over: the cloud may hold the file still, or it is rendered.
      handled_.remove(_key(it->second.id, it->second.isDraft));
      it = watched_.erase(it);
    } else {
      ++it;
    }
  }
  if (watched_.empty()) sweep_.cancel();
  if (landed) raise();
}

void PortfolioThumbBackfill::_enqueueRender(const QString& id, bool isDraft) {
  jobs_.push_back(Job{id, isDraft});
  if (!draining_) _drainRenders();
}

QCoro::Task<void> PortfolioThumbBackfill::_drainRenders() {
  draining_ = true;
  const std::shared_ptr<bool> alive = alive_;
  while (!jobs_.empty()) {
    const Job job = jobs_.front();
    jobs_.pop_front();
    try {
      co_await _renderOne(job);
    } catch (const std::exception& e) {
      if (!*alive) co_return;
      Logger::instance().print(QStringLiteral("PortfolioThumbBackfill: render ") + job.id +
                               QStringLiteral(" fallito: ") + QString::fromUtf8(e.what()));
    }
    if (!*alive) co_return;
    co_await delay(timers_, kRenderPauseMicros);
    if (!*alive) co_return;
  }
  draining_ = false;
}

QCoro::Task<void> PortfolioThumbBackfill::_renderOne(Job job) {
  const std::shared_ptr<bool> alive = alive_;
  const std::optional<QByteArray> json = fonti_.progetto(job.id, job.isDraft);
  if (!json || json->isEmpty()) co_return;
  auto rendering = PortfolioProjectPreview::renderPngFromProjectJson(*json, kThumbSide, true);
  const std::optional<QByteArray> png = co_await std::move(rendering);
  if (!*alive || !png) co_return;
  const std::filesystem::path path = _thumbPath(job.id, job.isDraft);
  std::filesystem::create_directories(path.parent_path());
  // In turn with every other write to the item's folder.
  std::function<Status()> write = [path, bytes = *png] { return writeFileAtomic(path, bytes); };
  QFuture<Status> writing = AtomicWriteQueue::instance().runInTurn<Status>(
      AtomicWriteQueue::keyFor(path.parent_path()), std::move(write));
  const Status written = co_await std::move(writing);
  if (!*alive) co_return;
  if (!written.ok()) throw std::runtime_error(written.error().toStdString());
  raise();
}

QCoro::Task<void> PortfolioThumbBackfill::prefetch(std::vector<QString> draftIds,
                                                   std::vector<QString> portfolioIds) {
  const std::shared_ptr<bool> alive = alive_;
  const bool enabled = co_await cloud_.isEnabled();
  if (!*alive || !enabled) co_return;
  std::vector<std::filesystem::path> missing;
  const auto collect = [&](const std::vector<QString>& ids, bool isDraft) {
    for (const QString& id : ids) {
      const std::filesystem::path path = _thumbPath(id, isDraft);
      if (watched_.contains(path) || existsNow(path)) continue;
      missing.push_back(path);
      _watch(path, id, isDraft);
    }
  };
  collect(draftIds, true);
  collect(portfolioIds, false);
  if (!missing.empty()) cloud_.prefetchFiles(missing);
}

}  // namespace orv::ui
