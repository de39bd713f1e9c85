#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings.h"

#include <QKeyEvent>
#include <QWidget>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/pointer/text_entry_focus.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_toolbar_commands.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layer_panel.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_needle_picker.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_sfumature.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selection_hud.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_preferences.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_portfolio.h"
#include "orv_canvas_ui/src/widgets/popups/copre_la_finestra.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"

namespace orv::ui {

QString testoDiametroPennello(double value) {
  return QStringLiteral("⌀ ") + QString::number(value, 'f', 1) + QStringLiteral(" px");
}

bool DesignScreenSettings::_onEditorShortcutKey(const QKeyEvent& event) {
  const DesignNavSection nav = CanvasStateAccessors(s_)._navSection();
  if (nav != DesignNavSection::editor && nav != DesignNavSection::mannequin) return false;
  // A held key comes again as presses marked auto-repeat, which repeat the command.
  if (event.type() != QEvent::KeyPress) return false;
  const bool shift = event.modifiers() & Qt::ShiftModifier;
  if (event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return commandKey(event.key(), shift);
  if (tastieraCedutaAllaScrittura()) return false;
  return plainKey(event.key());
}

bool DesignScreenSettings::commandKey(int key, bool shift) {
  // Save answers even while typing.
  if (key == Qt::Key_S) {
    DesignScreenSettingsPortfolio portfolio(s_);
    if (s_.portfolioProjectId) {
      portfolio._quickSavePortfolio();
    } else {
      portfolio._saveToPortfolio();
    }
    return true;
  }
  const bool known = key == Qt::Key_Z || key == Qt::Key_Y || key == Qt::Key_D ||
                     (key == Qt::Key_E && !shift) || key == Qt::Key_BracketLeft ||
                     key == Qt::Key_BracketRight || key == Qt::Key_C || key == Qt::Key_X || key == Qt::Key_V;
  if (!known || tastieraCedutaAllaScrittura()) return false;
  DesignScreenLayersMgmt layers(s_);
  switch (key) {
    case Qt::Key_Z:
      if (!shift && layers._puoAnnullare()) layers._undoLast();
      if (shift && layers._puoRipristinare()) layers._redoLast();
      break;
    case Qt::Key_Y:
      if (layers._puoRipristinare()) layers._redoLast();
      break;
    case Qt::Key_D:
      DesignScreenLayerPanel(s_)._duplicateLayerAt(CanvasStateAccessors(s_)._docActiveLayerIdx());
      break;
    case Qt::Key_E:
      DesignScreenLayerPanel(s_)._mergeDown();
      break;
    case Qt::Key_C:
      DesignScreenSelectionHud(s_)._copySelectedToClipboard();
      break;
    case Qt::Key_X:
      DesignScreenSelectionHud(s_)._cutSelectedToClipboard();
      break;
    case Qt::Key_V:
      DesignScreenSelectionHud(s_)._pasteClipboardOrLayer();
      break;
    default:
      moveActiveLayer(key == Qt::Key_BracketLeft ? -1 : 1);
  }
  return true;
}

void DesignScreenSettings::moveActiveLayer(int step) {
  CanvasStateAccessors a(s_);
  const int count = static_cast<int>(a._docLayers()->length());
  const int active = a._docActiveLayerIdx();
  const int target = std::clamp(active + step, 0, std::max(0, count - 1));
  if (target == active) return;
  // The reorder counts its drop position with the layer still in place: one step up drops
  // the layer above the next one.
  DesignScreenLayersMgmt(s_)._reorderLayer(active, target > active ? target + 1 : target);
}

bool DesignScreenSettings::plainKey(int key) {
  DesignScreenMetalPointer tools(s_);
  switch (key) {
    case Qt::Key_B:
      tools._applyDrawTool(DrawTool::pen);
      return true;
    case Qt::Key_E:
      tools._applyDrawTool(DrawTool::eraser);
      return true;
    case Qt::Key_P:
      tools._applyDrawTool(DrawTool::pan);
      return true;
    case Qt::Key_V:
      DesignScreenToolbarCommands(s_)._enterUniversalSelect();
      return true;
    case Qt::Key_N:
      DesignScreenNeedlePicker(s_)._openNeedlePicker();
      return true;
    case Qt::Key_G:
      DesignScreenSfumature(s_)._apriSfumature();
      return true;
    case Qt::Key_Delete:
    case Qt::Key_Backspace: {
      const CanvasStateAccessors a(s_);
      if (a._docLayers()->length() >= 2) DesignScreenLayersMgmt(s_)._removeLayer(a._docActiveLayerIdx());
      return true;
    }
    case Qt::Key_BracketLeft:
    case Qt::Key_BracketRight: {
      const double shown = _stepBrushSize(key == Qt::Key_BracketLeft ? -1 : 1);
      AvvisoOpzioni options;
      options.durataMs = kSizeHudMs;
      mostraAvviso(s_._screenWidget, testoDiametroPennello(shown), options);
      return true;
    }
    default:
      return false;
  }
}

double DesignScreenSettings::_stepBrushSize(int step) {
  CanvasStateAccessors a(s_);
  DesignScreenMetalPointer metal(s_);
  if (a._tool() == DrawTool::eraser) {
    a._eraserWidth(a._eraserWidth() + step);
    if (a._metalCanvasOverlayVisible()) metal._syncMetalEraserConfig();
    DesignScreenPreferences(s_)._saveEraserPrefs();
    return a._eraserWidth() * 2;
  }
  a._penWidth(std::clamp(a._penWidth() + step, 0.5, 200.0));
  if (a._metalCanvasOverlayVisible() && (a._tool() == DrawTool::pen || a._tool() == DrawTool::machine))
    metal._syncMetalBrushConfig();
  return a._penWidth();
}

DesignScreenShortcutFilter::DesignScreenShortcutFilter(DesignScreenState& state, QWidget* screen)
    : QObject(screen), s_(state), screen_(screen) {
  screen->installEventFilter(this);
  watchWindow();
}

void DesignScreenShortcutFilter::watchWindow() {
  QWidget* window = screen_->window();
  if (window == window_) return;
  if (window_) window_->removeEventFilter(this);
  window_ = window != screen_ ? window : nullptr;
  if (window_) window_->installEventFilter(this);
}

bool DesignScreenShortcutFilter::eventFilter(QObject* watched, QEvent* event) {
  if (watched == screen_ && (event->type() == QEvent::Show || event->type() == QEvent::ParentChange))
    watchWindow();
  if (event->type() == QEvent::KeyPress && s_._mounted() && reachesEditor(*watched) &&
      DesignScreenSettings(s_)._onEditorShortcutKey(static_cast<const QKeyEvent&>(*event)))
    return true;
  return QObject::eventFilter(watched, event);
}

bool DesignScreenShortcutFilter::reachesEditor(const QObject& step) const {
  // A key goes to the focused widget, then up through its parents while none takes it, and
  // the application's own key handlers see it first. It is taken where it reaches the
  // screen, or the window when it was typed on the chrome around the screen.
  const QWidget* window = screen_->window();
  if ((&step != screen_ && &step != window) || !screen_->isVisible()) return false;
  // Under a page or dialog over the whole window the editor is hidden.
  if (finestraCoperta(*window)) return false;
  // A screen that takes no pointer lies under a section laid over it: the keys are that
  // section's, even with the focus left on the screen.
  for (const QWidget* w = screen_; w && w != window; w = w->parentWidget()) {
    if (w->testAttribute(Qt::WA_TransparentForMouseEvents)) return false;
  }
  const QWidget* origin = window->focusWidget() ? window->focusWidget() : window;
  if (origin == window || screen_->isAncestorOf(origin)) return true;
  const auto branch = [window](const QWidget* w) {
    while (w->parentWidget() && w->parentWidget() != window) w = w->parentWidget();
    return w;
  };
  return branch(origin) == branch(screen_) && !tastieraCedutaAllaScrittura();
}

}  // namespace orv::ui
