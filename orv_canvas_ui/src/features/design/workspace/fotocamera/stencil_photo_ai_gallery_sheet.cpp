#include "orv_canvas_ui/src/features/design/workspace/fotocamera/stencil_photo_ai_gallery_sheet.h"

#include <qcoro/qcorofuture.h>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

#include "orv_canvas_ui/src/api/canvas_api.h"
#include "orv_canvas_ui/src/api/canvas_api_errors.h"
#include "orv_canvas_ui/src/api/canvas_authenticated_download.h"
#include "orv_canvas_ui/src/features/design/stencil/stencil_bokeh.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/fotocamera/fotocamera_barre.h"
#include "orv_canvas_ui/src/features/design/workspace/fotocamera/fotocamera_sfocatura.h"
#include "orv_canvas_ui/src/host/canvas_host_providers.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/services/ai_mesh_job_controller.h"
#include "orv_canvas_ui/src/widgets/condividi_o_apri.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/haptics.h"
#include "platform/src/share_sheet.h"
#include "platform/src/url_launcher.h"

namespace orv::ui {

namespace {

const QColor kAccento(0xE1, 0x30, 0x6C);

QString tGalleria(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

QLabel* sezione(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; font-size: 12px;").arg(kAccento.name()));
  return label;
}

// The state veil over a picture: a spinner while processing, a pause or an error badge.
void statoSopra(QWidget* over, const StencilPhotoAiItem& item) {
  auto* badge = new QLabel(over);
  badge->setObjectName(QStringLiteral("fotocamera-stato"));
  badge->setAlignment(Qt::AlignCenter);
  const CanvasTranslate translate = [](const QString& key) { return S::current()->t(key); };
  if (item.processing()) {
    badge->setGeometry(over->rect());
    badge->setStyleSheet(
        QStringLiteral("background: rgba(0,0,0,120); color: %1; font-size: 14px;").arg(kAccento.name()));
    badge->setText(item.progress >= 1 ? QString::number(item.progress) + QStringLiteral("%")
                                      : QStringLiteral("\u25CC"));
    badge->setToolTip(QString::number(item.progress >= 1 ? item.progress / 100.0 : -1));
  } else if (item.status == AiJobStatus::sospeso) {
    badge->setGeometry(over->width() - 22, 2, 20, 20);
    badge->setText(QStringLiteral("\u23F8"));
    badge->setStyleSheet(QStringLiteral("color: #F59E0B; background: rgba(0,0,0,140); border-radius: 10px;"));
    badge->setToolTip(tGalleria("design.ai_job_sospeso"));
  } else if (isFailedAiJobStatus(item.status)) {
    badge->setGeometry(over->width() - 22, 2, 20, 20);
    badge->setText(QStringLiteral("!"));
    badge->setStyleSheet(
        QStringLiteral("color: #E57373; background: rgba(0,0,0,140); border-radius: 10px; "
                       "font-weight: bold;"));
    const QString reason = item.error.value_or(QString());
    badge->setToolTip(reason.isEmpty() ? tGalleria("design.ai_job_fallito")
                                       : S::current()->t(QStringLiteral("design.ai_job_fallito_motivo"),
                                                         {{QStringLiteral("reason"),
                                                           formatCanvasApiError(reason, translate)}}));
  } else {
    delete badge;
  }
}

}  // namespace

QString kindTitle(StencilPhotoAiKind kind) {
  switch (kind) {
    case StencilPhotoAiKind::guides:
      return tGalleria("design.stencil_photo_kind_guides");
    case StencilPhotoAiKind::tattooMockup:
      return tGalleria("design.stencil_photo_kind_tattoo");
    case StencilPhotoAiKind::finalPhoto:
      return tGalleria("design.stencil_photo_kind_final");
    case StencilPhotoAiKind::scanShot:
      return tGalleria("design.stencil_photo_kind_scan");
    case StencilPhotoAiKind::videoClip:
      break;
  }
  return tGalleria("design.stencil_photo_kind_video");
}

int _photoGridColumns(double width) {
  const double columns = std::floor((width + 2) / 98);
  return int(std::clamp(std::isfinite(columns) ? columns : 3.0, 3.0, 8.0));
}

QPixmap stencilPhotoThumbnail(const QByteArray& bytes, int side) {
  if (bytes.isEmpty()) return {};
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  QSize size = reader.size();
  if (reader.transformation() & QImageIOHandler::TransformationRotate90) size.transpose();
  if (size.isValid() && size.width() > 0 && size.height() > 0) {
    const double scale = std::min(1.0, double(side) / std::min(size.width(), size.height()));
    QSize scaled(std::max(1, int(std::lround(size.width() * scale))),
                 std::max(1, int(std::lround(size.height() * scale))));
    if (reader.transformation() & QImageIOHandler::TransformationRotate90) scaled.transpose();
    reader.setScaledSize(scaled);
  }
  const QImage image = reader.read();
  return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

std::vector<_GridCell> _gridCells(const std::vector<StencilPhotoAiItem>& items,
                                  const QHash<QString, QByteArray>& aiBytes) {
  std::vector<_GridCell> cells;
  for (const StencilPhotoAiItem& item : items) {
    if (galleryLayout(item.kind) != StencilPhotoGalleryLayout::grid) continue;
    if (item.kind == StencilPhotoAiKind::scanShot && !item.shots.empty()) {
      for (int i = 0; i < int(item.shots.size()); ++i) cells.push_back({item, item.shots[std::size_t(i)], i});
      continue;
    }
    if (item.kind == StencilPhotoAiKind::scanShot) {
      cells.push_back({item, item.originalBytes, 0});
      continue;
    }
    const auto ai = aiBytes.find(item.id);
    cells.push_back({item, ai != aiBytes.end() ? *ai : item.originalBytes, std::nullopt});
  }
  return cells;
}

QStringList _azioniPer(const StencilPhotoAiItem& item) {
  QStringList out;
  const bool succeeded = item.status == AiJobStatus::succeeded;
  if (succeeded && item.aiImageUrl && !item.aiImageUrl->isEmpty()) {
    out << QStringLiteral("salva");
  } else if (succeeded && item.kind == StencilPhotoAiKind::guides && !item.originalBytes.isEmpty()) {
    out << QStringLiteral("salva");
  }
  if (item.kind == StencilPhotoAiKind::finalPhoto) out << QStringLiteral("sfocatura");
  if (item.kind == StencilPhotoAiKind::scanShot) out << QStringLiteral("rifai-3d");
  out << QStringLiteral("condividi") << QStringLiteral("elimina");
  return out;
}

StencilPhotoAiGallerySheet::StencilPhotoAiGallerySheet(ProviderContainer& container, TimerService& timers,
                                                       Haptics& haptics, QWidget* parent,
                                                       QWidget* noticeContext)
    : QWidget(parent),
      container_(container),
      timers_(timers),
      haptics_(haptics),
      noticeContext_(noticeContext) {
  setObjectName(QStringLiteral("fotocamera-galleria-foglio"));
  // The popup sizes itself to its body: room for the opened photo and its actions.
  setMinimumHeight(440);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  scroll_ = new QScrollArea(this);
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  column->addWidget(scroll_);
  watch_ = container_.watch(stencilPhotoAiGalleryProvider,
                            [this](const std::vector<StencilPhotoAiItem>&) { _rebuild(); });
  _rebuild();
}

StencilPhotoAiGallerySheet::~StencilPhotoAiGallerySheet() {
  if (session_) session_->dispose();
}

void StencilPhotoAiGallerySheet::_avviso(const QString& text, AvvisoOpzioni options) {
  mostraAvviso(_avvisoContesto(), text, std::move(options));
}

const QWidget* StencilPhotoAiGallerySheet::_avvisoContesto() const {
  return noticeContext_ ? noticeContext_.data() : this;
}

std::shared_ptr<StencilPhotoAiGalleryNotifier> StencilPhotoAiGallerySheet::gallery() const {
  return container_.notifier(stencilPhotoAiGalleryProvider);
}

void StencilPhotoAiGallerySheet::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (std::abs(width() - builtWidth_) > 40 && !blur_) _rebuild();
}

QByteArray StencilPhotoAiGallerySheet::_displayBytes(const StencilPhotoAiItem& item) const {
  const auto ai = aiBytes_.find(item.id);
  return ai != aiBytes_.end() ? *ai : item.originalBytes;
}

void StencilPhotoAiGallerySheet::_ensureAiBytes(const StencilPhotoAiItem& item) {
  if (!item.aiImageUrl || item.aiImageUrl->isEmpty() || aiBytes_.contains(item.id) ||
      inFlight_.contains(item.id))
    return;
  inFlight_.insert(item.id);
  const AliveToken alive = alive_.token();
  const QString id = item.id;
  const QString url = *item.aiImageUrl;
  // After the frame that noticed it, and only while the sheet is shown.
  pendingDownloads_.push_back(timers_.oneShot(0, [this, alive, id, url] {
    if (alive.isAlive()) startUnawaited(u"ZR Design: ", _download(id, url));
  }));
}

QCoro::Task<> StencilPhotoAiGallerySheet::_download(QString id, QString url) {
  const AliveToken alive = alive_.token();
  const std::shared_ptr<CanvasApi> api = container_.read(canvasApiProvider);
  try {
    const QByteArray bytes = co_await downloadCanvasAuthenticatedBytes(api->mainSession(), url);
    if (!alive.isAlive()) co_return;
    inFlight_.remove(id);
    aiBytes_.insert(id, bytes);
    _rebuild();
  } catch (const std::exception& error) {
    Logger::instance().print(QStringLiteral("stencil_photo_ai_result_download_failed: ") +
                             QString::fromUtf8(error.what()));
    if (alive.isAlive()) inFlight_.remove(id);
  }
}

void StencilPhotoAiGallerySheet::_rebuild() {
  const AliveToken alive = alive_.token();
  const std::vector<StencilPhotoAiItem> items = gallery()->state();
  for (const StencilPhotoAiItem& item : items) _ensureAiBytes(item);
  if (blur_) return;
  builtWidth_ = width();
  QWidget* next = nullptr;
  if (opened_) {
    const auto held = std::find_if(items.begin(), items.end(), [&](const StencilPhotoAiItem& item) {
      return item.id == opened_->item.id;
    });
    if (held == items.end()) {
      opened_.reset();
    } else {
      opened_->item = *held;
    }
  }
  next = opened_ ? _fotoAperta(*opened_) : _griglia();
  if (content_) content_->deleteLater();
  content_ = next;
  scroll_->setWidget(content_);
}

QWidget* StencilPhotoAiGallerySheet::_thumb(const StencilPhotoAiItem& item, const QByteArray& bytes,
                                            std::optional<int> index, int side, const QString& key,
                                            std::function<void()> onTap) {
  auto* cell = new QToolButton();
  cell->setObjectName(key);
  cell->setFixedSize(side, side);
  cell->setStyleSheet(
      QStringLiteral("QToolButton { background: #1F2937; color: #9CA3AF; border: none; font-size: "
                     "22px; }"));
  const QString cacheKey = QStringLiteral("%1/%2/%3/%4")
                               .arg(item.id)
                               .arg(index.value_or(-1))
                               .arg(quintptr(bytes.constData()))
                               .arg(bytes.size());
  auto cached = thumbs_.find(cacheKey);
  if (cached == thumbs_.end()) cached = thumbs_.insert(cacheKey, stencilPhotoThumbnail(bytes, side));
  if (cached->isNull()) {
    cell->setText(QStringLiteral("\U0001F5BC"));
  } else {
    const QPixmap& pixmap = *cached;
    const QSize fill = pixmap.size().scaled(side, side, Qt::KeepAspectRatioByExpanding);
    QPixmap cropped(side, side);
    cropped.fill(Qt::black);
    QPainter painter(&cropped);
    painter.drawPixmap(
        QRect((side - fill.width()) / 2, (side - fill.height()) / 2, fill.width(), fill.height()), pixmap);
    if (index) {
      painter.setPen(Qt::white);
      painter.drawText(QRect(4, side - 18, 30, 16), Qt::AlignLeft, QStringLiteral("3D"));
    }
    painter.end();
    cell->setIcon(QIcon(cropped));
    cell->setIconSize(QSize(side, side));
  }
  statoSopra(cell, item);
  QObject::connect(cell, &QToolButton::clicked, cell, std::move(onTap));
  return cell;
}

QWidget* StencilPhotoAiGallerySheet::_griglia() {
  auto* page = new QWidget();
  page->setObjectName(QStringLiteral("fotocamera-galleria-griglia"));
  auto* column = new QVBoxLayout(page);
  auto* hint = new QLabel(tGalleria("design.stencil_photo_gallery_hint"), page);
  hint->setWordWrap(true);
  hint->setStyleSheet(QStringLiteral("color: #6B7280; font-size: 11px;"));
  column->addWidget(hint);
  const std::vector<StencilPhotoAiItem> items = gallery()->state();
  if (items.empty()) {
    auto* empty = new QLabel(tGalleria("design.stencil_photo_gallery_empty"), page);
    empty->setObjectName(QStringLiteral("fotocamera-galleria-vuota"));
    empty->setWordWrap(true);
    column->addWidget(empty);
  }
  std::vector<StencilPhotoAiItem> guides;
  for (const StencilPhotoAiItem& item : items)
    if (galleryLayout(item.kind) == StencilPhotoGalleryLayout::filmstrip) guides.push_back(item);
  if (!guides.empty()) {
    column->addWidget(sezione(tGalleria("design.stencil_photo_kind_guides"), page));
    auto* strip = new QScrollArea(page);
    strip->setFixedHeight(112);
    strip->setFrameShape(QFrame::NoFrame);
    auto* row = new QWidget();
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    for (std::size_t i = 0; i < guides.size(); ++i) {
      const StencilPhotoAiItem item = guides[i];
      const QByteArray bytes = _displayBytes(item);
      rowLayout->addWidget(_thumb(item, bytes, std::nullopt, 96,
                                  QStringLiteral("fotocamera-galleria-guida-") + QString::number(i),
                                  [this, item, bytes] {
                                    _open({item, bytes, std::nullopt});
                                  }));
    }
    rowLayout->addStretch(1);
    strip->setWidget(row);
    column->addWidget(strip);
  }
  const std::vector<_GridCell> cells = _gridCells(items, aiBytes_);
  if (!cells.empty()) {
    column->addWidget(sezione(tGalleria("design.stencil_photo_section_photos"), page));
    auto* grid = new QWidget(page);
    auto* layout = new QGridLayout(grid);
    layout->setSpacing(2);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The room beside the vertical scroll bar, which a long gallery shows.
    const int width = std::max(200, scroll_->width() - scroll_->verticalScrollBar()->sizeHint().width() - 24);
    const int columns = _photoGridColumns(width);
    const int side = (width - (columns - 1) * 2) / columns;
    for (int n = 0; n < int(cells.size()); ++n) {
      const _GridCell cell = cells[std::size_t(n)];
      layout->addWidget(_thumb(cell.item, cell.bytes, cell.index, side,
                               QStringLiteral("fotocamera-galleria-cella-") + QString::number(n),
                               [this, cell] { _open(cell); }),
                        n / columns, n % columns);
    }
    column->addWidget(grid);
  }
  bool clips = false;
  for (const StencilPhotoAiItem& item : items) {
    if (galleryLayout(item.kind) != StencilPhotoGalleryLayout::row) continue;
    if (!clips) column->addWidget(sezione(tGalleria("design.stencil_photo_kind_video"), page));
    clips = true;
    auto* card = new QWidget(page);
    card->setObjectName(QStringLiteral("fotocamera-clip-") + item.id);
    auto* row = new QHBoxLayout(card);
    auto* thumb = new QLabel(card);
    thumb->setFixedSize(56, 56);
    thumb->setAlignment(Qt::AlignCenter);
    const QPixmap pixmap = item.thumbBytes ? stencilPhotoThumbnail(*item.thumbBytes, 56) : QPixmap();
    if (pixmap.isNull()) {
      thumb->setText(QStringLiteral("\U0001F3A5"));
      thumb->setStyleSheet(QStringLiteral("background: #1F2937; color: white;"));
    } else {
      thumb->setPixmap(pixmap.scaled(56, 56, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    }
    const bool hasPath = item.videoPath && !item.videoPath->isEmpty();
    auto* name = new QLabel(
        hasPath ? item.videoPath->section(QLatin1Char('/'), -1) : QStringLiteral("video.mp4"), card);
    name->setObjectName(QStringLiteral("fotocamera-clip-nome"));
    name->setWordWrap(true);
    auto* play = new QToolButton(card);
    play->setObjectName(QStringLiteral("fotocamera-clip-apri"));
    play->setText(QStringLiteral("\u25B6"));
    play->setToolTip(tGalleria("design.gallery_open"));
    play->setEnabled(hasPath);
    connect(play, &QToolButton::clicked, play, [this, item] { _openVideo(item); });
    auto* share = new QToolButton(card);
    share->setObjectName(QStringLiteral("fotocamera-clip-condividi"));
    share->setText(QStringLiteral("\u21EA"));
    share->setToolTip(tGalleria("design.share"));
    share->setEnabled(hasPath);
    connect(share, &QToolButton::clicked, share, [this, item] {
      condividiOApri({SharedFile{*item.videoPath, QStringLiteral("video/mp4")}}, kindTitle(item.kind), {},
                     _avvisoContesto());
    });
    auto* remove = new QToolButton(card);
    remove->setObjectName(QStringLiteral("fotocamera-clip-elimina"));
    remove->setText(QStringLiteral("\U0001F5D1"));
    remove->setToolTip(tGalleria("common.delete"));
    connect(remove, &QToolButton::clicked, remove, [this, id = item.id] { gallery()->removeItem(id); });
    row->addWidget(thumb);
    row->addWidget(name, 1);
    row->addWidget(play);
    row->addWidget(share);
    row->addWidget(remove);
    column->addWidget(card);
  }
  column->addStretch(1);
  return page;
}

QWidget* StencilPhotoAiGallerySheet::_fotoAperta(const _GridCell& cell) {
  auto* page = new QWidget();
  page->setObjectName(QStringLiteral("fotocamera-galleria-foto"));
  auto* column = new QVBoxLayout(page);
  auto* header = new QHBoxLayout();
  auto* back =
      new QPushButton(QStringLiteral("\u2190 ") + tGalleria("design.fotocamera_tutte_le_foto"), page);
  back->setObjectName(QStringLiteral("fotocamera-galleria-indietro"));
  back->setFlat(true);
  connect(back, &QPushButton::clicked, this, [this] { _back(); });
  header->addWidget(back);
  header->addStretch(1);
  header->addWidget(new QLabel(kindTitle(cell.item.kind), page));
  column->addLayout(header);
  auto* picture = new QLabel(page);
  picture->setObjectName(QStringLiteral("fotocamera-galleria-immagine"));
  picture->setFixedHeight(260);
  picture->setAlignment(Qt::AlignCenter);
  picture->setStyleSheet(QStringLiteral("background: black; color: #9CA3AF; font-size: 28px;"));
  QImage image;
  if (!cell.bytes.isEmpty() && image.loadFromData(cell.bytes) && !image.isNull()) {
    picture->setPixmap(QPixmap::fromImage(image.scaled(QSize(std::max(200, width() - 24), 260),
                                                       Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  } else {
    picture->setText(QStringLiteral("\U0001F5BC"));
  }
  column->addWidget(picture);
  auto* pills = new QHBoxLayout();
  const StencilPhotoAiItem item = cell.item;
  const QByteArray bytes = cell.bytes;
  for (const QString& id : _azioniPer(item)) {
    const bool primary = id == QStringLiteral("salva");
    const char* label = id == QStringLiteral("salva")       ? "design.stencil_photo_save_canvas"
                        : id == QStringLiteral("sfocatura") ? "design.stencil_photo_bokeh_refine"
                        : id == QStringLiteral("rifai-3d")  ? "design.scan_regenerate"
                        : id == QStringLiteral("condividi") ? "design.share"
                                                            : "common.delete";
    auto* pill = new QPushButton(tGalleria(label), page);
    pill->setObjectName(QStringLiteral("fotocamera-azione-") + id);
    pill->setStyleSheet(
        primary ? QStringLiteral("QPushButton { background: #2563EB; color: white; border: 1px solid "
                                 "#2563EB; border-radius: 14px; padding: 6px 12px; }")
                : QStringLiteral("QPushButton { background: #D6E4F0; color: #1F2937; border: 1px "
                                 "solid white; border-radius: 14px; padding: 6px 12px; }"));
    std::function<void()> action;
    if (id == QStringLiteral("salva")) {
      action = [this, item] { startUnawaited(u"ZR Design: ", _saveToCanvas(item)); };
    } else if (id == QStringLiteral("sfocatura")) {
      action = [this, item] { startUnawaited(u"ZR Design: ", _apriSfocatura(item)); };
    } else if (id == QStringLiteral("rifai-3d")) {
      action = [this, item] { _regenerateScan(item); };
    } else if (id == QStringLiteral("condividi")) {
      action = [this, item, bytes] { _share(item, bytes); };
    } else {
      action = [this, id = item.id] {
        opened_.reset();
        gallery()->removeItem(id);
      };
    }
    connect(pill, &QPushButton::clicked, this, action);
    pills->addWidget(pill);
  }
  pills->addStretch(1);
  column->addLayout(pills);
  column->addStretch(1);
  return page;
}

void StencilPhotoAiGallerySheet::_open(const _GridCell& cell) {
  opened_ = cell;
  _rebuild();
}

void StencilPhotoAiGallerySheet::_back() {
  opened_.reset();
  _rebuild();
}

QCoro::Task<> StencilPhotoAiGallerySheet::_saveToCanvas(StencilPhotoAiItem item) {
  const AliveToken alive = alive_.token();
  const std::shared_ptr<DesignScreenBridge> bridge = container_.read(designScreenBridgeProvider);
  const QString name = kindTitle(item.kind);
  const bool fromUrl = item.aiImageUrl && !item.aiImageUrl->isEmpty();
  // Without an editor nothing can take the photo: say so instead of reporting it saved.
  if (!bridge || (fromUrl ? !bridge->addAiJobResultAsLayer : !bridge->addDraftLayerFromPngBytes)) {
    _avviso(tGalleria("design.fotocamera_nessun_progetto"), AvvisoOpzioni::diErrore());
    co_return;
  }
  try {
    QFuture<void> done = fromUrl ? bridge->addAiJobResultAsLayer(*item.aiImageUrl, name)
                                 : bridge->addDraftLayerFromPngBytes(item.originalBytes, name, std::nullopt);
    co_await done;
    done.waitForFinished();
  } catch (const std::exception& error) {
    if (!alive.isAlive()) co_return;
    _avviso(S::current()->t(QStringLiteral("design.fotocamera_salvataggio_fallito"),
                            {{QStringLiteral("reason"), QString::fromUtf8(error.what())}}),
            AvvisoOpzioni::diErrore());
    co_return;
  }
  if (alive.isAlive()) _avviso(tGalleria("design.fotocamera_salvata_nel_foglio"));
}

void StencilPhotoAiGallerySheet::_share(const StencilPhotoAiItem& item, const QByteArray& bytes) {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
  QDir().mkpath(folder);
  const QString path = folder + QStringLiteral("/zr_design_") +
                       QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral(".jpg");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    _avviso(tGalleria("design.instagram_share_error"), AvvisoOpzioni::diErrore());
    return;
  }
  file.close();
  // The desktop has no share sheet: the photo opens in its default program and its path shows.
  condividiOApri({SharedFile{path, QStringLiteral("image/jpeg")}}, kindTitle(item.kind), {},
                 _avvisoContesto());
}

void StencilPhotoAiGallerySheet::_regenerateScan(const StencilPhotoAiItem& item) {
  QList<QByteArray> photos;
  for (const QByteArray& shot : item.shots) photos.append(shot);
  if (photos.isEmpty()) photos.append(item.originalBytes);
  startUnawaited(u"ZR Design: ", container_.notifier(aiMeshJobProvider)->runScan(std::move(photos)));
  _avviso(tGalleria("design.ai_mesh_background"));
}

void StencilPhotoAiGallerySheet::_openVideo(const StencilPhotoAiItem& item) {
  if (!item.videoPath || item.videoPath->isEmpty()) return;
  if (UrlLauncher::open(QUrl::fromLocalFile(*item.videoPath))) return;
  Logger::instance().print(QStringLiteral("camera_video_open_failed type=open msg=") + *item.videoPath);
  _avviso(tGalleria("design.gallery_open_failed"), AvvisoOpzioni::diErrore());
}

QCoro::Task<> StencilPhotoAiGallerySheet::_apriSfocatura(StencilPhotoAiItem item) {
  const AliveToken alive = alive_.token();
  std::shared_ptr<StencilBokehSession> session = co_await StencilBokehSession::prepare(item.originalBytes);
  if (!alive.isAlive()) {
    if (session) session->dispose();
    co_return;
  }
  if (!session) {
    _avviso(tGalleria("design.stencil_photo_bokeh_unavailable"));
    co_return;
  }
  if (session_) session_->dispose();
  session_ = session;
  const double start = item.bokeh > 0 ? item.bokeh : 0.5;
  auto render = [session](double strength, int quality, bool preview) {
    return session->render(strength, quality, preview);
  };
  const QString id = item.id;
  blur_ = new FotocameraSfocatura(
      render, item.originalBytes, start, [this] { _chiudiSfocatura(); },
      [this, item](QByteArray bytes) {
        gallery()->applyProcessedBytes(item.id, bytes);
        StencilPhotoAiItem shown = item;
        shown.originalBytes = bytes;
        opened_ = _GridCell{shown, bytes, std::nullopt};
        _chiudiSfocatura();
      },
      haptics_, nullptr, noticeContext_ ? noticeContext_.data() : this);
  if (content_) content_->deleteLater();
  content_ = blur_;
  scroll_->setWidget(blur_);
}

void StencilPhotoAiGallerySheet::_chiudiSfocatura() {
  if (session_) session_->dispose();
  session_.reset();
  if (blur_) {
    // The view may be the one calling: it goes after its callback has returned.
    blur_->hide();
    scroll_->takeWidget();
    blur_->deleteLater();
    content_ = nullptr;
  }
  blur_ = nullptr;
  _rebuild();
}

}  // namespace orv::ui
