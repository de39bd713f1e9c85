#include "orv_canvas_ui/src/features/design/canvas/sfumature_sopra_la_tela.h"

#include <QEvent>

#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_sfumature.h"

namespace orv::ui {
namespace {

// The old piece may be running the tap that changed the state: it goes when control returns.
void sostituisci(QPointer<QWidget>& slot, QWidget* next) {
  if (slot) {
    slot->hide();
    slot->deleteLater();
  }
  slot = next;
}

}  // namespace

SfumatureSopraLaTela::SfumatureSopraLaTela(DesignScreenState& state, QWidget* area)
    : QObject(area), s_(state), area_(area) {
  setObjectName(QStringLiteral("sfumature_sopra_la_tela"));
  area_->installEventFilter(this);
  cambi_ = ListenerSubscription(s_._statoSfumature.cambi(), [this] { rebuild(); });
  rebuild();
}

// The panels stand on the editor's screen, beside the canvas area rather than inside it, so
// that a pointer on them never reaches the canvas's own pointer handling.
QWidget* SfumatureSopraLaTela::panelHost() const {
  QWidget* screen = s_._screenWidget;
  return screen && screen->isAncestorOf(area_) ? screen : area_;
}

void SfumatureSopraLaTela::rebuild() {
  DesignScreenSfumature tool(s_);
  sostituisci(anteprima_, tool._anteprimaSfumatura(area_));
  sostituisci(pannello_, tool._pannelloGrigi(panelHost()));
  sostituisci(barra_, tool._barraSfumature(panelHost()));
  place();
  for (QWidget* w : {anteprima_.data(), pannello_.data(), barra_.data()})
    if (w) {
      w->show();
      w->raise();
    }
}

void SfumatureSopraLaTela::place() {
  if (anteprima_) anteprima_->setGeometry(area_->rect());
  if (pannello_) {
    pannello_->adjustSize();
    pannello_->move(72, 150);
  }
  if (barra_) {
    barra_->adjustSize();
    const QSize size = barra_->sizeHint().boundedTo(area_->size());
    barra_->setGeometry((area_->width() - size.width()) / 2, area_->height() - 24 - size.height(),
                        size.width(), size.height());
  }
}

bool SfumatureSopraLaTela::eventFilter(QObject* watched, QEvent* event) {
  if (watched == area_ && event->type() == QEvent::Resize) place();
  return QObject::eventFilter(watched, event);
}

}  // namespace orv::ui
