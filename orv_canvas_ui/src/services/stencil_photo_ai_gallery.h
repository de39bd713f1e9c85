#pragma once

// The one list of what the stencil camera made during the open project, newest first:
// final photos, guides photos that an AI job draws anatomical guide lines on, the photo
// sets of a 3D body scan, video clips, and mock-ups restored from the project. The list
// stores nothing itself: the open editor installs two hooks that keep items in the
// project's captures, and gives the stored captures back when the project loads.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "orv_canvas_ui/src/services/ai_job_state.h"
#include "platform/src/base/state_notifier.h"
#include "platform/src/json/json_fwd.h"
#include "platform/src/provider_container.h"

namespace orv {
class TimerService;
}

namespace orv::ui {

class CanvasApi;

enum class StencilPhotoAiKind { guides, tattooMockup, finalPhoto, scanShot, videoClip };
enum class StencilPhotoGalleryLayout { filmstrip, grid, row };

QString stencilPhotoAiKindName(StencilPhotoAiKind kind);
// `guides` for a name that is no kind.
StencilPhotoAiKind stencilPhotoAiKindFromName(const QString& name);
StencilPhotoGalleryLayout galleryLayout(StencilPhotoAiKind kind);

struct StencilPhotoAiItem {
  QString id;
  StencilPhotoAiKind kind = StencilPhotoAiKind::finalPhoto;
  // The photo; a finished guides item's photo carries its guide lines; empty for a clip.
  QByteArray originalBytes;
  QDateTime createdAt;
  std::optional<QString> designName;
  std::optional<QString> jobId;
  AiJobStatus status = AiJobStatus::succeeded;
  int progress = 0;
  std::optional<QString> aiImageUrl;
  std::optional<QString> error;
  bool localProcessing = false;
  double bokeh = 0;
  std::vector<QByteArray> shots;
  std::optional<QString> videoPath;
  std::optional<QByteArray> thumbBytes;

  struct Changes {
    std::optional<QString> aiImageUrl{};
    std::optional<QString> error{};
    std::optional<QString> jobId{};
    std::optional<bool> localProcessing{};
    std::optional<QByteArray> originalBytes{};
    std::optional<int> progress{};
    std::optional<AiJobStatus> status{};
    std::optional<QByteArray> thumbBytes{};
  };
  // Values not given keep the current ones, so these fields are set but never cleared.
  StencilPhotoAiItem copyWith(const Changes& changes) const;
  // Still being adjusted, or its job queued or running.
  bool processing() const;

  friend bool operator==(const StencilPhotoAiItem&, const StencilPhotoAiItem&) = default;
};

// What gallery jobs run on: the back end and the timers their polls wait on.
struct StencilPhotoAiServices {
  std::shared_ptr<CanvasApi> api;
  TimerService* timers = nullptr;
};

// The fixed AI fields of gallery jobs: a cheap 1024 px draft.
Json stencilPhotoAiApiFields();

class StencilPhotoAiGalleryNotifier : public StateNotifier<std::vector<StencilPhotoAiItem>> {
 public:
  using PersistHook = std::shared_ptr<std::function<void(const StencilPhotoAiItem&)>>;
  using RemovedHook = std::shared_ptr<std::function<void(const QString&)>>;

  explicit StencilPhotoAiGalleryNotifier(StencilPhotoAiServices services);

  int processingCount() const;

  QString addFinalPhoto(const QByteArray& photo, bool localProcessing, double bokeh);
  // Adds a guides item and runs its job; the item is kept in the project once its lines
  // are composed, so a restored guides photo always has them.
  QCoro::Task<> submitGuides(QByteArray photo);
  void addScanShots(const std::vector<QByteArray>& photos);
  QString addVideoClip(const QString& path);
  void setVideoThumb(QString id, const QByteArray& thumb);
  void applyProcessedBytes(QString id, const QByteArray& bytes);
  void clearLocalProcessing(QString id);
  // Ids are taken by value: a caller may name one held by the list this replaces.
  void removeItem(QString id);
  // Appends the restored items whose ids the gallery does not hold yet, in one change.
  void restorePersisted(const std::vector<StencilPhotoAiItem>& items);
  QCoro::Task<bool> _attachFinalPhotoToLinkedBooking();

  void installPersistenceHooks(PersistHook persist, RemovedHook removed);
  // Each slot is cleared only while it holds exactly the given hook.
  void uninstallPersistenceHooks(const PersistHook& persist, const RemovedHook& removed);
  const PersistHook& persistHook() const { return persist_; }
  const RemovedHook& removedHook() const { return removed_; }

  // Reads the linked client of the current booking (none: no booking is linked).
  std::function<std::optional<QString>()> linkedClientId;

  void _onJobUpdate(QString id, const AiJobState& job);
  // The job payload of a guides photo's upload picture.
  static Json _guidesPayload(const QByteArray& upload);

  // Every change publishes a new list; comparing photos byte by byte would cost more than
  // the rebuild it saves.
  bool updateShouldNotify(const std::vector<StencilPhotoAiItem>&,
                          const std::vector<StencilPhotoAiItem>&) const override {
    return true;
  }

 private:
  QString _newId(const char* prefix) const;
  void _prepend(StencilPhotoAiItem item);
  // Applies the change to every item with the id, publishes, and answers the first of them.
  std::optional<StencilPhotoAiItem> _update(QString id, const StencilPhotoAiItem::Changes& changes);
  void _persist(const std::optional<StencilPhotoAiItem>& item);
  void _onGuidesUpdate(QString id, const AiJobState& job);
  QCoro::Task<> _enqueue(QString id, Json payload);
  QCoro::Task<> _posaMediane(QString id, QString url);
  std::weak_ptr<StencilPhotoAiGalleryNotifier> _weak();

  StencilPhotoAiServices services_;
  PersistHook persist_;
  RemovedHook removed_;
  std::set<QString> composed_;
};

extern const Provider<StencilPhotoAiServices> stencilPhotoAiServicesProvider;
extern const NotifierProvider<StencilPhotoAiGalleryNotifier> stencilPhotoAiGalleryProvider;

}  // namespace orv::ui
