#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_ai_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

constexpr int kAltezzaBarraCorpi = 72;
constexpr int kTesseraCorpo = 44;
constexpr double kSpintaTrascinamento = 8;
const QString kIconaAr = QStringLiteral("\u29C9");

QColor conAlfa(QRgb colore, double alfa) {
  QColor c = QColor::fromRgba(colore);
  c.setAlphaF(float(alfa));
  return c;
}

QLabel* etichettaCorpo(const QString& testo, double punti, bool pesante, QColor colore, QWidget* parent) {
  auto* l = new QLabel(testo, parent);
  QFont f = l->font();
  f.setPointSizeF(punti);
  f.setWeight(pesante ? QFont::Black : QFont::Normal);
  l->setFont(f);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, colore);
  l->setPalette(p);
  l->setAttribute(Qt::WA_TransparentForMouseEvents);
  return l;
}

// The kind's 15 × 15 badge: its letter, white and heavy, on its colour.
class BadgeCorpo final : public QWidget {
 public:
  BadgeCorpo(ManichinoAiBadge badge, QWidget* parent) : QWidget(parent), badge_(badge) {
    setObjectName(QStringLiteral("manichino-ai-badge"));
    setFixedSize(15, 15);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QString(badge.lettera));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(badge_.colore));
    p.drawRoundedRect(QRectF(rect()), 4, 4);
    QFont f = font();
    f.setPixelSize(9);
    f.setWeight(QFont::Black);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(rect(), Qt::AlignCenter, QString(badge_.lettera));
  }

 private:
  ManichinoAiBadge badge_;
};

// The 44 × 44 tile of a ready chip: the thumbnail cropped to cover it, or the AR icon.
class TesseraCorpo final : public QWidget {
 public:
  TesseraCorpo(const ManichinoAiBarEntry& entry, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("manichino-ai-tessera"));
    setFixedSize(kTesseraCorpo, kTesseraCorpo);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    colore_ = manichinoAiBadge(entry.kind).colore;
    if (entry.thumb) miniatura_ = QImage::fromData(*entry.thumb);
  }
  bool haMiniatura() const { return !miniatura_.isNull(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6);
    QPainterPath forma;
    forma.addRoundedRect(r, 6, 6);
    p.fillPath(forma, conAlfa(colore_, 0.12));
    if (!miniatura_.isNull()) {
      p.save();
      p.setClipPath(forma);
      const QSize coperta = miniatura_.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
      p.drawImage(QRectF(QPointF((width() - coperta.width()) / 2.0, (height() - coperta.height()) / 2.0),
                         QSizeF(coperta)),
                  miniatura_);
      p.restore();
    } else {
      QFont f = font();
      f.setPixelSize(22);
      p.setFont(f);
      p.setPen(QColor::fromRgba(colore_));
      p.drawText(rect(), Qt::AlignCenter, kIconaAr);
    }
    p.setPen(QPen(conAlfa(colore_, 0.55), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(forma);
  }

 private:
  QRgb colore_ = 0;
  QImage miniatura_;
};

// The empty bar's action: an icon over its label on a 12 % tint of the accent.
QPushButton* azioneVuota(const QString& chiave, const QString& icona, const QString& testo, QColor accent,
                         Haptics& haptics, std::function<void()> onTap, QWidget* parent) {
  auto* b = new QPushButton(icona + QStringLiteral("\n") + testo, parent);
  b->setObjectName(chiave);
  b->setAccessibleName(testo);
  b->setCursor(Qt::PointingHandCursor);
  QColor tinta = accent;
  tinta.setAlphaF(0.12f);
  b->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2;border:none;border-radius:8px;"
                                  "padding:4px 10px;font-size:8pt;font-weight:900}")
                       .arg(tinta.name(QColor::HexArgb), accent.name()));
  QObject::connect(b, &QPushButton::clicked, b, [&haptics, onTap = std::move(onTap)] {
    haptics.impact(HapticImpact::light);
    if (onTap) onTap();
  });
  return b;
}

}  // namespace

std::vector<ManichinoAiBarEntry> manichinoAiBarRows(const std::vector<ManichinoAiMeshItem>& items,
                                                    const std::optional<QString>& runningLabel,
                                                    double runningProgress, const QString& runningKind) {
  std::vector<ManichinoAiBarEntry> rows;
  if (runningLabel) {
    const double p = std::isfinite(runningProgress) ? runningProgress : 0;
    rows.push_back({QStringLiteral("running"), *runningLabel, runningKind,
                    std::clamp(int(std::round(p * 100)), 0, 99), true, std::nullopt, std::nullopt});
  }
  for (const ManichinoAiMeshItem& item : items) {
    rows.push_back({item.id, item.label, item.kind, int(std::clamp<std::int64_t>(item.progress, 0, 100)),
                    item.isRunning, item.thumb, item});
  }
  return rows;
}

ManichinoAiBadge manichinoAiBadge(const QString& kind) {
  if (kind == QLatin1String("human")) return {0xFF8B5CF6, QLatin1Char('H')};
  if (kind == QLatin1String("object_capture")) return {0xFF06B6D4, QLatin1Char('O')};
  return {0xFF3B82F6, QLatin1Char('3')};
}

QString manichinoAiRunningCaption(int progress) {
  if (progress < 1) return S::current()->t(QStringLiteral("common.loading"));
  return QString::number(progress) + QLatin1Char('%');
}

ManichinoAiChip::ManichinoAiChip(ManichinoAiBarEntry entry, Haptics& haptics,
                                 std::function<void(const ManichinoAiMeshItem&, QPointF)> onPlace,
                                 std::function<void(const QString&)> onRemove, QWidget* parent)
    : QWidget(parent),
      entry_(std::move(entry)),
      haptics_(haptics),
      onPlace_(std::move(onPlace)),
      onRemove_(std::move(onRemove)) {
  setObjectName(QStringLiteral("manichino-ai-chip-") + entry_.id);
  setAccessibleName(entry_.label);
  pressione_.setSingleShot(true);
  pressione_.setInterval(kPressioneLungaMs);
  connect(&pressione_, &QTimer::timeout, this, [this] {
    if (!premuto_ || trascinato_) return;
    lungo_ = true;
    if (onRemove_) onRemove_(entry_.id);
  });
  if (entry_.isRunning) {
    costruisciInCorso();
  } else {
    costruisciPronto();
  }
}

void ManichinoAiChip::costruisciInCorso() {
  setFixedWidth(112);
  const ManichinoAiBadge badge = manichinoAiBadge(entry_.kind);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(4, 4, 4, 4);
  row->setSpacing(6);
  row->addWidget(new BadgeCorpo(badge, this), 0, Qt::AlignTop);
  auto* column = new QVBoxLayout();
  column->setSpacing(3);
  QLabel* label = etichettaCorpo(entry_.label, 9, true, QColor(0xFF1F2937), this);
  label->setText(label->fontMetrics().elidedText(entry_.label, Qt::ElideRight, 80));
  column->addWidget(label);
  auto* bar = new QProgressBar(this);
  bar->setObjectName(QStringLiteral("manichino-ai-progresso"));
  bar->setTextVisible(false);
  bar->setFixedHeight(4);
  if (entry_.progress < 1) {
    bar->setRange(0, 0);
  } else {
    bar->setRange(0, 100);
    bar->setValue(entry_.progress);
  }
  const QColor colore = QColor::fromRgba(badge.colore);
  bar->setStyleSheet(
      QStringLiteral("QProgressBar{background:%1;border:none}QProgressBar::chunk{background:%2}")
          .arg(conAlfa(badge.colore, 0.15).name(QColor::HexArgb), colore.name()));
  column->addWidget(bar);
  QLabel* caption = etichettaCorpo(manichinoAiRunningCaption(entry_.progress), 8, true, colore, this);
  caption->setObjectName(QStringLiteral("manichino-ai-didascalia"));
  column->addWidget(caption);
  row->addLayout(column, 1);
}

void ManichinoAiChip::costruisciPronto() {
  setFixedWidth(52);
  setCursor(Qt::PointingHandCursor);
  const ManichinoAiBadge badge = manichinoAiBadge(entry_.kind);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(4, 4, 4, 2);
  column->setSpacing(2);
  tile_ = new TesseraCorpo(entry_, this);
  column->addWidget(tile_, 0, Qt::AlignHCenter);
  QLabel* name = etichettaCorpo(S::current()->t(QStringLiteral("workspace.manichino_ai_mesh")), 8, true,
                                QColor::fromRgba(badge.colore), this);
  name->setText(name->fontMetrics().elidedText(name->text(), Qt::ElideRight, 48));
  name->setAlignment(Qt::AlignHCenter);
  column->addWidget(name);
  auto* b = new BadgeCorpo(badge, this);
  b->move(0, 0);
  b->raise();
}

void ManichinoAiChip::mousePressEvent(QMouseEvent* event) {
  if (entry_.isRunning || event->button() != Qt::LeftButton) return;
  premuto_ = true;
  lungo_ = false;
  presa_ = event->position();
  pressione_.start();
}

QPixmap ManichinoAiChip::immagineTrascinata() const {
  const QRgb colore = manichinoAiBadge(entry_.kind).colore;
  const double scala = 1.35;
  const int lato = int(std::ceil(kTesseraCorpo * scala)) + 12;
  QPixmap out(lato, lato);
  out.fill(Qt::transparent);
  QPainter p(&out);
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(6, 6);
  p.scale(scala, scala);
  for (int i = 3; i >= 1; --i) {
    p.setPen(QPen(conAlfa(colore, 0.12 * i), 2 + 2 * (3 - i)));
    p.drawRoundedRect(QRectF(0, 0, kTesseraCorpo, kTesseraCorpo), 6, 6);
  }
  tile_->render(&p);
  p.setPen(QPen(QColor::fromRgba(colore), 2));
  p.drawRoundedRect(QRectF(1, 1, kTesseraCorpo - 2, kTesseraCorpo - 2), 6, 6);
  return out;
}

void ManichinoAiChip::mouseMoveEvent(QMouseEvent* event) {
  if (!premuto_ || lungo_ || !entry_.item || !onPlace_) return;
  if (!trascinato_ && QLineF(presa_, event->position()).length() >= kSpintaTrascinamento) {
    pressione_.stop();
    QWidget* finestra = window();
    auto* ombra = new QLabel(finestra);
    ombra->setObjectName(QStringLiteral("manichino-ai-trascinato"));
    ombra->setPixmap(immagineTrascinata());
    ombra->setAttribute(Qt::WA_TransparentForMouseEvents);
    ombra->adjustSize();
    ombra->show();
    ombra->raise();
    trascinato_ = ombra;
    update();
  }
  if (trascinato_) {
    // Anchored where the tile was grabbed.
    const QPoint inFinestra = window()->mapFromGlobal(event->globalPosition().toPoint());
    trascinato_->move(inFinestra - (presa_ - QPointF(tile_->geometry().topLeft())).toPoint() * 1.35);
  }
}

void ManichinoAiChip::mouseReleaseEvent(QMouseEvent* event) {
  if (!premuto_) return;
  premuto_ = false;
  pressione_.stop();
  if (lungo_) return;
  if (trascinato_) {
    delete std::exchange(trascinato_, nullptr);
    update();
    // Dropped anywhere, on the zone or not, the mesh is placed.
    if (onPlace_ && entry_.item) onPlace_(*entry_.item, event->globalPosition());
    return;
  }
  if (!rect().contains(event->position().toPoint())) return;
  haptics_.impact(HapticImpact::light);
  if (onPlace_ && entry_.item) onPlace_(*entry_.item, QPointF());
}

void ManichinoAiChip::paintEvent(QPaintEvent*) {
  if (!trascinato_) return;
  // The chip left behind is faded while its tile is dragged.
  QPainter p(this);
  p.fillRect(rect(), QColor(255, 255, 255, 166));
}

ManichinoAiBar::ManichinoAiBar(Haptics& haptics, QWidget* parent) : QWidget(parent), haptics_(haptics) {
  setFixedHeight(kAltezzaBarraCorpi);
  ricostruisci();
}

void ManichinoAiBar::setInputs(ManichinoAiBarInputs inputs) {
  inputs_ = std::move(inputs);
  ricostruisci();
}

std::vector<ManichinoAiChip*> ManichinoAiBar::chips() const {
  if (!contenuto_) return {};
  const QList<ManichinoAiChip*> all = contenuto_->findChildren<ManichinoAiChip*>();
  return {all.begin(), all.end()};
}

void ManichinoAiBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (contenuto_) contenuto_->setGeometry(rect());
}

void ManichinoAiBar::ricostruisci() {
  rows_ =
      manichinoAiBarRows(inputs_.items, inputs_.runningLabel, inputs_.runningProgress, inputs_.runningKind);
  // The old content goes later: a chip's own tap may be what rebuilt the bar.
  if (contenuto_) {
    contenuto_->hide();
    contenuto_->deleteLater();
  }
  contenuto_ = new QWidget(this);
  contenuto_->setGeometry(rect());
  contenuto_->show();
  QWidget* self = contenuto_;
  const QColor accent = inputs_.accent.isValid() ? inputs_.accent : QColor(0xFF2563EB);
  auto* outer = new QHBoxLayout(self);
  outer->setContentsMargins(12, 8, 12, 8);
  outer->setSpacing(8);
  if (rows_.empty()) {
    setObjectName(QStringLiteral("manichino-ai-bar-vuota"));
    QLabel* icona = etichettaCorpo(kIconaAr, 13.5, false, accent, self);
    outer->addWidget(icona);
    QLabel* hint = etichettaCorpo(S::current()->t(QStringLiteral("workspace.manichino_ai_bar_hint")), 7.5,
                                  false, QColor(0xFF6B7280), self);
    hint->setWordWrap(true);
    outer->addWidget(hint, 1);
    outer->addWidget(azioneVuota(QStringLiteral("manichino-ai-scan"), QStringLiteral("\u25CE"),
                                 S::current()->t(QStringLiteral("design.mannequin_ai_mesh")), accent,
                                 haptics_, inputs_.onScan, self));
    outer->addWidget(azioneVuota(QStringLiteral("manichino-ai-human"), QStringLiteral("\u2659"),
                                 S::current()->t(QStringLiteral("design.mannequin_ai_human")), accent,
                                 haptics_, inputs_.onHuman, self));
    return;
  }
  setObjectName(QStringLiteral("manichino-ai-bar"));
  outer->addWidget(etichettaCorpo(kIconaAr, 12, false, accent, self));
  auto* scroll = new QScrollArea(self);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidgetResizable(true);
  auto* strip = new QWidget;
  riga_ = new QHBoxLayout(strip);
  riga_->setContentsMargins(0, 0, 0, 0);
  riga_->setSpacing(8);
  for (const ManichinoAiBarEntry& row : rows_) {
    const bool pronto = row.item.has_value() && !row.isRunning;
    auto onPlace = pronto ? inputs_.onPlace : std::function<void(const ManichinoAiMeshItem&, QPointF)>{};
    auto onRemove = pronto ? inputs_.onRemove : std::function<void(const QString&)>{};
    riga_->addWidget(new ManichinoAiChip(row, haptics_, std::move(onPlace), std::move(onRemove), strip));
  }
  riga_->addStretch(1);
  scroll->setWidget(strip);
  strip->setAutoFillBackground(false);
  outer->addWidget(scroll, 1);
}

void ManichinoAiBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor accent = inputs_.accent.isValid() ? inputs_.accent : QColor(0xFF2563EB);
  QColor bordo = accent;
  bordo.setAlphaF(0.3f);
  p.setPen(QPen(bordo, 1));
  p.setBrush(QColor(0xFFF8FAFC));
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

}  // namespace orv::ui
