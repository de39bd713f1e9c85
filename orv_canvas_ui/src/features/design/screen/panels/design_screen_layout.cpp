#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_simulation.h"
#include "orv_canvas_ui/src/features/design/widgets/colour_cards/tavolozze_memoria.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/popups/un_popup_alla_volta.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"

#include <utility>

namespace orv::ui {

void DesignScreenLayout::_onWorkspaceSectionChanged(WorkspaceMegaSection active) {
  _coverPopupsUnderSection(sezioneCopreLEditor(active));
  if (s_._lastActivatedSection == active) return;
  s_._lastActivatedSection = active;
  _onWorkspaceSectionActivated(active);
}

void DesignScreenLayout::_onWorkspaceSectionActivated(WorkspaceMegaSection section) {
  _chiudiPopup(EditorPopup::brush);
  DesignScreenBridgeZones(s_)._activateMotherZoneSheet(section);
  DesignScreenSimulation(s_)._onSimZoneSectionChange(section);
}

void DesignScreenLayout::_coverPopupsUnderSection(bool covered) {
  EditorPopupEntries& popups = s_._editorPopups;
  for (const EditorPopup popup : kEditorPopupsInClosingOrder) {
    QWidget* entry = popups.entry(popup);
    bool& hidden = popups.hiddenUnderSection(popup);
    if (!entry) {
      hidden = false;
    } else if (covered && !hidden && !entry->isHidden()) {
      hidden = true;
      entry->hide();
      if (std::function<void()> remover = std::exchange(popups.backRemover(popup), nullptr)) remover();
    } else if (!covered && hidden) {
      hidden = false;
      entry->show();
      entry->raise();
      _registraIndietroDelPopup(popup);
    }
  }
}

void DesignScreenLayout::_snack(const QString& message, int duration, bool ok) {
  if (!s_._mounted() || !s_._screenWidget) return;
  AvvisoOpzioni opzioni = AvvisoOpzioni::diErrore(!ok);
  opzioni.durataMs = duration * 1000;
  mostraAvviso(s_._screenWidget, message, std::move(opzioni));
}

void DesignScreenLayout::_snackApiError(const std::exception& error) {
  if (!s_._mounted() || !s_._screenWidget) return;
  mostraAvvisoErroreCanvas(s_._screenWidget, error, S::current()->t(QStringLiteral("common.error")));
}

void DesignScreenLayout::_chiudiPopupPerAprirne() {
  DesignScreenState* state = &s_;
  const void* owner = state;
  UnPopupAllaVolta::iscrivi(owner, [state, owner, alive = s_._aliveToken()] {
    if (alive.isAlive()) {
      DesignScreenLayout(*state)._chiudiPopupDelFoglio();
    } else {
      UnPopupAllaVolta::cancella(owner);
    }
  });
  UnPopupAllaVolta::chiudiTutti();
}

void DesignScreenLayout::_chiudiPopupDelFoglio() {
  for (const EditorPopup popup : kEditorPopupsInClosingOrder) _chiudiPopup(popup);
}

void DesignScreenLayout::_chiudiPopup(EditorPopup popup) {
  QPointer<QWidget>& entry = s_._editorPopups.entry(popup);
  if (!entry) return;
  // However the colour popup closes, the pen colour it leaves counts as used.
  if (popup == EditorPopup::colour)
    TavolozzeMemoria::usato(s_._tenantPrefs, CanvasStateAccessors(s_)._toolState().penColor);
  if (std::function<void()>& remover = s_._editorPopups.backRemover(popup)) {
    remover();
    remover = nullptr;
  }
  entry->hide();
  entry->deleteLater();
  entry = nullptr;
  s_._editorPopups.backAction(popup) = nullptr;
  s_._editorPopups.hiddenUnderSection(popup) = false;
  // Texts are placed while the text popup is open, never after it closed.
  if (popup == EditorPopup::textSettings) DesignScreenUtils(s_)._disarmTextAddMode();
}

void DesignScreenLayout::_mostraPopup(EditorPopup popup, QWidget* overlay,
                                      std::function<void(DesignScreenState&)> close) {
  s_._editorPopups.entry(popup) = overlay;
  s_._editorPopups.hiddenUnderSection(popup) = false;
  overlay->show();
  overlay->raise();
  s_._editorPopups.backAction(popup) = [state = &s_, alive = s_._aliveToken(), close = std::move(close)] {
    if (alive.isAlive()) close(*state);
  };
  _registraIndietroDelPopup(popup);
}

void DesignScreenLayout::_registraIndietroDelPopup(EditorPopup popup) {
  std::function<void()>& remover = s_._editorPopups.backRemover(popup);
  const std::function<void()> previous = std::exchange(remover, nullptr);
  remover = CanvasStateAccessors(s_)
                ._registraOverlayBack(previous, s_._editorPopups.backAction(popup))
                .value_or(nullptr);
}

std::function<std::shared_ptr<WidgetKey>()> DesignScreenLayout::_bottoneDelBridge(
    std::shared_ptr<WidgetKey> DesignScreenBridge::*field) {
  return [state = &s_, alive = s_._aliveToken(), field]() -> std::shared_ptr<WidgetKey> {
    ProviderContainer* container = alive.isAlive() ? state->_container() : nullptr;
    return container && !container->isDisposed() ? (*container->read(designScreenBridgeProvider)).*field
                                                 : nullptr;
  };
}

}  // namespace orv::ui
