#include "orv_canvas_ui/src/features/design/workspace/stencil_panels/stencil_stampa_pannello.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"
#include "orv_canvas_ui/src/features/design/workspace/stencil_panels/pillola_stencil.h"
#include "orv_canvas_ui/src/features/design/workspace/stencil_panels/stencil_controllo_linee.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

const QString kTiers[] = {QStringLiteral("A4"), QStringLiteral("A3"), QStringLiteral("A2")};

QLabel* testo(const QString& text, const QString& key, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  label->setWordWrap(true);
  QFont f = label->font();
  f.setPixelSize(13);
  label->setFont(f);
  return label;
}

}  // namespace

CartaDellaSezione cartaDellaSezione(ProviderContainer& container) {
  const auto bridge = container.read(designScreenBridgeProvider);
  const bool editor =
      container.notifier(workspaceSectionProvider)->state().active == WorkspaceMegaSection::editor;
  return editor ? CartaDellaSezione{bridge->editorZonePaper, bridge->editorZonePages}
                : CartaDellaSezione{bridge->stencilZonePaper, bridge->stencilZonePages};
}

StencilStampaPannello::StencilStampaPannello(ProviderContainer& container, Haptics& haptics,
                                             std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), container_(container), haptics_(haptics), onClose_(std::move(onClose)) {
  setObjectName(QStringLiteral("stencil-stampa-pannello"));
  const auto strings = S::current();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  specchio_ = pillolaStencil(
      specchiato_,
      [this] {
        specchiato_ = !specchiato_;
        specchio_->setSelected(specchiato_);
      },
      strings->t(QStringLiteral("stencil_passi.specchiato")), haptics_, this, QStringLiteral("\u21C6"),
      QStringLiteral("stencil-stampa-specchiato"));
  column->addWidget(specchio_);
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  for (const QString& tier : kTiers) {
    PillolaStencil* pill = pillolaStencil(
        false,
        [this, tier] {
          const auto bridge = container_.read(designScreenBridgeProvider);
          const WorkspaceMegaSection section = container_.notifier(workspaceSectionProvider)->state().active;
          if (bridge->applyMotherPaperTier) bridge->applyMotherPaperTier(section, tier);
          const auto epoch = container_.notifier(unifiedSelectionEpochProvider);
          epoch->setState(epoch->state() + 1);
        },
        tier, haptics_, this, {}, QStringLiteral("stencil-stampa-") + tier);
    tiers_.push_back(pill);
    row->addWidget(pill, 1);
  }
  column->addLayout(row);
  fogli_ = testo({}, QStringLiteral("stencil-stampa-fogli"), this);
  fogli_->setStyleSheet(QStringLiteral("color: #2563EB; font-weight: 600;"));
  column->addWidget(fogli_);
  controllo_ = new StencilControlloLinee(container_.read(designScreenBridgeProvider), this);
  column->addWidget(controllo_);
  column->addWidget(testo(strings->t(QStringLiteral("stencil_passi.stampa_aiuto")),
                          QStringLiteral("stencil-stampa-aiuto"), this));
  stampa_ = new QPushButton(strings->t(QStringLiteral("stencil_passi.stampa_vai")), this);
  stampa_->setObjectName(QStringLiteral("stencil-stampa"));
  stampa_->setFixedHeight(40);
  stampa_->setStyleSheet(QStringLiteral(
      "QPushButton { background: #2563EB; color: white; border-radius: 10px; font-weight: 600; }"
      "QPushButton:disabled { background: rgba(90, 102, 120, 60); color: rgba(13, 17, 23, 120); }"));
  connect(stampa_, &QPushButton::clicked, this, [this] { stampa(); });
  column->addWidget(stampa_);
  epochWatch_ = container_.watch(unifiedSelectionEpochProvider, [this](const int&) { refresh(); });
  sectionWatch_ =
      container_.watch(workspaceSectionProvider, [this](const WorkspaceSectionState&) { refresh(); });
  refresh();
}

void StencilStampaPannello::refresh() {
  const CartaDellaSezione carta = cartaDellaSezione(container_);
  for (PillolaStencil* pill : tiers_) pill->setSelected(pill->label() == carta.tier);
  const auto strings = S::current();
  fogli_->setText(carta.fogli == 1 ? strings->t(QStringLiteral("stencil_passi.foglio_uno"))
                                   : strings->t(QStringLiteral("stencil_passi.fogli"),
                                                {{QStringLiteral("count"), QString::number(carta.fogli)}}));
  stampa_->setEnabled(static_cast<bool>(container_.read(designScreenBridgeProvider)->exportStencilPdf));
}

void StencilStampaPannello::stampa() {
  haptics_.impact(HapticImpact::light);
  const auto bridge = container_.read(designScreenBridgeProvider);
  const std::function<void(bool)> print = bridge->exportStencilPdf;
  const bool mirrored = specchiato_;
  // The popup goes first, taking this panel with it.
  const std::function<void()> close = onClose_;
  if (close) close();
  if (print) print(mirrored);
}

}  // namespace orv::ui
