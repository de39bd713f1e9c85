#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_unified_workspace_popups.h"

#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_toolbar_commands.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_popup_body.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_popup_card.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/settings_section_parts.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/unified_text_ai_bar.h"
#include "orv_canvas_ui/src/features/design/workspace/settings/unified_text_tool_panel.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/theme/glyph_icon.h"
#include "orv_canvas_ui/src/widgets/popups/carta_accanto_al_bottone.h"
#include "platform/src/provider_container.h"

namespace orv::ui {
namespace {

using P = DesignScreenUnifiedWorkspacePopups;

// The popup's overlay entry over the editor's window.
class TextPopupOverlay final : public CartaAccantoAlBottone {
 public:
  TextPopupOverlay(DesignScreenState& s, QWidget* host) : CartaAccantoAlBottone(host, posto(s)) {
    setObjectName(QString::fromLatin1(UnifiedTextToolPanel::kPopupName));
    DesignScreenState* state = &s;
    const AliveToken alive = s._aliveToken();
    ProviderContainer* container = s._container();
    auto* column = new QWidget;
    column->setObjectName(QStringLiteral("impostazioni-testo"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new UnifiedTextToolPanel(*container, alive, column));
    layout->addWidget(new SettingsThinDivider(column));
    layout->addWidget(new UnifiedTextAiBar(*container, alive, column));
    layout->addStretch(1);
    auto* body = new QWidget;
    QScrollArea* scroll = makeSettingsScroll(body);
    // The card's own surface shows through.
    scroll->viewport()->setAutoFillBackground(false);
    column->setAutoFillBackground(false);
    scroll->setWidget(column);
    metti(QString::fromLatin1(P::kTextCard),
          new SettingsPopupCard(
              S::current()->t(QStringLiteral("workspace.unified_cat_text")), glyphIcon(QStringLiteral("T")),
              [state, alive] {
                if (alive.isAlive()) P(*state)._hideUnifiedTextSettingsPopup();
              },
              body));
  }

 private:
  // Right-aligned to the text button, read when placed.
  static Posto posto(DesignScreenState& s) {
    return {.bottone = DesignScreenLayout(s)._bottoneDelBridge(&DesignScreenBridge::textButtonKey),
            .altezza = P::kTextHeight,
            .larghezza = P::kTextWidth,
            .opzioni = DesignFloatingPopupOptions{.anchorPanelRightToButton = true,
                                                  .openRightOfAnchor = false,
                                                  .panelLeftInset = P::kTextLeftInset}};
  }
};

}  // namespace

bool DesignScreenUnifiedWorkspacePopups::_textSettingsPopupOpen() const {
  return s_._editorPopups.entries[static_cast<std::size_t>(EditorPopup::textSettings)] != nullptr;
}

QWidget* DesignScreenUnifiedWorkspacePopups::_buildUnifiedTextSettingsOverlay() {
  QWidget* host = s_._screenWidget ? s_._screenWidget->window() : nullptr;
  ProviderContainer* container = s_._container();
  if (!host || !container || container->isDisposed()) return nullptr;
  return new TextPopupOverlay(s_, host);
}

void DesignScreenUnifiedWorkspacePopups::_openUnifiedTextSettingsPopup() {
  if (_textSettingsPopupOpen()) {
    _hideUnifiedTextSettingsPopup();
    return;
  }
  DesignScreenLayout(s_)._chiudiPopupPerAprirne();
  QWidget* overlay = _buildUnifiedTextSettingsOverlay();
  if (!overlay) return;
  DesignScreenLayout(s_)._mostraPopup(EditorPopup::textSettings, overlay,
                                      [](DesignScreenState& s) { P(s)._hideUnifiedTextSettingsPopup(); });
}

void DesignScreenUnifiedWorkspacePopups::_hideUnifiedTextSettingsPopup() {
  // Closing the popup also disarms tap-to-add, however it closes.
  DesignScreenLayout(s_)._chiudiPopup(EditorPopup::textSettings);
}

void DesignScreenUnifiedWorkspacePopups::_apriStrumentoTesto() {
  if (!_textSettingsPopupOpen()) _openUnifiedTextSettingsPopup();
  if (CanvasStateAccessors(s_)._tool() != DrawTool::text)
    DesignScreenToolbarCommands(s_)._selectCraftTool(QStringLiteral("text"));
}

void DesignScreenUnifiedWorkspacePopups::_chiudiStrumentoTesto() {
  if (_textSettingsPopupOpen()) _hideUnifiedTextSettingsPopup();
  if (CanvasStateAccessors(s_)._tool() == DrawTool::text)
    DesignScreenToolbarCommands(s_)._selectCraftTool(QStringLiteral("pan"));
}

}  // namespace orv::ui
