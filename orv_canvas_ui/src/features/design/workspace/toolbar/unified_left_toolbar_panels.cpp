// The expand panels of the left toolbar: AI jobs, selection modes, symmetry modes and the
// section chips.

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/porta_ai/porta_ai_pannello.h"
#include "orv_canvas_ui/src/features/design/workspace/ai_panels/ai_loading_bar.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/canvas_view_mapping.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/settings_kit_colors.h"
#include "orv_canvas_ui/src/features/design/workspace/kit/toolbar_button.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/ai_slot_rows.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/toolbar_card.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/unified_left_toolbar.h"
#include "orv_canvas_ui/src/features/design/workspace/toolbar/workspace_section_nav_chips.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"

namespace orv::ui {
namespace {

struct ModeItem {
  const char* id;
  const char* glyph;
  const char* labelKey;
};

constexpr ModeItem kSelectModes[] = {
    {"rectangle", "\u25A1", "workspace.sel_mode_rect"}, {"oval", "\u25CB", "workspace.sel_mode_oval"},
    {"freehand", "\u223F", "workspace.sel_mode_lasso"}, {"wand", "\u2728", "workspace.sel_mode_wand"},
    {"mask", "\u25D0", "workspace.sel_mode_mask"},      {"clone", "\u2398", "workspace.sel_mode_clone"},
};

constexpr ModeItem kSymmetryBefore[] = {
    {"sym_v", "\u21CB", "workspace.side_sym_v"},
    {"sym_h", "\u21C5", "workspace.side_sym_h"},
    {"sym_edit", "\u2725", "workspace.sym_edit"},
    {"sym_radial", "\u2743", "design.symmetry_radial"},
};

constexpr ModeItem kSymmetryAfter[] = {
    {"sym_both", "\u271C", "workspace.sym_both"},
    {"sym_prospettiva", "\u2302", "workspace.sym_prospettiva"},
    {"sym_off", "\u2298", "workspace.sym_off"},
};

bool symmetryChipLit(const QString& id, const DesignScreenBridge& b) {
  if (id == QLatin1String("sym_v")) return b.symmetryVertical;
  if (id == QLatin1String("sym_h")) return b.symmetryHorizontal;
  if (id == QLatin1String("sym_edit")) return b.symmetryEditMode;
  if (id == QLatin1String("sym_radial")) return b.symmetryRadial;
  if (id == QLatin1String("sym_both")) return b.symmetryVertical && b.symmetryHorizontal;
  if (id == QLatin1String("sym_prospettiva")) return b.perspectiveActive;
  if (id == QLatin1String("sym_off"))
    return !(b.symmetryVertical || b.symmetryHorizontal || b.symmetryRadial);
  return false;
}

ToolbarButton* modeChip(const ModeItem& item, QWidget* parent) {
  auto* chip = new ToolbarButton(QString::fromUtf8(item.glyph),
                                 S::current()->t(QString::fromLatin1(item.labelKey)), parent);
  chip->setObjectName(QStringLiteral("mode-") + QString::fromLatin1(item.id));
  return chip;
}

}  // namespace

void UnifiedLeftToolbar::buildExpandCard() {
  if (expandCard_) {
    expandCard_->hide();
    expandCard_->deleteLater();
  }
  expandCard_.clear();
  expandHighlights_.clear();
  axisStepper_.clear();
  if (_expanded == _LeftExpandSlot::none) {
    layoutChrome();
    return;
  }
  auto* card = new ToolbarCard(expandClip_);
  card->setObjectName(QStringLiteral("barra_sinistra_pannello"));
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(8, 6, 8, 6);
  row->setSpacing(4);
  const auto pick = [this](const QString& id, bool collapse, bool remember) {
    services_.haptics.impact(HapticImpact::light);
    static const QStringList kept{"sym_v", "sym_h", "sym_radial", "sym_both"};
    if (remember && kept.contains(id)) _lastSymmetryMode = id;
    if (callbacks_.onSelectMode) callbacks_.onSelectMode(id);
    if (collapse) _collapse();
  };
  switch (_expanded) {
    case _LeftExpandSlot::select:
      for (const ModeItem& item : kSelectModes) {
        ToolbarButton* chip = modeChip(item, card);
        const QString id = QString::fromLatin1(item.id);
        chip->setOnTap([pick, id] { pick(id, true, false); });
        row->addWidget(chip);
      }
      break;
    case _LeftExpandSlot::symmetry: {
      const auto addChips = [&](const auto& items) {
        for (const ModeItem& item : items) {
          ToolbarButton* chip = modeChip(item, card);
          const QString id = QString::fromLatin1(item.id);
          chip->setOnTap([pick, id] { pick(id, false, true); });
          expandHighlights_.emplace_back(
              chip, [id](const DesignScreenBridge& b) { return symmetryChipLit(id, b); });
          row->addWidget(chip);
        }
      };
      addChips(kSymmetryBefore);
      auto* stepper = new QWidget(card);
      stepper->setObjectName(QStringLiteral("sym-assi"));
      auto* steps = new QHBoxLayout(stepper);
      steps->setContentsMargins(0, 0, 0, 0);
      auto* minus = new ToolbarButton(QStringLiteral("\u2212"), QString(), stepper);
      minus->setObjectName(QStringLiteral("sym-assi-meno"));
      auto* value = new QLabel(stepper);
      value->setObjectName(QStringLiteral("sym-assi-valore"));
      auto* plus = new ToolbarButton(QStringLiteral("+"), QString(), stepper);
      plus->setObjectName(QStringLiteral("sym-assi-piu"));
      for (auto [b, delta] : {std::pair{minus, -1}, std::pair{plus, 1}}) {
        b->setOnTap([this, delta = delta] {
          services_.haptics.impact(HapticImpact::light);
          if (const auto now = bridge(); now->stepSymmetryAxes) now->stepSymmetryAxes(delta);
        });
      }
      steps->addWidget(minus);
      steps->addWidget(value);
      steps->addWidget(plus);
      row->addWidget(stepper);
      axisStepper_ = stepper;
      addChips(kSymmetryAfter);
      break;
    }
    case _LeftExpandSlot::sections: {
      const WorkspaceMegaSection current = services_.container.read(workspaceSectionProvider).active;
      row->addWidget(new WorkspaceSectionNavChips(
          current,
          [this](WorkspaceMegaSection section) {
            if (callbacks_.onSection) callbacks_.onSection(section);
            _collapse();
          },
          std::nullopt, services_.haptics, card));
      break;
    }
    case _LeftExpandSlot::ai: {
      // The AI gateway, with the loading bar of the jobs under its tiles.
      const auto piede = [this](QWidget* parent) -> QWidget* {
        const auto b = bridge();
        AiLoadingBarInputs in;
        in.colore = 0xFF8B5CF6;
        in.icona = QStringLiteral("\u2726");
        in.larghezza = 360;
        in.timers = &services_.timers;
        in.inCorso = b->projectRunningJobs;
        in.inCorso.insert(in.inCorso.end(), b->personalRunningJobs.begin(), b->personalRunningJobs.end());
        for (const StencilJobBridgeItem& job : b->stencilRunningJobs) {
          AiJobBridgeItem item;
          item.jobId = job.jobId;
          item.label = job.label;
          item.progress = job.progress;
          item.startedAt = job.startedAt;
          item.kind = QStringLiteral("stencil");
          item.tile = job.tile;
          item.error = job.error;
          in.inCorso.push_back(std::move(item));
        }
        in.pronti = b->projectReadyItems;
        in.pronti.insert(in.pronti.end(), b->personalReadyItems.begin(), b->personalReadyItems.end());
        ProviderContainer* c = &services_.container;
        in.onDismiss = [c](const AiJobBridgeItem& item) {
          const auto now = c->read(designScreenBridgeProvider);
          const bool personal = std::ranges::any_of(
              now->personalReadyItems, [&](const AiJobBridgeItem& p) { return p.jobId == item.jobId; });
          const auto& dismiss = personal ? now->dismissPersonalReady : now->dismissAiJob;
          if (dismiss) dismiss(item.jobId);
        };
        in.onPlace = [c](const AiJobBridgeItem& item, QPointF at) {
          const auto now = c->read(designScreenBridgeProvider);
          if (now->placeAiResultAtScreen && item.imageUrl)
            now->placeAiResultAtScreen(*item.imageUrl, item.label, at, item.kind == QLatin1String("stencil"));
        };
        // A tap places the result in the middle of the canvas on screen.
        in.puntoDelTocco = [c] { return canvasViewGlobalCentre(*c->read(designScreenBridgeProvider)); };
        return new AiLoadingBar(std::move(in), parent);
      };
      auto* scroll = new QScrollArea(card);
      scroll->setObjectName(QStringLiteral("porta_ai_scorri"));
      scroll->setWidgetResizable(true);
      scroll->setFrameShape(QFrame::NoFrame);
      scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      scroll->setMinimumSize(360, 520);
      scroll->setWidget(new PortaAiPannello(
          services_.container, services_.haptics, [this] { _collapse(); }, piede));
      row->addWidget(scroll);
      break;
    }
    case _LeftExpandSlot::none:
      break;
  }
  expandCard_ = card;
  card->show();
  updateExpandHighlights();
  layoutChrome();
}

void UnifiedLeftToolbar::updateExpandHighlights() {
  const auto b = bridge();
  for (auto& [chip, lit] : expandHighlights_) chip->setHighlighted(lit(*b));
  if (!axisStepper_) return;
  axisStepper_->setVisible(b->symmetryRadial && b->symmetryEditMode);
  if (auto* value = axisStepper_->findChild<QLabel*>(QStringLiteral("sym-assi-valore")))
    value->setText(QString::number(b->symmetryAxes));
}

}  // namespace orv::ui
