#include "orv_canvas_ui/src/features/design/workspace/foto/foto_instagram_filmstrip.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "orv_canvas_ui/src/features/design/workspace/foto/foto_instagram_chrome.h"

namespace orv::ui {
namespace {

// One photo of the strip: the thumbnail (else the photo itself) covering a rounded tile,
// a green check when marked for sharing, an amber star when marked final.
class FotoTile : public QWidget {
 public:
  FotoTile(const InstagramFotoItem& item, std::optional<QImage> thumbnail, bool selected,
           std::function<void()> onTap, QWidget* parent)
      : QWidget(parent), item_(item), selected_(selected), onTap_(std::move(onTap)) {
    setFixedSize(64, 64);
    setCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("foto-tile-") + item.id);
    if (thumbnail) image_ = std::move(*thumbnail);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF tile = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addRoundedRect(tile, 8, 8);
    p.save();
    p.setClipPath(path);
    if (!image_.isNull()) {
      const double s = std::max(tile.width() / image_.width(), tile.height() / image_.height());
      const QSizeF size(image_.width() * s, image_.height() * s);
      p.drawImage(QRectF(tile.center() - QPointF(size.width() / 2, size.height() / 2), size), image_);
    } else {
      p.fillRect(tile, QColor(40, 40, 40));
    }
    p.restore();
    p.setPen(QPen(selected_ ? kFotoAccento : QColor(110, 110, 110), 2));
    p.drawPath(path);
    QFont font = p.font();
    font.setPointSizeF(10);
    font.setBold(true);
    p.setFont(font);
    if (item_.share) {
      p.setPen(QColor(60, 200, 90));
      p.drawText(QRectF(3, 2, 18, 18), Qt::AlignCenter, QStringLiteral("\u2714"));
    }
    if (item_.bookingFinal) {
      p.setPen(QColor(255, 190, 40));
      p.drawText(QRectF(width() - 21, 2, 18, 18), Qt::AlignCenter, QStringLiteral("\u2605"));
    }
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (rect().contains(event->position().toPoint())) chiama(onTap_);
  }

 private:
  InstagramFotoItem item_;
  bool selected_;
  std::function<void()> onTap_;
  QImage image_;
};

// The photo read at most 128 px on its longer side.
QImage decodedSmall(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  if (size.isValid() && std::max(size.width(), size.height()) > 128)
    reader.setScaledSize(size.scaled(128, 128, Qt::KeepAspectRatio));
  return reader.read();
}

}  // namespace

FotoActionButton::FotoActionButton(const QString& glyph, const char* labelKey,
                                   std::function<void()> onPressed, bool active, QWidget* parent)
    : QToolButton(parent), key_(labelKey), active_(active), onPressed_(std::move(onPressed)) {
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  setText(glyph + QStringLiteral("  ") + testoFoto(labelKey));
  setObjectName(QString::fromLatin1(labelKey));
  setAutoRaise(true);
  setEnabled(bool(onPressed_));
  setStyleSheet(QStringLiteral("QToolButton { color: %1; font-size: 13px; padding: 4px 8px; }"
                               "QToolButton:disabled { color: #555; }")
                    .arg(active ? kFotoAccento.name() : QStringLiteral("#aaa")));
  connect(this, &QToolButton::clicked, this, [this] { chiama(onPressed_); });
}

FotoFilmstrip::FotoFilmstrip(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_StyledBackground);
  setObjectName(QStringLiteral("fotoFilmstrip"));
  setStyleSheet(QStringLiteral("QWidget#fotoFilmstrip { background: #101010; }"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 4, 8, 8);
  auto* actionsScroll = new QScrollArea(this);
  actionsScroll->setFrameShape(QFrame::NoFrame);
  actionsScroll->setWidgetResizable(true);
  actionsScroll->setFixedHeight(40);
  actionsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* actionsHost = new QWidget(actionsScroll);
  actionRow_ = new QHBoxLayout(actionsHost);
  actionRow_->setContentsMargins(0, 0, 0, 0);
  actionsScroll->setWidget(actionsHost);
  sfondoTrasparente(actionsScroll);
  column->addWidget(actionsScroll);
  auto* stripScroll = new QScrollArea(this);
  stripScroll->setFrameShape(QFrame::NoFrame);
  stripScroll->setWidgetResizable(true);
  stripScroll->setFixedHeight(64 + 14);
  stripScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  stripHost_ = new QWidget(stripScroll);
  strip_ = new QHBoxLayout(stripHost_);
  strip_->setContentsMargins(0, 0, 0, 0);
  strip_->setSpacing(8);
  stripScroll->setWidget(stripHost_);
  sfondoTrasparente(stripScroll);
  column->addWidget(stripScroll);
}

void FotoFilmstrip::mostra(FotoFilmstripDati dati) {
  dati_ = std::move(dati);
  for (FotoActionButton* b : actions_) b->deleteLater();
  actions_.clear();
  if (delete_) delete_->deleteLater();
  while (QLayoutItem* item = actionRow_->takeAt(0)) delete item;
  const bool busy = dati_.busy;
  const auto when = [busy](std::function<void()> f) { return busy ? std::function<void()>() : std::move(f); };
  const bool share = dati_.current && dati_.current->share;
  const bool final = dati_.current && dati_.current->bookingFinal;
  auto* host = actionRow_->parentWidget();
  const auto add = [&](const char* glyph, const char* key, std::function<void()> f, bool active) {
    auto* b = new FotoActionButton(QString::fromUtf8(glyph), key, std::move(f), active, host);
    actionRow_->addWidget(b);
    actions_.push_back(b);
  };
  add("\u2699", "workspace.foto_adjust", dati_.onToggleAdjust, dati_.adjustOpen);
  add(share ? "\u2714" : "\u2713", "workspace.foto_select_share", dati_.onToggleShare, share);
  add(final ? "\u2605" : "\u2606", "workspace.foto_mark_final", dati_.onToggleFinal, final);
  add("\u21EA", "workspace.foto_share_selected", when(dati_.onShare), false);
  add("\u2611", "workspace.foto_upload_booking", when(dati_.onUploadFinals), false);
  add("\u2295", "workspace.foto_add_to_project", when(dati_.onAddToProject), false);
  delete_ = new QToolButton(host);
  delete_->setText(QStringLiteral("\U0001F5D1"));
  delete_->setToolTip(testoFoto("common.delete"));
  delete_->setAutoRaise(true);
  delete_->setStyleSheet(
      QStringLiteral("QToolButton { color: #aaa; font-size: 16px; } QToolButton:disabled { color: #555; }"));
  const std::function<void()> onDelete = when(dati_.onDelete);
  delete_->setEnabled(bool(onDelete));
  connect(delete_, &QToolButton::clicked, delete_, [onDelete] { chiama(onDelete); });
  actionRow_->addWidget(delete_);
  actionRow_->addStretch(1);

  for (QWidget* tile : tiles_) tile->deleteLater();
  tiles_.clear();
  while (QLayoutItem* item = strip_->takeAt(0)) delete item;
  // A photo not opened yet shows itself, decoded small once and kept while it is listed:
  // the strip is built again on every slider step.
  std::map<QString, QImage> kept;
  for (const InstagramFotoItem& item : dati_.items) {
    std::optional<QImage> thumb = dati_.thumbnail ? dati_.thumbnail(item.id) : std::nullopt;
    if (!thumb || thumb->isNull()) {
      auto found = decoded_.find(item.id);
      QImage small = found != decoded_.end() ? found->second : decodedSmall(item.bytes);
      kept[item.id] = small;
      thumb = small;
    }
    const QString id = item.id;
    auto* tile = new FotoTile(
        item, std::move(thumb), dati_.selectedId == item.id, [this, id] { chiama(dati_.onSelect, id); },
        stripHost_);
    strip_->addWidget(tile);
    tiles_.push_back(tile);
  }
  strip_->addStretch(1);
  decoded_ = std::move(kept);
}

}  // namespace orv::ui
