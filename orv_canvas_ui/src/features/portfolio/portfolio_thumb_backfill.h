#pragma once

// Makes sure every draft and finished project the portfolio shows gets its grid thumbnail,
// "thumb.png" in its folder: a copy the cloud holds is waited for (120 s, checked every
// 2 s), anything else is rendered from the stored project at 512 px, one at a time with
// 50 ms between renders. Each item is taken up once per process; only a cloud wait that
// runs out frees it. Views learn that thumbnails landed from `revision`.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QSet>
#include <QString>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/src/base/change_notifier.h"
#include "platform/src/base/timer_service.h"

namespace orv::ui {

class Cloud;

class PortfolioThumbBackfill {
 public:
  static constexpr std::int64_t kSweepMicros = 2'000'000;
  static constexpr std::int64_t kWatchMicros = 120'000'000;
  static constexpr std::int64_t kRenderPauseMicros = 50'000;
  static constexpr int kThumbSide = 512;

  // Where an item lives and what its stored project says.
  struct Fonti {
    std::function<std::filesystem::path(const QString& id, bool isDraft)> cartella;
    std::function<std::optional<QByteArray>(const QString& id, bool isDraft)> progetto;
  };

  PortfolioThumbBackfill(TimerService& timers, Cloud& cloud, Fonti fonti);
  // A render or wait still running ends without touching what is gone.
  ~PortfolioThumbBackfill();
  PortfolioThumbBackfill(const PortfolioThumbBackfill&) = delete;
  PortfolioThumbBackfill& operator=(const PortfolioThumbBackfill&) = delete;

  // Goes up by one each time thumbnails land (at most once per sweep).
  static ValueNotifier<int>& revision();

  // Callers do not wait for it.
  void request(const QString& id, bool isDraft);
  // The local file's bytes; nothing when absent or unreadable. Neither fetches nor renders.
  std::optional<QByteArray> localThumbBytes(const QString& id, bool isDraft) const;
  // Asks the cloud, when enabled, for every missing thumbnail not yet watched, in one call.
  QCoro::Task<void> prefetch(std::vector<QString> draftIds, std::vector<QString> portfolioIds);

  // "d:" or "p:" and the id.
  static QString _key(const QString& id, bool isDraft);
  std::filesystem::path _thumbPath(const QString& id, bool isDraft) const;
  bool isWatched(const std::filesystem::path& path) const { return watched_.contains(path); }
  bool isHandled(const QString& id, bool isDraft) const { return handled_.contains(_key(id, isDraft)); }
  bool rendering() const { return draining_; }

 private:
  struct Watch {
    std::int64_t deadline = 0;
    QString id;
    bool isDraft = false;
  };
  struct Job {
    QString id;
    bool isDraft = false;
  };

  void _watch(const std::filesystem::path& path, const QString& id, bool isDraft);
  void _sweep();
  void _enqueueRender(const QString& id, bool isDraft);
  QCoro::Task<void> _drainRenders();
  QCoro::Task<void> _renderOne(Job job);
  static void raise();

  TimerService& timers_;
  Cloud& cloud_;
  Fonti fonti_;
  QSet<QString> handled_;
  std::map<std::filesystem::path, Watch> watched_;
  std::deque<Job> jobs_;
  bool draining_ = false;
  TimerHandle sweep_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orv::ui
