#include "orv_canvas_ui/src/features/design/workspace/settings/unified_text_ai_bar.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/workspace/ai_panels/ai_loading_bar.h"
#include "orv_canvas_ui/src/features/design/workspace/ai_panels/immagine_trascinata.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/canvas_view_mapping.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/chrome_pointers.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_chip.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

constexpr int kLarghezzaBarraAi = 400;
constexpr int kLatoMiniatura = 40;
constexpr quint32 kBluBarraAi = 0xFF2196F3;

QString testoBarraAi(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

// The reference cropped to fill a small square.
QPixmap miniaturaDelRiferimento(const QByteArray& bytes) {
  const QImage image = QImage::fromData(bytes);
  if (image.isNull()) return {};
  const QImage filled =
      image.scaled(kLatoMiniatura, kLatoMiniatura, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  return QPixmap::fromImage(filled.copy((filled.width() - kLatoMiniatura) / 2,
                                        (filled.height() - kLatoMiniatura) / 2, kLatoMiniatura,
                                        kLatoMiniatura));
}

// A running font job: what it is, its progress and a thin bar (at least 2 % of it shows).
QWidget* cartaFontAiInCorso(const TextFontJobBridgeItem& job, QWidget* parent) {
  auto* card = new QWidget(parent);
  card->setObjectName(QStringLiteral("font-ai-lavoro-") + job.jobId);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(0, 2, 0, 2);
  column->setSpacing(2);
  auto* row = new QHBoxLayout;
  auto* spinner = new QProgressBar(card);
  spinner->setObjectName(QStringLiteral("font-ai-indicatore"));
  spinner->setFixedSize(14, 14);
  spinner->setTextVisible(false);
  // Indeterminate below 1 %.
  spinner->setRange(0, job.progress < 1 ? 0 : 100);
  spinner->setValue(std::clamp(job.progress, 2, 100));
  row->addWidget(spinner);
  auto* label =
      new QLabel(testoBarraAi("design.text_gen_font_working") + QStringLiteral(" · ") + job.label, card);
  label->setWordWrap(true);
  label->setMaximumHeight(label->fontMetrics().lineSpacing() * 2 + 2);
  row->addWidget(label, 1);
  auto* percent = new QLabel(QString::number(std::clamp(job.progress, 0, 100)) + QStringLiteral("%"), card);
  percent->setObjectName(QStringLiteral("font-ai-percento"));
  row->addWidget(percent);
  column->addLayout(row);
  auto* bar = new QProgressBar(card);
  bar->setObjectName(QStringLiteral("font-ai-barra"));
  bar->setRange(0, 100);
  bar->setValue(std::clamp(job.progress, 2, 100));
  bar->setTextVisible(false);
  bar->setFixedHeight(4);
  column->addWidget(bar);
  return card;
}

}  // namespace

UnifiedTextAiBar::UnifiedTextAiBar(ProviderContainer& container, std::optional<AliveToken> editore,
                                   QWidget* parent)
    : QWidget(parent), container_(container), editore_(std::move(editore)) {
  setObjectName(QStringLiteral("unified-text-ai-bar"));
  setAcceptDrops(true);
  setMaximumWidth(kLarghezzaBarraAi);
  colonna_ = new QVBoxLayout(this);
  colonna_->setContentsMargins(12, 8, 12, 12);
  colonna_->setSpacing(8);
  costruisciRiferimento(colonna_);
  costruisciRichiesta(colonna_);
  lavori_ = new QWidget(this);
  colonna_->addWidget(lavori_);
  const auto again = [this](const auto&) { ricostruisci(); };
  watches_.push_back(container_.watch(designScreenBridgeProvider, again));
  watches_.push_back(container_.watch(unifiedSelectionEpochProvider, again));
  ricostruisci();
}

std::shared_ptr<DesignScreenBridge> UnifiedTextAiBar::bridge() const {
  return container_.read(designScreenBridgeProvider);
}

void UnifiedTextAiBar::costruisciRiferimento(QVBoxLayout* column) {
  zona_ = new QWidget(this);
  zona_->setObjectName(QStringLiteral("testo-ai-riferimento"));
  zona_->setAttribute(Qt::WA_StyledBackground);
  zona_->setCursor(Qt::PointingHandCursor);
  zona_->installEventFilter(this);
  auto* row = new QHBoxLayout(zona_);
  row->setContentsMargins(8, 6, 6, 6);
  miniatura_ = new QLabel(zona_);
  miniatura_->setObjectName(QStringLiteral("testo-ai-miniatura"));
  miniatura_->setFixedSize(kLatoMiniatura, kLatoMiniatura);
  miniatura_->setAlignment(Qt::AlignCenter);
  row->addWidget(miniatura_);
  testoZona_ = new QLabel(zona_);
  testoZona_->setObjectName(QStringLiteral("testo-ai-riferimento-testo"));
  testoZona_->setWordWrap(true);
  row->addWidget(testoZona_, 1);
  togli_ = new QToolButton(zona_);
  togli_->setObjectName(QStringLiteral("testo-ai-togli-riferimento"));
  togli_->setText(QStringLiteral("×"));
  togli_->setToolTip(testoBarraAi("common.remove"));
  togli_->setAutoRaise(true);
  connect(togli_, &QToolButton::clicked, this, [this] {
    if (const auto b = bridge(); b->clearTextAiReference) b->clearTextAiReference();
  });
  row->addWidget(togli_);
  column->addWidget(zona_);
}

void UnifiedTextAiBar::costruisciRichiesta(QVBoxLayout* column) {
  auto* row = new QHBoxLayout;
  richiesta_ = new QLineEdit(this);
  richiesta_->setObjectName(QStringLiteral("testo-ai-richiesta"));
  richiesta_->setPlaceholderText(testoBarraAi("design.text_ai_prompt_hint"));
  connect(richiesta_, &QLineEdit::returnPressed, this, [this] { _generate(); });
  row->addWidget(richiesta_, 1);
  genera_ = new QPushButton(testoBarraAi("design.text_ai_generate"), this);
  genera_->setObjectName(QStringLiteral("testo-ai-genera"));
  connect(genera_, &QPushButton::clicked, this, [this] { _generate(); });
  row->addWidget(genera_);
  column->addLayout(row);
  auto* tiers = new QHBoxLayout;
  bozza_ = new SettingsChip(
      QStringLiteral("BQ · ") + testoBarraAi("design.gen_tier_draft"), true,
      [this] { scegliTier(ImageGenTier::draft); }, true, this);
  bozza_->setObjectName(QStringLiteral("testo-ai-tier-bozza"));
  finale_ = new SettingsChip(
      QStringLiteral("HQ · ") + testoBarraAi("design.gen_tier_final"), false,
      [this] { scegliTier(ImageGenTier::finalDrawing); }, true, this);
  finale_->setObjectName(QStringLiteral("testo-ai-tier-finale"));
  tiers->addWidget(bozza_);
  tiers->addWidget(finale_);
  tiers->addStretch(1);
  column->addLayout(tiers);
}

void UnifiedTextAiBar::scegliTier(ImageGenTier tier) {
  tier_ = tier;
  bozza_->setSelected(tier == ImageGenTier::draft);
  finale_->setSelected(tier == ImageGenTier::finalDrawing);
}

void UnifiedTextAiBar::_generate() {
  const QString text = richiesta_->text().trimmed();
  const auto b = bridge();
  if (text.isEmpty() || !b->textAiHasReference || !b->generateTextAiLettering) return;
  // The text stays in the field; the job shows once the editor publishes it.
  b->generateTextAiLettering(text, tier_);
}

void UnifiedTextAiBar::setTrascinando(bool on) {
  if (trascinando_ == on) return;
  trascinando_ = on;
  aggiornaRiferimento(*bridge());
}

void UnifiedTextAiBar::aggiornaRiferimento(const DesignScreenBridge& b) {
  const bool held = b.textAiHasReference && b.textAiReferenceBytes;
  if (!held) {
    miniaturaDi_.reset();
    miniatura_->setPixmap({});
    miniatura_->setText(QStringLiteral("🖼"));
  } else if (miniaturaDi_ != b.textAiReferenceBytes) {
    miniaturaDi_ = b.textAiReferenceBytes;
    miniatura_->setText({});
    miniatura_->setPixmap(miniaturaDelRiferimento(*b.textAiReferenceBytes));
  }
  testoZona_->setText(testoBarraAi(held ? "design.text_ai_ref_ready" : "design.text_ai_drop_ref"));
  togli_->setVisible(held);
  zona_->setStyleSheet(trascinando_
                           ? QStringLiteral("#testo-ai-riferimento { background: #E3F2FD; border: 2px "
                                            "solid #2196F3; border-radius: 10px; }")
                           : QStringLiteral("#testo-ai-riferimento { background: #F9FAFB; border: 1px "
                                            "solid #D1D5DB; border-radius: 10px; }"));
  genera_->setEnabled(held);
}

void UnifiedTextAiBar::costruisciLavori(const DesignScreenBridge& b) {
  auto* old = lavori_;
  lavori_ = new QWidget(this);
  lavori_->setObjectName(QStringLiteral("testo-ai-lavori"));
  colonna_->replaceWidget(old, lavori_);
  old->deleteLater();
  auto* column = new QVBoxLayout(lavori_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  if (!b.textAiJobs.empty() || !b.textAiResults.empty()) {
    ProviderContainer* c = &container_;
    AiLoadingBarInputs in;
    in.colore = kBluBarraAi;
    in.icona = QStringLiteral("T");
    in.inCorso = b.textAiJobs;
    in.pronti = b.textAiResults;
    in.larghezza = kLarghezzaBarraAi - 24;
    in.onDismiss = [c](const AiJobBridgeItem& item) {
      const auto now = c->read(designScreenBridgeProvider);
      if (now->dismissTextAiResult) now->dismissTextAiResult(item.jobId);
    };
    in.onPlace = [c](const AiJobBridgeItem& item, QPointF at) {
      const auto now = c->read(designScreenBridgeProvider);
      if (now->placeAiResultAtScreen && item.imageUrl)
        now->placeAiResultAtScreen(*item.imageUrl, item.label, at, false);
    };
    // A tap places the result in the middle of the canvas on screen.
    in.puntoDelTocco = [c] { return canvasViewGlobalCentre(*c->read(designScreenBridgeProvider)); };
    column->addWidget(new AiLoadingBar(std::move(in), lavori_));
  }
  for (const TextFontJobBridgeItem& job : b.textFontJobs) column->addWidget(cartaFontAiInCorso(job, lavori_));
  if (!b.textFontReady.empty()) {
    auto* chips = new QWidget(lavori_);
    auto* wrap = new QVBoxLayout(chips);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (const TextFontReadyBridgeItem& font : b.textFontReady) {
      auto* row = new QHBoxLayout;
      auto* apply = new QPushButton(QStringLiteral("Aa  ") + font.label, chips);
      apply->setObjectName(QStringLiteral("font-pronto-") + font.id);
      apply->setFont(QFont(font.family));
      connect(apply, &QPushButton::clicked, this, [this, family = font.family] {
        if (const auto now = bridge(); now->applyTextFontFamily) now->applyTextFontFamily(family);
      });
      row->addWidget(apply, 1);
      auto* remove = new QToolButton(chips);
      remove->setObjectName(QStringLiteral("font-pronto-togli-") + font.id);
      remove->setText(QStringLiteral("×"));
      remove->setToolTip(testoBarraAi("common.remove"));
      remove->setAutoRaise(true);
      connect(remove, &QToolButton::clicked, this, [this, id = font.id] {
        if (const auto now = bridge(); now->dismissTextFontReady) now->dismissTextFontReady(id);
      });
      row->addWidget(remove);
      wrap->addLayout(row);
    }
    column->addWidget(chips);
  }
  if (b.importAiFontFromGallery) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* start = new QPushButton(testoBarraAi("design.text_font_import_ai"), lavori_);
    start->setObjectName(QStringLiteral("testo-ai-font-da-foto"));
    start->setFlat(true);
    connect(start, &QPushButton::clicked, this, [this] {
      if (const auto now = bridge(); now->importAiFontFromGallery) now->importAiFontFromGallery();
    });
    row->addWidget(start);
    column->addLayout(row);
  }
}

void UnifiedTextAiBar::ricostruisci() {
  // The session's providers are reset as the editor goes: nothing is built then.
  if (editore_ && !editore_->isAlive()) return;
  const std::shared_ptr<DesignScreenBridge> b = bridge();
  aggiornaRiferimento(*b);
  costruisciLavori(*b);
  osservaPuntatoriChrome(this, this);
}

bool UnifiedTextAiBar::eventFilter(QObject* watched, QEvent* event) {
  // Every pointer that goes down on the bar is the chrome's: the canvas under the popup never
  // draws with it.
  if (editore_ && !editore_->isAlive()) return QWidget::eventFilter(watched, event);
  if (!container_.isDisposed()) reportChromePointers(*bridge(), *event);
  if (watched == zona_ && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
      zona_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
    if (const auto b = bridge(); b->pickTextAiReference) b->pickTextAiReference();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void UnifiedTextAiBar::dragEnterEvent(QDragEnterEvent* event) {
  event->acceptProposedAction();
}

void UnifiedTextAiBar::dragMoveEvent(QDragMoveEvent* event) {
  const bool over = zona_->geometry().contains(event->position().toPoint());
  setTrascinando(over);
  event->acceptProposedAction();
}

void UnifiedTextAiBar::dragLeaveEvent(QDragLeaveEvent*) {
  setTrascinando(false);
}

void UnifiedTextAiBar::dropEvent(QDropEvent* event) {
  setTrascinando(false);
  if (!zona_->geometry().contains(event->position().toPoint())) return;
  event->acceptProposedAction();
  const QByteArray bytes = byteDellImmagineTrascinata(event->mimeData());
  if (const auto b = bridge(); !bytes.isEmpty() && b->setTextAiReferenceBytes)
    b->setTextAiReferenceBytes(bytes);
}

}  // namespace orv::ui
