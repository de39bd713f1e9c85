#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_matita.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_toolbar_commands.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_brush_popup.h"
#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_color_popup.h"
#include "orv_canvas_ui/src/features/design/widgets/brush_cards/menu_rapido_matita.h"
#include "orv_canvas_ui/src/i18n/app_localizations_scope.h"

namespace orv::ui {
namespace {

// Spans the overlay under the ring and lets every event through to what lies below; a press
// or the start of a drag anywhere outside the ring closes the menu. The ring is its sibling
// (a child would let no click through either) and goes with it.
class FuoriDalMenu : public QWidget {
 public:
  FuoriDalMenu(QWidget* overlay, std::function<void()> close) : QWidget(overlay), close_(std::move(close)) {
    setObjectName(QStringLiteral("menu-matita-fuori"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(overlay->rect());
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~FuoriDalMenu() override { delete ring.data(); }
  QPointer<QWidget> ring;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type t = event->type();
    const bool press = t == QEvent::MouseButtonPress || t == QEvent::TouchBegin || t == QEvent::TabletPress;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!press || !widget || !ring || !close_ || widget == ring || ring->isAncestorOf(widget)) return false;
    // Closing only hides and schedules the deletion, so this filter may run on; the event
    // goes on to its target.
    const std::function<void()> close = std::exchange(close_, nullptr);
    close();
    return false;
  }
  void hideEvent(QHideEvent*) override {
    if (ring) ring->hide();
  }

 private:
  std::function<void()> close_;
};

QWidget* overlayAbove(DesignScreenState& s) {
  QWidget* stack = s._canvasStackKey.widget();
  return stack ? stack->window() : nullptr;
}

}  // namespace

void DesignScreenMatita::_onPencilStringi(std::optional<QPointF> point) {
  if (!s_._mounted()) return;
  if (s_._matitaPreferenze && !s_._matitaPreferenze->stringiMenu.value()) return;
  _chiudiMenuMatita();
  QWidget* overlay = overlayAbove(s_);
  if (!overlay) return;
  const QSizeF screen = overlay->size();
  const QPointF centre = MenuRapidoMatita::centroDentro(
      point.value_or(QPointF(screen.width() / 2, screen.height() / 2)), screen);
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  auto* fuori = new FuoriDalMenu(overlay, [state, alive] {
    if (alive.isAlive()) DesignScreenMatita(*state)._chiudiMenuMatita();
  });
  const MatitaPreferenze::Voci voci =
      s_._matitaPreferenze ? s_._matitaPreferenze->voci.value() : MatitaPreferenze::vociPredefinite();
  const auto testi = [overlay](const QString& key) { return AppLocalizationsScope::of(overlay)->t(key); };
  auto* ring = new MenuRapidoMatita(
      voci, CanvasStateAccessors(s_)._toolState().penColor,
      [state, alive](VoceMenuMatita voce) {
        if (alive.isAlive()) DesignScreenMatita(*state)._voceMatita(voce);
      },
      testi, overlay);
  fuori->ring = ring;
  const QPointF topLeft = centre - QPointF(MenuRapidoMatita::kLato / 2.0, MenuRapidoMatita::kLato / 2.0);
  ring->move(static_cast<int>(std::round(topLeft.x())), static_cast<int>(std::round(topLeft.y())));
  fuori->show();
  fuori->raise();
  ring->show();
  ring->raise();
  s_._menuMatita = fuori;
}

void DesignScreenMatita::_chiudiMenuMatita() {
  QWidget* open = s_._menuMatita.data();
  s_._menuMatita.clear();
  if (!open) return;
  open->hide();
  open->deleteLater();
}

void DesignScreenMatita::_voceMatita(VoceMenuMatita voce) {
  _chiudiMenuMatita();
  DesignScreenToolbarCommands tools(s_);
  DesignScreenLayersMgmt history(s_);
  switch (voce) {
    case VoceMenuMatita::pennello:
      tools._selectCraftTool(QStringLiteral("brush"));
      break;
    case VoceMenuMatita::gomma:
      tools._selectCraftTool(QStringLiteral("eraser"));
      break;
    case VoceMenuMatita::colore:
      DesignScreenColorPopup(s_)._openColorDisc();
      break;
    case VoceMenuMatita::annulla:
      if (history._puoAnnullare()) history._undoLast();
      break;
    case VoceMenuMatita::rifai:
      if (history._puoRipristinare()) history._redoLast();
      break;
    case VoceMenuMatita::selezione:
      tools._selectCraftTool(QStringLiteral("lasso"));
      break;
    case VoceMenuMatita::astuccio:
      if (CanvasStateAccessors(s_)._tool() != DrawTool::pen) tools._selectCraftTool(QStringLiteral("brush"));
      if (!DesignScreenBrushPopup(s_)._brushPopupOpen()) DesignScreenBrushPopup(s_)._toggleBrushPopup();
      break;
  }
}

}  // namespace orv::ui
