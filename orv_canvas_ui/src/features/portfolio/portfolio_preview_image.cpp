#include "orv_canvas_ui/src/features/portfolio/portfolio_preview_image.h"

#include <QBuffer>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <exception>

#include "orv_canvas_ui/src/features/portfolio/pinch_zoom_area.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_preview_loader.h"
#include "orv_canvas_ui/src/features/portfolio/portfolio_thumb_backfill.h"
#include "orv_canvas_ui/src/features/portfolio/stores/reference_library_store.h"
#include "platform/src/json/json.h"

namespace orv::ui {

PortfolioPreviewImage::PortfolioPreviewImage(QWidget* parent) : QWidget(parent) {}

void PortfolioPreviewImage::setBytes(const QByteArray& png) {
  if (png == bytes_) return;
  bytes_ = png;
  decode();
  update();
}

void PortfolioPreviewImage::setBackground(QColor colour) {
  background_ = colour;
  update();
}

void PortfolioPreviewImage::setFit(Fit fit) {
  fit_ = fit;
  update();
}

std::optional<int> PortfolioPreviewImage::decodeWidth(QSizeF slot, double devicePixelRatio) {
  if (!std::isfinite(slot.width()) || !std::isfinite(slot.height())) return std::nullopt;
  const double ratio = devicePixelRatio > 0 && std::isfinite(devicePixelRatio) ? devicePixelRatio : 1;
  const long width = std::lround(std::max(slot.width(), slot.height()) * ratio);
  if (width < 1) return std::nullopt;
  return static_cast<int>(std::min<long>(width, 1 << 15));
}

QImage PortfolioPreviewImage::decodeAt(const QByteArray& png, std::optional<int> width) {
  QBuffer buffer;
  buffer.setData(png);
  QImageReader reader(&buffer);
  const QSize own = reader.size();
  if (width && own.width() > 0 && own.height() > 0) {
    reader.setScaledSize(QSize(
        *width, std::max(1, static_cast<int>(std::lround(own.height() * double(*width) / own.width())))));
  }
  return reader.read();
}

void PortfolioPreviewImage::decode() {
  if (bytes_.isEmpty()) {
    picture_ = {};
    broken_ = false;
    return;
  }
  const QImage decoded = decodeAt(bytes_, decodeWidth(QSizeF(size()), devicePixelRatioF()));
  broken_ = decoded.isNull();
  // A picture that does not decode leaves the old one on screen under the broken mark.
  if (!broken_) picture_ = decoded;
}

void PortfolioPreviewImage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  decode();
}

void PortfolioPreviewImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), background_);
  painter.setClipRect(rect());
  if (!picture_.isNull()) {
    const QSizeF box = QSizeF(size());
    const QSizeF fitted =
        QSizeF(picture_.size())
            .scaled(box, fit_ == Fit::cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    const QRectF target(QPointF((box.width() - fitted.width()) / 2, (box.height() - fitted.height()) / 2),
                        fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture_);
  }
  if (broken_) {
    QFont font = painter.font();
    font.setPixelSize(28);
    painter.setFont(font);
    painter.setPen(QColor(0x8E, 0x8E, 0x93));
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("\u2298"));
  }
}

PortfolioThumb::PortfolioThumb(PortfolioPreviewLoader& loader, QWidget* parent)
    : QWidget(parent), loader_(loader), image_(new PortfolioPreviewImage(this)) {
  image_->hide();
  backfillWatch_ = ListenerSubscription(PortfolioThumbBackfill::revision(), [this] {
    if (isVisible() && !hasBytes_) load();
  });
}

PortfolioThumb::~PortfolioThumb() {
  ++*generation_;
}

void PortfolioThumb::setItem(const std::optional<QString>& id, bool isDraft, bool cover,
                             const QString& reloadKey) {
  image_->setFit(cover ? PortfolioPreviewImage::Fit::cover : PortfolioPreviewImage::Fit::contain);
  if (id == id_ && isDraft == isDraft_ && reloadKey == reloadKey_ && loads_ > 0) return;
  id_ = id;
  isDraft_ = isDraft;
  reloadKey_ = reloadKey;
  load();
}

void PortfolioThumb::load() {
  hasBytes_ = false;
  const int mine = ++*generation_;
  if (!id_) {
    showBytes(std::nullopt);
    return;
  }
  ++loads_;
  const std::optional<QByteArray> held = PortfolioPreviewLoader::inMemoria(*id_, isDraft_);
  if (held && !held->isEmpty()) {
    image_->setBytes(*held);
    stato_ = Stato::immagine;
    image_->show();
  } else {
    stato_ = Stato::caricamento;
  }
  update();
  const std::shared_ptr<int> generation = generation_;
  [](PortfolioThumb* self, std::shared_ptr<int> generation, int mine,
     QCoro::Task<std::optional<QByteArray>> task) -> QCoro::Task<> {
    std::optional<QByteArray> bytes;
    try {
      bytes = co_await std::move(task);
    } catch (const std::exception&) {
      bytes.reset();  // a failed load shows what a load that gave nothing shows
    }
    if (*generation != mine) co_return;
    self->showBytes(bytes);
  }(this, generation, mine, isDraft_ ? loader_.draftPreview(*id_) : loader_.portfolioPreview(*id_));
}

void PortfolioThumb::showBytes(const std::optional<QByteArray>& bytes) {
  hasBytes_ = bytes && !bytes->isEmpty();
  if (hasBytes_) {
    image_->setBytes(*bytes);
    image_->show();
    stato_ = Stato::immagine;
  } else {
    image_->hide();
    stato_ = Stato::segnaposto;
  }
  update();
}

void PortfolioThumb::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  image_->setGeometry(rect());
}

void PortfolioThumb::paintEvent(QPaintEvent*) {
  if (stato_ == Stato::immagine) return;
  QPainter painter(this);
  painter.fillRect(rect(), QColor(0xF2, 0xF2, 0xF7));
  QFont font = painter.font();
  font.setPixelSize(stato_ == Stato::caricamento ? 16 : 24);
  painter.setFont(font);
  painter.setPen(QColor(0x8E, 0x8E, 0x93));
  painter.drawText(rect(), Qt::AlignCenter,
                   stato_ == Stato::caricamento ? QStringLiteral("⋯") : QStringLiteral("▣"));
}

ReferenceStyleThumb::ReferenceStyleThumb(ReferenceLibraryStore& references, QWidget* parent)
    : QWidget(parent), references_(references), image_(new PortfolioPreviewImage(this)) {
  image_->setFit(PortfolioPreviewImage::Fit::cover);
  image_->hide();
}

void ReferenceStyleThumb::setReference(const QString& id) {
  // Hidden rather than visible: a thumbnail is often given its reference before it is shown.
  if (id == id_ && !image_->isHidden()) return;
  id_ = id;
  std::optional<QByteArray> bytes;
  try {
    bytes = references_.imageBytes(id);
  } catch (const std::exception&) {
    bytes.reset();  // an unreadable picture shows as none
  }
  image_->setVisible(bytes && !bytes->isEmpty());
  if (!image_->isHidden()) image_->setBytes(*bytes);
  updateGeometry();
}

QSize ReferenceStyleThumb::sizeHint() const {
  return !image_->isHidden() ? QWidget::sizeHint() : QSize(0, 0);
}

void ReferenceStyleThumb::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  image_->setGeometry(rect());
}

ReferenceAlbumImage::ReferenceAlbumImage(ReferenceLibraryStore& references, QWidget* parent)
    : QWidget(parent),
      references_(references),
      zoom_(new PinchZoomArea(*this, kMinScale, kMaxScale, [](bool) {})) {}

void ReferenceAlbumImage::setEntry(const Json& row) {
  const auto idValue = row.find("id");
  const std::optional<QString> id = idValue != row.end() && idValue->is_string()
                                        ? std::optional(QString::fromStdString(idValue->get<std::string>()))
                                        : std::nullopt;
  if (id == id_ && hasPicture()) return;
  id_ = id;
  zoom_->setMatrix({});
  std::optional<QByteArray> bytes;
  try {
    bytes = references_.imageBytesForEntry(row);
  } catch (const std::exception&) {
    bytes.reset();  // an unreadable picture shows as none
  }
  picture_ = bytes && !bytes->isEmpty() ? QImage::fromData(*bytes) : QImage();
  update();
}

void ReferenceAlbumImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (picture_.isNull()) {
    QFont font = painter.font();
    font.setPixelSize(64);
    painter.setFont(font);
    painter.setPen(QColor(0x8E, 0x8E, 0x93));
    painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("\u2298"));
    return;
  }
  painter.setTransform(zoom_->matrix());
  const QSizeF fitted = QSizeF(picture_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(
      QRectF(QRectF(rect()).center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), picture_);
}

GalleryPageImage::GalleryPageImage(PortfolioPreviewLoader& loader, std::function<void(bool)> onZoom,
                                   QWidget* parent)
    : QWidget(parent),
      loader_(loader),
      onZoom_(std::move(onZoom)),
      zoom_(new PinchZoomArea(
          *this, kMinScale, kMaxScale, [this](bool) { tellZoom(); },
          [this](QPointF at) {
            pressed_ = at;
            doubleTap();
          })) {}

const QTransform& GalleryPageImage::matrix() const {
  return zoom_->matrix();
}

void GalleryPageImage::tellZoom() {
  if (onZoom_) onZoom_(GalleryPageZoom::isZoomed(zoom_->matrix()));
}

void GalleryPageImage::doubleTap() {
  zoom_->setMatrix(GalleryPageZoom::afterDoubleTap(zoom_->matrix(), pressed_));
  tellZoom();
}

GalleryPageImage::~GalleryPageImage() {
  ++*generation_;
}

void GalleryPageImage::setProject(const std::optional<QString>& id) {
  if (id == id_ && (loading_ || hasPicture())) return;
  id_ = id;
  picture_ = {};
  zoom_->setMatrix({});
  const int mine = ++*generation_;
  loading_ = id.has_value();
  update();
  if (!id) return;
  [](GalleryPageImage* self, std::shared_ptr<int> generation, int mine,
     QCoro::Task<std::optional<QByteArray>> task) -> QCoro::Task<> {
    std::optional<QByteArray> bytes;
    try {
      bytes = co_await std::move(task);
    } catch (const std::exception&) {
      bytes.reset();  // shown as a page with no picture
    }
    if (*generation != mine) co_return;
    self->loading_ = false;
    if (bytes && !bytes->isEmpty()) self->picture_ = QImage::fromData(*bytes);
    self->update();
  }(this, generation_, mine, loader_.portfolioPreview(*id, 2048));
}

QRectF GalleryPageImage::cardRect() const {
  const QRectF room = QRectF(rect()).adjusted(16, 8, -16, -8);
  const QSizeF card = QSizeF(210, 297).scaled(room.size(), Qt::KeepAspectRatio);
  return {room.center() - QPointF(card.width() / 2, card.height() / 2), card};
}

void GalleryPageImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QFont font = painter.font();
  painter.setPen(QColor(0x8E, 0x8E, 0x93));
  if (loading_ || picture_.isNull()) {
    font.setPixelSize(loading_ ? 34 : 80);
    painter.setFont(font);
    painter.drawText(rect(), Qt::AlignCenter, loading_ ? QStringLiteral("\u22EF") : QStringLiteral("\u25A3"));
    return;
  }
  painter.setTransform(zoom_->matrix());
  const QRectF card = cardRect();
  QPainterPath rounded;
  rounded.addRoundedRect(card, 4, 4);
  painter.fillPath(rounded, Qt::white);
  painter.setClipPath(rounded);
  const QSizeF fitted = QSizeF(picture_.size()).scaled(card.size(), Qt::KeepAspectRatio);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(card.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted),
                    picture_);
}

void GalleryPageImage::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->position();
  QWidget::mousePressEvent(event);
}

void GalleryPageImage::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!pressed_) pressed_ = event->position();
  doubleTap();
}

bool GalleryPageZoom::isZoomed(const QTransform& matrix) {
  const double sx = std::hypot(matrix.m11(), matrix.m12());
  const double sy = std::hypot(matrix.m21(), matrix.m22());
  return std::max(sx, sy) > kZoomedAbove;
}

QTransform GalleryPageZoom::afterDoubleTap(const QTransform& current, const std::optional<QPointF>& pressed) {
  if (isZoomed(current)) return {};
  const QPointF at = pressed.value_or(QPointF());
  // Translated by −1.5 × the point, then scaled by 2.5: the point maps onto itself.
  return QTransform::fromScale(kDoubleTapScale, kDoubleTapScale) *
         QTransform::fromTranslate(-(kDoubleTapScale - 1) * at.x(), -(kDoubleTapScale - 1) * at.y());
}

}  // namespace orv::ui
