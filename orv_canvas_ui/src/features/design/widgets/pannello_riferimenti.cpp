#include "orv_canvas_ui/src/features/design/widgets/pannello_riferimenti.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QEvent>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <utility>

#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

constexpr int kMargin = 8;
constexpr int kGap = 6;
constexpr int kColumns = 3;
constexpr QRgb kCardColour = 0xFFFFFFFF;
constexpr QRgb kMutedText = 0xFF6B7280;
constexpr QRgb kPlaceholder = 0xFFE5E7EB;

QString textOf(const QString& key) {
  return S::current()->t(key);
}

double clampLowWins(double v, double lo, double hi) {
  return std::max(lo, std::min(v, hi));
}

// The picture scaled to cover the square and cut to it.
QImage coveringSquare(const QImage& picture, int side) {
  const QImage scaled = picture.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  return scaled.copy((scaled.width() - side) / 2, (scaled.height() - side) / 2, side, side);
}

QToolButton* panelButton(const QString& glyph, const QString& tooltip, const QString& name,
                         std::function<void()> action) {
  auto* button = new QToolButton;
  button->setObjectName(name);
  button->setText(glyph);
  button->setToolTip(tooltip);
  button->setAutoRaise(true);
  button->setFixedSize(26, 26);
  button->setCursor(Qt::PointingHandCursor);
  QObject::connect(button, &QToolButton::clicked, button, [action = std::move(action)] {
    if (action) action();
  });
  return button;
}

// The header: dragging anywhere on it that is not a button moves the panel.
class PanelHeader final : public QWidget {
 public:
  explicit PanelHeader(std::function<void(QPointF)> onMove) : onMove_(std::move(onMove)) {
    setObjectName(QStringLiteral("riferimenti_testata"));
    setCursor(Qt::OpenHandCursor);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) last_ = event->globalPosition();
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (!last_ || !(event->buttons() & Qt::LeftButton)) return;
    const QPointF delta = event->globalPosition() - *last_;
    last_ = event->globalPosition();
    if (onMove_) onMove_(delta);
  }
  void mouseReleaseEvent(QMouseEvent*) override { last_.reset(); }

 private:
  std::function<void(QPointF)> onMove_;
  std::optional<QPointF> last_;
};

// One square tile: the picture covering it with rounded corners, or a plain placeholder;
// a round zoom button at its top right. A tile with a picture drags out.
class ReferenceTile final : public QWidget {
 public:
  ReferenceTile(int index, std::optional<QImage> picture, int side, const PannelloRiferimentiProps& props)
      : index_(index), picture_(std::move(picture)), onDrop_(props.onDrop) {
    setObjectName(QStringLiteral("riferimento_tessera_%1").arg(index));
    setFixedSize(side, side);
    if (picture_) setCursor(Qt::OpenHandCursor);
    auto* zoom = panelButton(QStringLiteral("\u2922"), QString(), QStringLiteral("riferimento_ingrandisci"),
                             [onZoom = props.onZoom, index] {
                               if (onZoom) onZoom(index);
                             });
    zoom->setParent(this);
    zoom->setFixedSize(22, 22);
    zoom->setStyleSheet(QStringLiteral("QToolButton{background:rgba(255,255,255,210);border-radius:11px;}"));
    zoom->move(side - 24, 2);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath round;
    round.addRoundedRect(QRectF(rect()), 8, 8);
    p.setClipPath(round);
    if (picture_ && !picture_->isNull()) {
      if (cover_.isNull()) cover_ = coveringSquare(*picture_, width());
      p.drawImage(0, 0, cover_);
    } else {
      p.fillRect(rect(), QColor::fromRgba(kPlaceholder));
    }
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) pressed_ = event->position().toPoint();
  }
  void mouseReleaseEvent(QMouseEvent*) override { pressed_.reset(); }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (!pressed_ || !picture_ || picture_->isNull() || !(event->buttons() & Qt::LeftButton)) return;
    if ((event->position().toPoint() - *pressed_).manhattanLength() < QApplication::startDragDistance())
      return;
    const QPoint grabbed = *std::exchange(pressed_, std::nullopt);
    startDrag(grabbed);
  }

 private:
  void startDrag(QPoint grabbed) {
    const int side = PannelloRiferimenti::kDragSide;
    QPixmap shown(side, side);
    shown.fill(Qt::transparent);
    {
      QPainter p(&shown);
      p.setOpacity(0.85);
      p.drawImage(0, 0, coveringSquare(*picture_, side));
    }
    const QPoint hotSpot(std::clamp(int(std::lround(grabbed.x() * double(side) / width())), 0, side - 1),
                         std::clamp(int(std::lround(grabbed.y() * double(side) / height())), 0, side - 1));
    auto* fade = new QGraphicsOpacityEffect(this);
    fade->setOpacity(0.45);
    setGraphicsEffect(fade);
    QPointer<ReferenceTile> self(this);
    const std::function<void(int, QPointF)> onDrop = onDrop_;
    const int index = index_;
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setData(QStringLiteral("application/x-orv-riferimento"), QByteArray::number(index));
    drag->setMimeData(data);
    drag->setPixmap(shown);
    drag->setHotSpot(hotSpot);
    drag->exec(Qt::CopyAction);
    if (self) self->setGraphicsEffect(nullptr);
    // Wherever it ended, accepted or not: the centre of the drag picture.
    const QPointF end = QPointF(QCursor::pos() - hotSpot);
    if (onDrop) onDrop(index, end + QPointF(side / 2.0, side / 2.0));
  }

  int index_;
  std::optional<QImage> picture_;
  std::function<void(int, QPointF)> onDrop_;
  std::optional<QPoint> pressed_;
  QImage cover_;
};

// One picture shown whole, zoomed from 1x to 5x by wheel or pinch and panned by dragging.
class ZoomView final : public QWidget {
 public:
  explicit ZoomView(std::optional<QImage> picture) : picture_(std::move(picture)) {
    setObjectName(QStringLiteral("riferimento_ingrandito"));
  }
  double zoom() const { return zoom_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    QPainterPath round;
    round.addRoundedRect(box, 8, 8);
    p.setClipPath(round);
    if (!picture_ || picture_->isNull()) {
      p.fillRect(box, QColor::fromRgba(kPlaceholder));
      return;
    }
    const double s = std::min(box.width() / picture_->width(), box.height() / picture_->height()) * zoom_;
    const QSizeF shown(picture_->width() * s, picture_->height() * s);
    const QPointF topLeft = box.center() - QPointF(shown.width() / 2, shown.height() / 2) + pan_;
    p.drawImage(QRectF(topLeft, shown), *picture_);
  }
  void wheelEvent(QWheelEvent* event) override {
    setZoom(zoom_ * std::pow(1.0015, event->angleDelta().y()));
    event->accept();
  }
  bool event(QEvent* event) override {
    if (event->type() == QEvent::NativeGesture) {
      const auto* gesture = static_cast<QNativeGestureEvent*>(event);
      if (gesture->gestureType() == Qt::ZoomNativeGesture) {
        setZoom(zoom_ * (1 + gesture->value()));
        return true;
      }
    }
    return QWidget::event(event);
  }
  void mousePressEvent(QMouseEvent* event) override { last_ = event->position(); }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (!last_) return;
    pan_ += event->position() - *last_;
    last_ = event->position();
    update();
  }
  void mouseReleaseEvent(QMouseEvent*) override { last_.reset(); }

 private:
  void setZoom(double zoom) {
    zoom_ = std::clamp(zoom, 1.0, 5.0);
    if (zoom_ == 1.0) pan_ = {};
    update();
  }

  std::optional<QImage> picture_;
  double zoom_ = 1;
  QPointF pan_;
  std::optional<QPointF> last_;
};

// The strip of style chips: it scrolls sideways, also under a mouse wheel.
class ChipStrip final : public QScrollArea {
 protected:
  void wheelEvent(QWheelEvent* event) override {
    const QPoint delta = event->angleDelta();
    QScrollBar* bar = horizontalScrollBar();
    bar->setValue(bar->value() - (delta.x() != 0 ? delta.x() : delta.y()));
    event->accept();
  }
};

QLabel* centredText(const QString& text, const QString& name) {
  auto* label = new QLabel(text);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  label->setContentsMargins(16, 16, 16, 16);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor::fromRgba(kMutedText));
  label->setPalette(palette);
  return label;
}

}  // namespace

QRectF riferimentiPannelloRect(QSizeF window, double heightFactor, double minHeight, double maxHeight,
                               std::optional<QPointF> stored, std::optional<QRectF> button,
                               double fallbackTop) {
  const double w = window.width();
  const double h = window.height();
  const double height = std::clamp(heightFactor * h, minHeight, maxHeight);
  QPointF at;
  if (stored) {
    at = *stored;
  } else if (button) {
    double left = button->left() - (PannelloRiferimenti::kWidth + 8);
    if (left < 8) left = button->right() + 8;
    at = QPointF(clampLowWins(left, 8, w - (PannelloRiferimenti::kWidth + 8)),
                 clampLowWins(button->top(), 8, h - height - 8));
  } else {
    at = QPointF(w - 280, fallbackTop);
  }
  at = QPointF(clampLowWins(at.x(), 4, w - (PannelloRiferimenti::kWidth + 4)),
               clampLowWins(at.y(), 4, h - height - 4));
  return QRectF(at, QSizeF(PannelloRiferimenti::kWidth, height));
}

PannelloRiferimenti::PannelloRiferimenti(QWidget* host) : QWidget(host) {
  setAttribute(Qt::WA_NoSystemBackground);
  setGeometry(host->rect());
  host->installEventFilter(this);
}

bool PannelloRiferimenti::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
    place(at_);
  }
  return QWidget::eventFilter(watched, event);
}

void PannelloRiferimenti::rebuild(PannelloRiferimentiProps props, QRectF at) {
  setObjectName(props.name);
  QWidget* card = buildCard(props);
  if (card_) {
    // The tap that asked for this may still be running inside the old card.
    card_->setObjectName(QString());
    card_->hide();
    card_->deleteLater();
  }
  card_ = card;
  place(at);
  card_->show();
  raise();
}

void PannelloRiferimenti::place(QRectF at) {
  at_ = at;
  if (!card_) return;
  card_->setGeometry(at.toRect());
  // Room for the shadow; everywhere else the pointer reaches what lies below.
  setMask(QRegion(card_->geometry().adjusted(-6, -6, 6, 6)));
}

QWidget* PannelloRiferimenti::buildCard(const PannelloRiferimentiProps& props) {
  auto* card = new QFrame(this);
  card->setObjectName(QStringLiteral("riferimenti_carta"));
  card->setAutoFillBackground(true);
  QPalette palette = card->palette();
  palette.setColor(QPalette::Window, QColor::fromRgba(kCardColour));
  card->setPalette(palette);
  card->setStyleSheet(QStringLiteral("QFrame#riferimenti_carta{background:#FFFFFF;border-radius:14px;}"));
  auto* shadow = new QGraphicsDropShadowEffect(card);
  shadow->setBlurRadius(12);
  shadow->setOffset(0, 2);
  shadow->setColor(QColor(0, 0, 0, 60));
  card->setGraphicsEffect(shadow);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* header = new PanelHeader(props.onMove);
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(8, 6, 6, 6);
  row->setSpacing(4);
  auto* handle = new QLabel(QStringLiteral("\u2801\u2801"));
  handle->setObjectName(QStringLiteral("riferimenti_maniglia"));
  row->addWidget(handle);
  auto* badge = new QLabel(props.badge);
  QFont bold = badge->font();
  bold.setBold(true);
  badge->setFont(bold);
  row->addWidget(badge);
  auto* title = new QLabel;
  title->setObjectName(QStringLiteral("riferimenti_titolo"));
  title->setText(title->fontMetrics().elidedText(props.title, Qt::ElideRight, kWidth - 150));
  title->setToolTip(props.title);
  row->addWidget(title, 1);
  const bool zoomed = props.zoomIndex.has_value();
  if (!zoomed && props.onAdd)
    row->addWidget(panelButton(QStringLiteral("+"), props.addTooltip, QStringLiteral("riferimenti_aggiungi"),
                               props.onAdd));
  if (zoomed)
    row->addWidget(panelButton(QStringLiteral("\u2190"), textOf(QStringLiteral("common.back")),
                               QStringLiteral("riferimenti_indietro"), props.onBack));
  if (props.onKeepOnTop)
    row->addWidget(panelButton(QStringLiteral("\u29C9"),
                               textOf(QStringLiteral("design.riferimento_tieni_sopra")),
                               QStringLiteral("riferimento_tieni_sopra"), props.onKeepOnTop));
  row->addWidget(panelButton(QStringLiteral("\u2715"), textOf(QStringLiteral("common.close")),
                             QStringLiteral("riferimenti_chiudi"), props.onClose));
  column->addWidget(header);

  auto* divider = new QFrame;
  divider->setFixedHeight(1);
  divider->setStyleSheet(QStringLiteral("background:#E5E7EB;"));
  column->addWidget(divider);

  if (!zoomed && !props.chips.empty()) {
    auto* strip = new ChipStrip;
    strip->setObjectName(QStringLiteral("riferimenti_stili"));
    strip->setFixedHeight(36);
    strip->setStyleSheet(QStringLiteral("QScrollArea#riferimenti_stili{background:transparent;}"));
    strip->viewport()->setAutoFillBackground(false);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* chips = new QWidget;
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(8, 4, 8, 4);
    chipRow->setSpacing(kGap);
    for (const QString& style : props.chips) {
      auto* chip = new QToolButton;
      chip->setObjectName(QStringLiteral("riferimenti_stile_") + style);
      chip->setText(style);
      chip->setCheckable(true);
      chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
      const bool active = style == props.activeChip;
      chip->setChecked(active);
      chip->setStyleSheet(active ? QStringLiteral("QToolButton{border:1.5px solid #111827;border-radius:12px;"
                                                  "padding:2px 10px;font-weight:bold;}")
                                 : QStringLiteral("QToolButton{border:1px solid #E5E7EB;border-radius:12px;"
                                                  "padding:2px 10px;}"));
      QObject::connect(chip, &QToolButton::clicked, chip, [onChip = props.onChip, style] {
        if (onChip) onChip(style);
      });
      chipRow->addWidget(chip);
    }
    chipRow->addStretch(1);
    chips->adjustSize();
    strip->setWidget(chips);
    chips->setAutoFillBackground(false);
    column->addWidget(strip);
  }
  column->addWidget(buildBody(props), 1);
  return card;
}

QWidget* PannelloRiferimenti::buildBody(const PannelloRiferimentiProps& props) {
  if (props.zoomIndex) {
    const int index = *props.zoomIndex;
    if (index < 0 || index >= int(props.pictures.size())) return new QWidget;
    return new ZoomView(props.pictures[std::size_t(index)]);
  }
  if (props.loading) return centredText(QStringLiteral("\u231B"), QStringLiteral("riferimenti_attesa"));
  if (props.pictures.empty()) return centredText(props.emptyText, QStringLiteral("riferimenti_vuoto"));
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("riferimenti_griglia"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidgetResizable(true);
  // The card's white shows through, down to its rounded corners.
  scroll->setStyleSheet(QStringLiteral("QScrollArea#riferimenti_griglia{background:transparent;}"));
  scroll->viewport()->setAutoFillBackground(false);
  auto* grid = new QWidget;
  auto* layout = new QGridLayout(grid);
  layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  layout->setSpacing(kGap);
  // Room for a scroll bar, so three tiles always fit across.
  const int side = (kWidth - 2 * kMargin - (kColumns - 1) * kGap - 10) / kColumns;
  for (std::size_t i = 0; i < props.pictures.size(); ++i)
    layout->addWidget(new ReferenceTile(int(i), props.pictures[i], side, props), int(i) / kColumns,
                      int(i) % kColumns, Qt::AlignLeft | Qt::AlignTop);
  layout->setRowStretch(int(props.pictures.size() + kColumns - 1) / kColumns, 1);
  layout->setColumnStretch(kColumns, 1);
  scroll->setWidget(grid);
  // Set after setWidget, which turns the grid's own fill on.
  grid->setAutoFillBackground(false);
  return scroll;
}

}  // namespace orv::ui
