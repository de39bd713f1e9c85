#pragma once

// The client and social photo workspace, full screen over the canvas while its section is
// open: the gallery's photos with a quick look each (ten sliders, six ready presets, a
// background blur), marks for sharing and for the booking's finals, 1080 x 1080 squares
// shared, added to the open project or sent to the linked client. Edits live as long as
// the workspace is open.

#include <qcoro/qcorotask.h>

#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/foto/instagram_foto_gallery.h"
#include "orv_design_core/src/photo/photo_adjustments.h"
#include "platform/src/base/alive_token.h"

namespace orv {
class ProviderContainer;
}

namespace orv::ui {

class FotoTopBar;
class FotoEmptyState;
class FotoImageStage;
class FotoEditorPanel;
class FotoFilmstrip;
class StencilBokehSession;
struct FotoZoom;

struct _FilterPreset {
  const char* key;
  PhotoEditParams params;
};
// The six presets in their order.
const std::vector<_FilterPreset>& fotoPresets();

// One photo's edit: the photo decoded, its 1280 px preview base and 160 px thumbnail base,
// the preview on show, the sliders, the preset last applied, the blur and its sessions.
struct _FotoEditState {
  QImage full;
  QImage previewBase;
  QImage thumbBase;
  QImage currentPreview;
  PhotoEditParams params;
  std::optional<QString> presetKey;
  double bokeh = 0;
  std::shared_ptr<StencilBokehSession> exportBokeh;
  std::shared_ptr<StencilBokehSession> previewBokeh;
  std::map<QString, QImage> presetThumbs;
  bool released = false;

  void disposeAll();
};

class FotoInstagramWorkspace : public QWidget {
  Q_OBJECT
 public:
  FotoInstagramWorkspace(ProviderContainer& container, std::function<void()> onClose,
                         QWidget* parent = nullptr);
  ~FotoInstagramWorkspace() override;

  // The state, for the actions and for tests.
  const std::optional<QString>& selectedId() const { return selectedId_; }
  bool adjustOpen() const { return adjustOpen_; }
  bool busy() const { return busy_; }
  std::shared_ptr<_FotoEditState> editOf(const QString& id) const;

  FotoTopBar* topBar() const { return topBar_; }
  FotoEmptyState* emptyState() const { return empty_; }
  FotoImageStage* stage() const { return stage_; }
  FotoEditorPanel* editorPanel() const { return editor_; }
  FotoFilmstrip* filmstrip() const { return filmstrip_; }

  // The operations behind the controls; each awaits its end.
  QCoro::Task<void> _import();
  void _openCamera();
  QCoro::Task<void> _addToProject(InstagramFotoItem item);
  QCoro::Task<void> _shareSelected();
  QCoro::Task<void> _uploadBookingFinals();
  QCoro::Task<std::optional<QByteArray>> _renderExportPng(InstagramFotoItem item);
  QCoro::Task<QByteArray> _exportBytes(InstagramFotoItem item);
  QCoro::Task<void> _recomputePreview(QString id);
  QCoro::Task<void> _ensurePresetThumbs(std::shared_ptr<_FotoEditState> edit);
  QCoro::Task<std::shared_ptr<_FotoEditState>> _ensureEdit(InstagramFotoItem item);
  void _toggleAdjust();
  void _setParams(PhotoEditParams params);
  void _setBokeh(double strength);
  void _applyPreset(const _FilterPreset& preset);
  void _recomputeSelected();
  void _deleteCurrent(const InstagramFotoItem& item);
  void _select(const QString& id);
  // Where shared squares are written; tests set their own.
  void setShareFolderForTest(QString folder) { shareFolder_ = std::move(folder); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool shown() const { return isVisible(); }
  std::optional<InstagramFotoItem> _currentItem() const;
  const std::vector<InstagramFotoItem>& items() const;
  void _syncSelection();
  void _busyOn();
  void _busyOff();
  void _refresh();
  void _snack(const QString& text);
  QCoro::Task<std::shared_ptr<StencilBokehSession>> _prepareSession(QImage image, int quality);
  QCoro::Task<std::optional<QImage>> _bokehPreview(std::shared_ptr<_FotoEditState> edit);

  ProviderContainer& container_;
  std::function<void()> onClose_;
  std::shared_ptr<InstagramFotoGalleryNotifier> gallery_;
  std::map<QString, std::shared_ptr<_FotoEditState>> edits_;
  std::set<QString> preparing_;
  std::set<QString> undecodable_;
  std::optional<QString> selectedId_;
  bool adjustOpen_ = false;
  bool busy_ = false;
  std::shared_ptr<FotoZoom> zoom_;
  QString shareFolder_;
  AliveFlag alive_;
  std::size_t listener_ = 0;
  FotoTopBar* topBar_;
  FotoEmptyState* empty_;
  FotoImageStage* stage_;
  FotoEditorPanel* editor_;
  FotoFilmstrip* filmstrip_;
};

}  // namespace orv::ui
