#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_color_popup.h"

#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_color_puck.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_tavolozze.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/widgets/colour_cards/design_color_disc_panel.h"
#include "orv_canvas_ui/src/features/design/widgets/colour_cards/pannello_tavolozze.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_popup_card.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/theme/glyph_icon.h"
#include "orv_canvas_ui/src/widgets/popups/carta_accanto_al_bottone.h"
#include "orv_canvas_ui/src/widgets/popups/velo_popup.h"
#include "platform/src/provider_container.h"

namespace orv::ui {
namespace {

// The popup's overlay entry over the editor's window: the veil, and the card that can be
// dragged away from the colour button. It remembers the puck it edits.
class ColorPopupOverlay final : public CartaAccantoAlBottone {
 public:
  ColorPopupOverlay(DesignScreenState& s, QWidget* host, std::optional<QString> puckId)
      : CartaAccantoAlBottone(host, posto(s)), puckId(std::move(puckId)), s_(s) {
    setObjectName(QStringLiteral("popup_colore"));
  }

  std::optional<QString> puckId;

  // Once the overlay is the editor's entry, so that the popup reads the puck it edits.
  void build() {
    DesignScreenState& s = s_;
    DesignScreenState* state = &s;
    const AliveToken alive = s._aliveToken();
    const auto close = [state, alive] {
      if (alive.isAlive()) DesignScreenColorPopup(*state)._hideColorPopup();
    };
    new VeloPopup(close, this);
    const QString key = QStringLiteral("color_") + this->puckId.value_or(QStringLiteral("pen"));
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(12, 4, 12, 14);
    discParams_ = {.color = DesignScreenColorPopup(s)._colorPopupInitial(),
                   .onChanged =
                       [state, alive](std::uint32_t argb) {
                         if (alive.isAlive()) DesignScreenColorPopup(*state)._applyColorPopupColor(argb);
                       },
                   .compact = true};
    disc_ = new DesignColorDiscPanel(discParams_);
    auto* disc = disc_;
    disc->setObjectName(key);
    layout->addWidget(disc);
    panel_ = DesignScreenTavolozze(s)._pannelloTavolozze();
    layout->addWidget(panel_);
    layout->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(column);
    card_ = new SettingsPopupCard(S::current()->t(QStringLiteral("design.color_title")),
                                  glyphIcon(QStringLiteral("\U0001F3A8")), close, scroll);
    metti(QStringLiteral("popup:colore"), card_);
  }

  void refresh() {
    const quint32 colour = DesignScreenColorPopup(s_)._colorPopupInitial();
    if (panel_) panel_->setColore(colour);
    // A code or swatch chosen below moves the disc too; the disc's own turns are left alone.
    if (disc_ && disc_->hsv().toArgb() != colour) {
      discParams_.color = colour;
      disc_->present(discParams_);
    }
  }
  QWidget* card() const { return card_; }

 private:
  // Beside the colour button, read when placed.
  static Posto posto(DesignScreenState& s) {
    return {.bottone = DesignScreenLayout(s)._bottoneDelBridge(&DesignScreenBridge::colorButtonKey),
            .altezza = DesignScreenColorPopup::kHeight,
            .larghezza = DesignScreenColorPopup::kWidth,
            .opzioni = DesignFloatingPopupOptions{true, false, DesignScreenColorPopup::kLeftInset}};
  }

  DesignScreenState& s_;
  PannelloTavolozze* panel_ = nullptr;
  DesignColorDiscPanel* disc_ = nullptr;
  DesignColorDiscPanelParams discParams_;
  SettingsPopupCard* card_ = nullptr;
};

ColorPopupOverlay* colourOverlayOf(const DesignScreenState& s) {
  return dynamic_cast<ColorPopupOverlay*>(
      s._editorPopups.entries[static_cast<std::size_t>(EditorPopup::colour)].data());
}

}  // namespace

bool DesignScreenColorPopup::_colorPopupOpen() const {
  return colourOverlayOf(s_) != nullptr;
}

std::optional<QString> DesignScreenColorPopup::_colorPopupPuckId() const {
  const ColorPopupOverlay* overlay = colourOverlayOf(s_);
  return overlay ? overlay->puckId : std::nullopt;
}

void DesignScreenColorPopup::_toggleColorPopup(const std::optional<QString>& puckId) {
  if (const ColorPopupOverlay* open = colourOverlayOf(s_); open && open->puckId == puckId) {
    _hideColorPopup();
    return;
  }
  QWidget* host = s_._screenWidget ? s_._screenWidget->window() : nullptr;
  if (!host) return;
  // A popup open for another puck closes here too, recording its colour.
  DesignScreenLayout(s_)._chiudiPopupPerAprirne();
  DesignScreenUtils(s_)._chiudiModificaTestoInCanvas();
  auto* overlay = new ColorPopupOverlay(s_, host, puckId);
  // The overlay is the entry before its contents are built: they read the puck it edits.
  s_._editorPopups.entry(EditorPopup::colour) = overlay;
  overlay->build();
  DesignScreenLayout(s_)._mostraPopup(EditorPopup::colour, overlay, [](DesignScreenState& s) {
    DesignScreenColorPopup(s)._hideColorPopup();
  });
}

void DesignScreenColorPopup::_openColorDisc() {
  _toggleColorPopup(std::nullopt);
}

void DesignScreenColorPopup::_openColorDiscForPuck(const QString& puckId) {
  _toggleColorPopup(puckId);
}

void DesignScreenColorPopup::_hideColorPopup() {
  DesignScreenLayout(s_)._chiudiPopup(EditorPopup::colour);
}

void DesignScreenColorPopup::_applyColorPopupColor(quint32 argb) {
  if (const std::optional<QString> puckId = _colorPopupPuckId()) {
    const auto it = std::find_if(s_._colorPucks.begin(), s_._colorPucks.end(),
                                 [&](const InkColorPuckItem& p) { return p.id == *puckId; });
    if (it != s_._colorPucks.end()) *it = it->copyWith(argb);
  }
  DesignScreenColorPuck(s_)._setInkColor(argb);
  _rebuildColorPopup();
}

quint32 DesignScreenColorPopup::_colorPopupInitial() const {
  if (const std::optional<QString> puckId = _colorPopupPuckId())
    for (const InkColorPuckItem& puck : s_._colorPucks)
      if (puck.id == *puckId) return puck.color;
  return CanvasStateAccessors(s_)._toolState().penColor;
}

void DesignScreenColorPopup::_rebuildColorPopup() {
  if (ColorPopupOverlay* overlay = colourOverlayOf(s_)) overlay->refresh();
}

}  // namespace orv::ui
