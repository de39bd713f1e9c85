#include "orv_canvas_ui/src/features/design/workspace/ai_panels/unified_estimate_side_panel.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/workspace/ai_panels/immagine_trascinata.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/guscio_pannello_ai.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/workspace_widget_kit.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/angoli_arrotondati.h"
#include "orv_canvas_ui/src/widgets/popups/popup_spostabile.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

constexpr quint32 kBluStima = 0xFF2563EB;
constexpr const char* kTrattino = "\u2014";

QString testoStima(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

// The value of the first key present and not null, in its text form.
std::optional<QString> valoreDi(const Json& reply, const char* key, const char* otherwise = nullptr) {
  for (const char* name : {key, otherwise}) {
    if (!name || !reply.is_object() || !reply.contains(name) || reply[name].is_null()) continue;
    const Json& value = reply[name];
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : QString::fromStdString(value.dump());
  }
  return std::nullopt;
}

QLabel* riga(const QString& text, int pixelSize, bool bold, QWidget* parent,
             QColor colour = QColor::fromRgba(0xFF0D1117)) {
  QLabel* label =
      settings_kit::makeLabel(text, pixelSize, bold ? QFont::Bold : QFont::Normal, colour, parent);
  label->setWordWrap(true);
  return label;
}

QPushButton* tastoContornato(const QString& text, const QString& key, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(key);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(
      QStringLiteral("QPushButton { color: #2563EB; background: white; border: 1px solid #2563EB; "
                     "border-radius: 8px; padding: 7px; font-weight: 600; }"));
  return button;
}

// The low box that takes dropped picture bytes; a tap arms the canvas pick.
class ZonaRilascioStima final : public QWidget {
 public:
  ZonaRilascioStima(bool waiting, std::function<void(const QByteArray&)> onDrop, std::function<void()> onTap,
                    QWidget* parent)
      : QWidget(parent), waiting_(waiting), onDrop_(std::move(onDrop)), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("stima-zona"));
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(84);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setAlignment(Qt::AlignCenter);
    auto* icon = riga(QString::fromUtf8(waiting ? "\u261D" : "+"), 22, true, this);
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto* hint = riga(testoStima(waiting ? "design.estimate_tap_canvas_image" : "design.estimate_drop_hint"),
                      12, false, this);
    hint->setObjectName(QStringLiteral("stima-zona-testo"));
    hint->setAlignment(Qt::AlignCenter);
    column->addWidget(hint);
  }
  bool acceso() const { return waiting_ || hover_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor blue = QColor::fromRgba(kBluStima);
    QColor fill = blue;
    fill.setAlpha(acceso() ? 40 : 12);
    QColor edge = blue;
    edge.setAlpha(acceso() ? 230 : 80);
    painter.setPen(QPen(edge, acceso() ? 2 : 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
  }
  void dragEnterEvent(QDragEnterEvent* event) override { offerta(event); }
  void dragMoveEvent(QDragMoveEvent* event) override { offerta(event); }
  void dragLeaveEvent(QDragLeaveEvent*) override { setHover(false); }
  void dropEvent(QDropEvent* event) override {
    setHover(false);
    const QByteArray bytes = byteDellImmagineTrascinata(event->mimeData());
    if (bytes.isEmpty()) return;
    event->acceptProposedAction();
    if (onDrop_) onDrop_(bytes);
  }
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
  }

 private:
  void offerta(QDragMoveEvent* event) {
    // Only a drag that carries picture bytes is taken.
    if (byteDellImmagineTrascinata(event->mimeData()).isEmpty()) {
      event->ignore();
      return;
    }
    event->acceptProposedAction();
    setHover(true);
  }
  void setHover(bool on) {
    if (hover_ == on) return;
    hover_ = on;
    update();
  }

  bool waiting_;
  bool hover_ = false;
  std::function<void(const QByteArray&)> onDrop_;
  std::function<void()> onTap_;
};

// The photo, cropped to cover the box; a light blue box with an image sign without one.
class AnteprimaStima final : public QWidget {
 public:
  AnteprimaStima(const QByteArray& bytes, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("stima-anteprima"));
    image_ = QImage::fromData(bytes);
    setFixedHeight(150);
  }
  bool haFoto() const { return !image_.isNull(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    ritagliaAngoliArrotondati(painter, QRectF(rect()), 12);
    if (image_.isNull()) {
      painter.fillRect(rect(), QColor::fromRgba(0xFFDBEAFE));
      painter.setPen(QColor::fromRgba(kBluStima));
      QFont font = painter.font();
      font.setPixelSize(28);
      painter.setFont(font);
      painter.drawText(rect(), Qt::AlignCenter, QString::fromUtf8("\U0001F5BC"));
      return;
    }
    const QSizeF covered = QSizeF(image_.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target((width() - covered.width()) / 2, (height() - covered.height()) / 2, covered.width(),
                        covered.height());
    painter.drawImage(target, image_);
  }

 private:
  QImage image_;
};

}  // namespace

EstimateRows estimateRowsOf(const Json& reply) {
  const QString dash = QString::fromUtf8(kTrattino);
  EstimateRows rows;
  rows.price = QStringLiteral("\u20AC") + valoreDi(reply, "price", "estimate_eur").value_or(dash);
  rows.duration =
      valoreDi(reply, "duration_minutes", "session_minutes").value_or(dash) + QStringLiteral(" min");
  rows.complexity = valoreDi(reply, "complexity").value_or(dash);
  return rows;
}

UnifiedEstimateSidePanel::UnifiedEstimateSidePanel(std::function<EstimatePanelInputs()> read, QWidget* parent)
    : QWidget(parent), read_(std::move(read)) {
  setObjectName(QStringLiteral("stima-pannello"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(12, 12, 12, 12);
  column_->setSpacing(10);
  inPopup_ = DentroPopupSpostabile::di(parent);
  refresh();
}

bool UnifiedEstimateSidePanel::expanded() const {
  return inputs_.photoPath.has_value() || inputs_.running || inputs_.result.has_value();
}

void UnifiedEstimateSidePanel::refresh() {
  inputs_ = read_ ? read_() : EstimatePanelInputs{};
  rebuild();
}

void UnifiedEstimateSidePanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A panel placed in a movable popup after it was made drops its title there.
  if (inPopup_ || !DentroPopupSpostabile::di(this)) return;
  inPopup_ = true;
  rebuild();
}

void UnifiedEstimateSidePanel::paintEvent(QPaintEvent*) {
  if (inPopup_) return;
  disegnaGuscioPannelloAi(*this, QColor::fromRgba(kBluStima));
}

void UnifiedEstimateSidePanel::rebuild() {
  togliPiuTardi(body_);
  body_ = new QWidget(this);
  auto* column = new QVBoxLayout(body_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  if (!inPopup_) {
    QLabel* title = riga(testoStima("design.estimate_title"), 15, true, body_, QColor::fromRgba(kBluStima));
    title->setObjectName(QStringLiteral("stima-titolo"));
    column->addWidget(title);
  }
  if (!expanded()) {
    column->addWidget(dropZone(body_));
    column->addWidget(galleryButton(body_));
  } else {
    column->addWidget(photoPreview(body_));
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    QPushButton* fromCanvas =
        tastoContornato(QStringLiteral("\u261D ") + testoStima("design.estimate_from_canvas"),
                        QStringLiteral("stima-dal-foglio"), body_);
    connect(fromCanvas, &QPushButton::clicked, this, [this] {
      if (inputs_.onArmCanvasPick) inputs_.onArmCanvasPick();
    });
    // Without a way to take a sheet image the panel offers the gallery alone.
    fromCanvas->setVisible(static_cast<bool>(inputs_.onArmCanvasPick));
    row->addWidget(fromCanvas, 1);
    row->addWidget(galleryButton(body_), 1);
    column->addLayout(row);
    if (inputs_.running) {
      auto* running = new QWidget(body_);
      running->setObjectName(QStringLiteral("stima-in-corso"));
      auto* line = new QHBoxLayout(running);
      line->setContentsMargins(0, 0, 0, 0);
      line->addStretch(1);
      auto* ring = new QProgressBar(running);
      ring->setRange(0, 0);
      ring->setFixedSize(16, 16);
      ring->setTextVisible(false);
      line->addWidget(ring);
      line->addWidget(riga(testoStima("design.estimating"), 12, false, running));
      line->addStretch(1);
      column->addWidget(running);
    } else if (inputs_.result) {
      column->addWidget(resultCard(*inputs_.result, body_));
    }
  }
  column_->addWidget(body_);
  adjustSize();
  update();
}

QWidget* UnifiedEstimateSidePanel::dropZone(QWidget* parent) {
  return new ZonaRilascioStima(
      inputs_.waitingForCanvas,
      [this](const QByteArray& bytes) {
        if (inputs_.onDroppedBytes) inputs_.onDroppedBytes(bytes);
      },
      [this] {
        if (inputs_.onArmCanvasPick) inputs_.onArmCanvasPick();
      },
      parent);
}

QWidget* UnifiedEstimateSidePanel::galleryButton(QWidget* parent) {
  QPushButton* button = tastoContornato(QStringLiteral("\U0001F5BC ") + testoStima("design.estimate_gallery"),
                                        QStringLiteral("stima-galleria"), parent);
  connect(button, &QPushButton::clicked, this, [this] {
    if (inputs_.onPickFromGallery) inputs_.onPickFromGallery();
  });
  return button;
}

QWidget* UnifiedEstimateSidePanel::photoPreview(QWidget* parent) {
  auto* preview = new AnteprimaStima(inputs_.photoPath ? inputs_.photoBytes : QByteArray(), parent);
  auto* close = new QToolButton(preview);
  close->setObjectName(QStringLiteral("stima-togli-foto"));
  close->setText(QStringLiteral("\u2715"));
  close->setToolTip(testoStima("common.remove"));
  close->setFixedSize(26, 26);
  close->setCursor(Qt::PointingHandCursor);
  close->setStyleSheet(
      QStringLiteral("QToolButton { color: white; background: rgba(13, 17, 23, 200); border: none; "
                     "border-radius: 13px; font-weight: 700; }"));
  connect(close, &QToolButton::clicked, this, [this] {
    if (inputs_.onClearPhoto) inputs_.onClearPhoto();
  });
  auto* layout = new QVBoxLayout(preview);
  layout->setContentsMargins(8, 8, 8, 10);
  auto* top = new QHBoxLayout;
  top->addStretch(1);
  top->addWidget(close);
  layout->addLayout(top);
  layout->addStretch(1);
  if (!inputs_.running && !inputs_.result) {
    auto* run = new QPushButton(QStringLiteral("\U0001F5A9 ") + testoStima("design.estimate_btn"), preview);
    run->setObjectName(QStringLiteral("stima-calcola"));
    run->setCursor(Qt::PointingHandCursor);
    run->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background: rgba(13, 17, 23, 170); border: none; "
                       "border-radius: 16px; padding: 7px 14px; font-weight: 600; }"));
    connect(run, &QPushButton::clicked, this, [this] {
      if (inputs_.onRunEstimate) inputs_.onRunEstimate();
    });
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(run);
    bottom->addStretch(1);
    layout->addLayout(bottom);
  }
  return preview;
}

QWidget* UnifiedEstimateSidePanel::resultCard(const EstimateRows& rows, QWidget* parent) {
  auto* card = new QWidget(parent);
  card->setObjectName(QStringLiteral("stima-esito"));
  card->setAttribute(Qt::WA_StyledBackground, true);
  card->setStyleSheet(QStringLiteral("QWidget#stima-esito { background: #EFF6FF; border-radius: 12px; }"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(6);
  column->addWidget(riga(testoStima("design.estimate_result"), 13, true, card));
  const struct {
    const char* label;
    const QString& value;
    const char* key;
  } lines[] = {{"design.estimate_price", rows.price, "stima-prezzo"},
               {"design.estimate_duration", rows.duration, "stima-durata"},
               {"design.estimate_complexity", rows.complexity, "stima-complessita"}};
  for (const auto& line : lines) {
    auto* row = new QHBoxLayout;
    row->addWidget(riga(testoStima(line.label), 12, false, card), 1);
    QLabel* value = riga(line.value, 12, true, card);
    value->setObjectName(QString::fromLatin1(line.key));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(value);
    column->addLayout(row);
  }
  return card;
}

}  // namespace orv::ui
