#include "orv_canvas_ui/src/features/design/workspace/foto/foto_instagram_workspace.h"

#include <qcoro/qcorotimer.h>

#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>

#include "orv_canvas_ui/src/features/design/stencil/stencil_bokeh.h"
#include "orv_canvas_ui/src/features/design/workspace/foto/foto_instagram_chrome.h"
#include "orv_canvas_ui/src/features/design/workspace/foto/foto_instagram_editor.h"
#include "orv_canvas_ui/src/features/design/workspace/foto/foto_instagram_filmstrip.h"
#include "orv_canvas_ui/src/features/design/workspace/foto/foto_instagram_stage.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_design_core/src/photo/foto_instagram_pipeline.h"
#include "orv_design_core/src/photo/photo_edit_processor.h"
#include "platform/src/async.h"
#include "platform/src/provider_container.h"

namespace orv::ui {
namespace {

PhotoEditParams preset(double brightness, double contrast, double saturation, double warmth,
                       double sharpness) {
  PhotoEditParams p;
  p.brightness = brightness;
  p.contrast = contrast;
  p.saturation = saturation;
  p.warmth = warmth;
  p.sharpness = sharpness;
  return p;
}

}  // namespace

const std::vector<_FilterPreset>& fotoPresets() {
  static const std::vector<_FilterPreset> presets = {
      {"workspace.foto_preset_original", preset(0, 0, 0, 0, 0)},
      {"workspace.foto_preset_bw", preset(0, 0.15, -1, 0, 0)},
      {"workspace.foto_preset_warm", preset(0.05, 0, 0.1, 0.5, 0)},
      {"workspace.foto_preset_cool", preset(0, 0.1, 0, -0.45, 0)},
      {"workspace.foto_preset_punch", preset(0, 0.4, 0.25, 0, 0.3)},
      {"workspace.foto_preset_ink", preset(0, 0.5, -0.35, 0, 0.45)},
  };
  return presets;
}

void _FotoEditState::disposeAll() {
  released = true;
  full = previewBase = thumbBase = currentPreview = QImage();
  presetThumbs.clear();
  if (exportBokeh) exportBokeh->dispose();
  if (previewBokeh) previewBokeh->dispose();
  exportBokeh.reset();
  previewBokeh.reset();
}

FotoInstagramWorkspace::FotoInstagramWorkspace(ProviderContainer& container, std::function<void()> onClose,
                                               QWidget* parent)
    : QWidget(parent),
      container_(container),
      onClose_(std::move(onClose)),
      gallery_(container.notifier(instagramFotoGalleryProvider)),
      zoom_(std::make_shared<FotoZoom>()) {
  // Dark all through: the studio's light palette stops at the workspace's edge.
  setObjectName(QStringLiteral("fotoInstagramWorkspace"));
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(
      QStringLiteral("QWidget#fotoInstagramWorkspace { background: black; }"
                     "QWidget#fotoInstagramWorkspace QScrollArea, QWidget#fotoInstagramWorkspace "
                     "QScrollArea > QWidget > QWidget { background: transparent; }"
                     "QWidget#fotoInstagramWorkspace QLabel { color: #dddddd; }"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  topBar_ = new FotoTopBar(this);
  empty_ = new FotoEmptyState(this);
  stage_ = new FotoImageStage(zoom_, this);
  editor_ = new FotoEditorPanel(this);
  filmstrip_ = new FotoFilmstrip(this);
  column->addWidget(topBar_);
  column->addWidget(empty_, 1);
  column->addWidget(stage_, 1);
  column->addWidget(editor_);
  column->addWidget(filmstrip_);
  const AliveToken alive = alive_.token();
  listener_ = gallery_->addListener([this, alive] {
    if (alive.isAlive()) _refresh();
  });
  _refresh();
}

FotoInstagramWorkspace::~FotoInstagramWorkspace() {
  alive_.kill();
  gallery_->removeListener(listener_);
  for (auto& [id, edit] : edits_) edit->disposeAll();
}

void FotoInstagramWorkspace::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  _refresh();
}

const std::vector<InstagramFotoItem>& FotoInstagramWorkspace::items() const {
  return gallery_->state();
}

std::shared_ptr<_FotoEditState> FotoInstagramWorkspace::editOf(const QString& id) const {
  const auto it = edits_.find(id);
  return it == edits_.end() ? nullptr : it->second;
}

std::optional<InstagramFotoItem> FotoInstagramWorkspace::_currentItem() const {
  if (!selectedId_) return std::nullopt;
  for (const InstagramFotoItem& item : items())
    if (item.id == *selectedId_) return item;
  return std::nullopt;
}

void FotoInstagramWorkspace::_refresh() {
  const std::vector<InstagramFotoItem>& list = items();
  const std::optional<InstagramFotoItem> current = _currentItem();
  const std::shared_ptr<_FotoEditState> edit = current ? editOf(current->id) : nullptr;
  const int shared = int(std::count_if(list.begin(), list.end(), [](const auto& i) { return i.share; }));
  const int finals =
      int(std::count_if(list.begin(), list.end(), [](const auto& i) { return i.bookingFinal; }));
  const AliveToken alive = alive_.token();
  const auto later = [this, alive](auto member) {
    return [this, alive, member] {
      if (alive.isAlive()) (this->*member)();
    };
  };
  const auto run = [this, alive](auto make) {
    return [this, alive, make] {
      if (alive.isAlive()) make(*this);
    };
  };
  topBar_->mostra({.showBack = true,
                   .title = testoFoto("workspace.zone_foto_instagram"),
                   .shareCount = shared,
                   .finalCount = finals,
                   .busy = busy_,
                   .onClose = onClose_,
                   .onOpenCamera = later(&FotoInstagramWorkspace::_openCamera),
                   .onImport = run([](FotoInstagramWorkspace& w) { w._import(); })});
  empty_->setVisible(!current);
  stage_->setVisible(bool(current));
  if (!current) {
    empty_->mostra(busy_, later(&FotoInstagramWorkspace::_openCamera),
                   run([](FotoInstagramWorkspace& w) { w._import(); }));
  } else {
    stage_->mostra(edit ? std::optional<QImage>(edit->currentPreview) : std::nullopt, current->bytes);
  }
  editor_->setVisible(adjustOpen_ && edit);
  if (adjustOpen_ && edit) {
    std::vector<FotoPresetView> presets;
    for (const _FilterPreset& p : fotoPresets()) {
      const QString key = QString::fromLatin1(p.key);
      const auto thumb = edit->presetThumbs.find(key);
      presets.push_back(
          {.key = key,
           .thumbnail = thumb == edit->presetThumbs.end() ? std::nullopt : std::optional(thumb->second),
           .selected = edit->presetKey == key,
           .onTap = run([p](FotoInstagramWorkspace& w) { w._applyPreset(p); })});
    }
    editor_->mostra({.params = edit->params,
                     .bokeh = edit->bokeh,
                     .presets = std::move(presets),
                     .onParams =
                         [this, alive](PhotoEditParams v) {
                           if (alive.isAlive()) _setParams(v);
                         },
                     .onParamsEnd = later(&FotoInstagramWorkspace::_recomputeSelected),
                     .onBokeh =
                         [this, alive](double v) {
                           if (alive.isAlive()) _setBokeh(v);
                         },
                     .onBokehEnd = later(&FotoInstagramWorkspace::_recomputeSelected)});
  }
  filmstrip_->setVisible(bool(current));
  if (current) {
    const InstagramFotoItem item = *current;
    filmstrip_->mostra(
        {.items = list,
         .current = current,
         .selectedId = selectedId_,
         .adjustOpen = adjustOpen_,
         .busy = busy_,
         .thumbnail = [this](const QString& id) -> std::optional<QImage> {
           const std::shared_ptr<_FotoEditState> e = editOf(id);
           return e ? std::optional<QImage>(e->thumbBase) : std::nullopt;
         },
         .onSelect =
             [this, alive](const QString& id) {
               if (alive.isAlive()) _select(id);
             },
         .onToggleAdjust = later(&FotoInstagramWorkspace::_toggleAdjust),
         .onToggleShare = run([id = item.id](FotoInstagramWorkspace& w) { w.gallery_->toggleShare(id); }),
         .onToggleFinal =
             run([id = item.id](FotoInstagramWorkspace& w) { w.gallery_->toggleBookingFinal(id); }),
         .onShare = run([](FotoInstagramWorkspace& w) { w._shareSelected(); }),
         .onUploadFinals = run([](FotoInstagramWorkspace& w) { w._uploadBookingFinals(); }),
         .onAddToProject = run([item](FotoInstagramWorkspace& w) { w._addToProject(item); }),
         .onDelete = run([item](FotoInstagramWorkspace& w) { w._deleteCurrent(item); })});
  }
  // Once the frame is drawn, the selection follows the list this build saw.
  QTimer::singleShot(0, this, [this, alive] {
    if (alive.isAlive()) _syncSelection();
  });
}

void FotoInstagramWorkspace::_syncSelection() {
  if (!shown()) return;
  const std::vector<InstagramFotoItem>& list = items();
  if (list.empty()) {
    selectedId_.reset();
    return;
  }
  if (!_currentItem()) {
    selectedId_ = list.front().id;
    _refresh();
  }
  const std::optional<InstagramFotoItem> current = _currentItem();
  if (current && !editOf(current->id) && !preparing_.contains(current->id) &&
      !undecodable_.contains(current->id)) {
    const AliveToken alive = alive_.token();
    [](FotoInstagramWorkspace* self, AliveToken alive, InstagramFotoItem item) -> QCoro::Task<void> {
      co_await self->_ensureEdit(item);
      if (alive.isAlive() && self->shown()) self->_refresh();
    }(this, alive, *current);
  }
}

QCoro::Task<std::shared_ptr<_FotoEditState>> FotoInstagramWorkspace::_ensureEdit(InstagramFotoItem item) {
  if (std::shared_ptr<_FotoEditState> existing = editOf(item.id)) co_return existing;
  const AliveToken alive = alive_.token();
  // One preparation of a photo at a time: a second request waits for the first.
  while (preparing_.contains(item.id)) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(20));
    if (!alive.isAlive()) co_return std::shared_ptr<_FotoEditState>();
    if (std::shared_ptr<_FotoEditState> ready = editOf(item.id)) co_return ready;
  }
  if (undecodable_.contains(item.id)) co_return std::shared_ptr<_FotoEditState>();
  preparing_.insert(item.id);
  // Decoded and fitted on a worker: a big photo would hold the screen still.
  auto prepare = [bytes = item.bytes]() -> std::shared_ptr<_FotoEditState> {
    std::optional<QImage> decoded = decodeToImage(bytes);
    if (!decoded) return nullptr;
    auto edit = std::make_shared<_FotoEditState>();
    edit->full = std::move(*decoded);
    edit->previewBase = fitImage(edit->full, 1280);
    edit->thumbBase = fitImage(edit->full, 160);
    edit->currentPreview = edit->previewBase;
    return edit;
  };
  std::shared_ptr<_FotoEditState> edit = co_await runOnWorker(std::move(prepare));
  if (!alive.isAlive()) co_return std::shared_ptr<_FotoEditState>();
  preparing_.erase(item.id);
  if (!edit) {
    // Not tried again on every frame: a photo that cannot be decoded stays so.
    undecodable_.insert(item.id);
    co_return std::shared_ptr<_FotoEditState>();
  }
  edits_[item.id] = edit;
  co_return edit;
}

void FotoInstagramWorkspace::_select(const QString& id) {
  selectedId_ = id;
  _refresh();
}

void FotoInstagramWorkspace::_deleteCurrent(const InstagramFotoItem& item) {
  if (const auto it = edits_.find(item.id); it != edits_.end()) {
    it->second->disposeAll();
    edits_.erase(it);
  }
  selectedId_.reset();
  gallery_->remove(item.id);
  _refresh();
}

void FotoInstagramWorkspace::_toggleAdjust() {
  adjustOpen_ = !adjustOpen_;
  _refresh();
  if (adjustOpen_ && selectedId_)
    if (std::shared_ptr<_FotoEditState> edit = editOf(*selectedId_)) _ensurePresetThumbs(edit);
}

void FotoInstagramWorkspace::_setParams(PhotoEditParams params) {
  if (!selectedId_) return;
  std::shared_ptr<_FotoEditState> edit = editOf(*selectedId_);
  if (!edit) return;
  edit->params = params;
  edit->presetKey.reset();
  _refresh();
}

void FotoInstagramWorkspace::_setBokeh(double strength) {
  if (!selectedId_) return;
  std::shared_ptr<_FotoEditState> edit = editOf(*selectedId_);
  if (!edit) return;
  edit->bokeh = strength;
  _refresh();
}

void FotoInstagramWorkspace::_applyPreset(const _FilterPreset& preset) {
  if (!selectedId_) return;
  std::shared_ptr<_FotoEditState> edit = editOf(*selectedId_);
  if (!edit) return;
  edit->params = preset.params;
  edit->presetKey = QString::fromLatin1(preset.key);
  _refresh();
  _recomputePreview(*selectedId_);
}

void FotoInstagramWorkspace::_recomputeSelected() {
  if (selectedId_) _recomputePreview(*selectedId_);
}

void FotoInstagramWorkspace::_busyOn() {
  busy_ = true;
  _refresh();
}

void FotoInstagramWorkspace::_busyOff() {
  busy_ = false;
  if (shown()) _refresh();
}

void FotoInstagramWorkspace::_snack(const QString& text) {
  mostraAvviso(this, text);
}

}  // namespace orv::ui
