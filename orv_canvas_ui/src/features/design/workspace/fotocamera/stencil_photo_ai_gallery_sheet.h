#pragma once

// The stencil camera's gallery: sections of guides photos, photos and clips, one opened
// photo with the actions that suit its kind, and the background blur of a final photo. It
// follows the gallery list and rebuilds on every change; thumbnails are decoded small,
// once per photo.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/services/stencil_photo_ai_gallery.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/provider_container.h"

class QVBoxLayout;
class QScrollArea;

namespace orv {
class Haptics;
class TimerService;
}  // namespace orv

namespace orv::ui {

class FotocameraSfocatura;
class StencilBokehSession;

QString kindTitle(StencilPhotoAiKind kind);
// floor((width + 2) / 98) within 3..8.
int _photoGridColumns(double width);
// The picture decoded straight to about `side` px on its shorter side, upright.
QPixmap stencilPhotoThumbnail(const QByteArray& bytes, int side);

// One cell: the item, the bytes it shows, and a scan photo's place in its set.
struct _GridCell {
  StencilPhotoAiItem item;
  QByteArray bytes;
  std::optional<int> index;
};

// The cells of the grid section, in gallery order.
std::vector<_GridCell> _gridCells(const std::vector<StencilPhotoAiItem>& items,
                                  const QHash<QString, QByteArray>& aiBytes);
// The action ids of an opened item, in order.
QStringList _azioniPer(const StencilPhotoAiItem& item);

class StencilPhotoAiGallerySheet final : public QWidget {
  Q_OBJECT
 public:
  // Notices go to the notice host above `noticeContext` (the camera that opened the sheet's
  // popup, which floats outside it), else above the sheet.
  StencilPhotoAiGallerySheet(ProviderContainer& container, TimerService& timers, Haptics& haptics,
                             QWidget* parent = nullptr, QWidget* noticeContext = nullptr);
  ~StencilPhotoAiGallerySheet() override;

  void _open(const _GridCell& cell);
  void _back();
  QCoro::Task<> _apriSfocatura(StencilPhotoAiItem item);
  void _chiudiSfocatura();
  const std::optional<_GridCell>& opened() const { return opened_; }
  FotocameraSfocatura* blurView() const { return blur_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void _rebuild();
  void _ensureAiBytes(const StencilPhotoAiItem& item);
  QCoro::Task<> _download(QString id, QString url);
  QByteArray _displayBytes(const StencilPhotoAiItem& item) const;
  QWidget* _griglia();
  QWidget* _fotoAperta(const _GridCell& cell);
  QWidget* _thumb(const StencilPhotoAiItem& item, const QByteArray& bytes, std::optional<int> index, int side,
                  const QString& key, std::function<void()> onTap);
  QCoro::Task<> _saveToCanvas(StencilPhotoAiItem item);
  void _share(const StencilPhotoAiItem& item, const QByteArray& bytes);
  void _regenerateScan(const StencilPhotoAiItem& item);
  void _openVideo(const StencilPhotoAiItem& item);
  std::shared_ptr<StencilPhotoAiGalleryNotifier> gallery() const;
  void _avviso(const QString& text, AvvisoOpzioni options = {});
  // Where the sheet's notices show: the camera's context when it gave one.
  const QWidget* _avvisoContesto() const;

  ProviderContainer& container_;
  TimerService& timers_;
  Haptics& haptics_;
  AliveFlag alive_;
  ProviderSubscription watch_;
  QHash<QString, QByteArray> aiBytes_;
  QSet<QString> inFlight_;
  QHash<QString, QPixmap> thumbs_;
  std::vector<TimerHandle> pendingDownloads_;
  std::optional<_GridCell> opened_;
  std::shared_ptr<StencilBokehSession> session_;
  FotocameraSfocatura* blur_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* content_ = nullptr;
  int builtWidth_ = 0;
  QPointer<QWidget> noticeContext_;
};

}  // namespace orv::ui
