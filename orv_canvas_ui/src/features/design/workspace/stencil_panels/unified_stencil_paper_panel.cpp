#include "orv_canvas_ui/src/features/design/workspace/stencil_panels/unified_stencil_paper_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

const QString kCarte[] = {QStringLiteral("A4"), QStringLiteral("A3"), QStringLiteral("A2")};

QLabel* titoloCarta(const QString& text, const QColor& color, int size, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont f = label->font();
  f.setPixelSize(size);
  f.setWeight(QFont::DemiBold);
  label->setFont(f);
  label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
  return label;
}

// Replaces `old` (when there is one) by a fresh row widget in the parent's layout; the old
// one goes once the tap that may have asked for this has returned.
QWidget* nuovaRiga(QWidget*& old, QWidget* parent) {
  if (old) {
    old->hide();
    old->deleteLater();
  }
  old = new QWidget(parent);
  auto* row = new QHBoxLayout(old);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  return old;
}

}  // namespace

PaperChip::PaperChip(QString label, bool selected, QColor accent, std::function<void()> onTap,
                     QWidget* parent)
    : QWidget(parent),
      label_(std::move(label)),
      selected_(selected),
      accent_(accent),
      onTap_(std::move(onTap)) {
  setMinimumHeight(30);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAccessibleName(label_);
  if (onTap_) setCursor(Qt::PointingHandCursor);
}

void PaperChip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor fill = selected_ ? accent_ : QColor(90, 102, 120);
  fill.setAlphaF(selected_ ? 0.16 : 0.08);
  painter.setPen(selected_ ? QPen(accent_, 1.2) : QPen(Qt::NoPen));
  painter.setBrush(fill);
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 8, 8);
  QFont f = font();
  f.setPixelSize(12);
  f.setWeight(selected_ ? QFont::DemiBold : QFont::Normal);
  painter.setFont(f);
  QColor ink = selected_ ? accent_ : QColor(13, 17, 23);
  if (!selected_) ink.setAlphaF(0.7);
  painter.setPen(ink);
  painter.drawText(rect().adjusted(4, 0, -4, 0), Qt::AlignCenter | Qt::TextWordWrap, label_);
}

void PaperChip::mousePressEvent(QMouseEvent* event) {
  // The release comes to the widget that took the press.
  if (onTap_)
    event->accept();
  else
    event->ignore();
}

void PaperChip::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (onTap_ && rect().contains(event->position().toPoint())) onTap_();
}

EsportaComeScelta::EsportaComeScelta(QColor accent, QString tier, int count, bool inA4,
                                     std::function<void(bool)> onChange, Haptics& haptics, QWidget* parent)
    : QWidget(parent),
      accent_(accent),
      tier_(std::move(tier)),
      count_(count),
      inA4_(inA4),
      onChange_(std::move(onChange)),
      haptics_(haptics) {
  setObjectName(QStringLiteral("esporta-come-") + tier_);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  column->addWidget(
      titoloCarta(S::current()->t(QStringLiteral("workspace.esporta_come")), accent_, 11, this));
  rebuild();
}

void EsportaComeScelta::rebuild() {
  QWidget* row = nuovaRiga(chips_, this);
  const auto strings = S::current();
  auto* one = new PaperChip(
      strings->t(QStringLiteral("workspace.esporta_un_foglio"), {{"formato", tier_}}), !inA4_, accent_,
      [this] { _scegli(false); }, row);
  one->setObjectName(QStringLiteral("esporta-un-foglio"));
  auto* sheets = new PaperChip(
      strings->t(QStringLiteral("workspace.esporta_fogli_a4"), {{"count", QString::number(count_)}}), inA4_,
      accent_, [this] { _scegli(true); }, row);
  sheets->setObjectName(QStringLiteral("esporta-fogli-a4"));
  row->layout()->addWidget(one);
  row->layout()->addWidget(sheets);
  layout()->addWidget(row);
}

void EsportaComeScelta::_scegli(bool inA4) {
  if (inA4 == inA4_) return;
  haptics_.impact(HapticImpact::light);
  inA4_ = inA4;
  rebuild();
  if (onChange_) onChange_(inA4);
}

UnifiedStencilPaperPanel::UnifiedStencilPaperPanel(ProviderContainer& container, QColor accent,
                                                   WorkspaceMegaSection section, Haptics& haptics,
                                                   QWidget* parent)
    : QWidget(parent), container_(container), accent_(accent), section_(section), haptics_(haptics) {
  setObjectName(QStringLiteral("tp_carta_stencil"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(6);
  title_ = titoloCarta(QString(), accent_, 12, this);
  column->addWidget(title_);
  refresh();
  epochWatch_ = container_.watch(unifiedSelectionEpochProvider, [this](const int&) { refresh(); });
}

void UnifiedStencilPaperPanel::refresh() {
  // In the language of the moment: a new language mounts the editor again, which publishes.
  title_->setText(S::current()->t(QStringLiteral("workspace.formato_foglio")));
  const auto bridge = container_.read(designScreenBridgeProvider);
  const bool editor = section_ == WorkspaceMegaSection::editor;
  const QString tier = editor ? bridge->editorZonePaper : bridge->stencilZonePaper;
  const int sheets = editor ? bridge->editorZonePages : bridge->stencilZonePages;
  const bool inA4 = editor ? bridge->esportaInA4Editor : bridge->esportaInA4Stencil;
  QWidget* row = nuovaRiga(chips_, this);
  const bool canApply = static_cast<bool>(bridge->applyMotherPaperTier);
  for (const QString& carta : kCarte) {
    std::function<void()> tap;
    if (canApply) {
      tap = [this, carta] {
        haptics_.impact(HapticImpact::light);
        const auto now = container_.read(designScreenBridgeProvider);
        if (now->applyMotherPaperTier) now->applyMotherPaperTier(section_, carta);
      };
    }
    auto* chip = new PaperChip(carta, carta == tier, accent_, std::move(tap), row);
    chip->setObjectName(QStringLiteral("carta-") + carta);
    row->layout()->addWidget(chip);
  }
  static_cast<QVBoxLayout*>(layout())->insertWidget(1, row);
  // The choice starts again from the bridge's flag when the tier changes.
  if (scelta_ && (sheets <= 1 || sceltaTier_ != tier)) {
    scelta_->hide();
    scelta_->deleteLater();
    scelta_ = nullptr;
  }
  if (sheets > 1 && !scelta_) {
    const WorkspaceMegaSection section = section_;
    ProviderContainer* c = &container_;
    scelta_ = new EsportaComeScelta(
        accent_, tier, sheets, inA4,
        [c, section](bool on) { c->read(designScreenBridgeProvider)->setEsportaInA4(section, on); }, haptics_,
        this);
    sceltaTier_ = tier;
    layout()->addWidget(scelta_);
  }
}

}  // namespace orv::ui
