#pragma once

// The editor's floating reference window: one picture beside the drawing (a client photo,
// the first personal reference of the style, or the sheet itself rendered again every 3 s),
// its eyedropper that gives the pen a colour of the picture, its moves and two-finger
// resizing, and the pill it shrinks to. Nothing of it is saved.

#include <qcoro/qcorotask.h>

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QWidget>
#include <optional>
#include <set>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/state/fonte_riferimento.h"

namespace orv::ui {

// The window's width and top-left in a canvas area of `area` size (see the editor state's
// `larghezza` and `posizione`).
QRectF finestraRiferimentoRect(QSizeF area, double larghezza, std::optional<QPointF> posizione);

class DesignScreenFinestraRiferimento {
 public:
  explicit DesignScreenFinestraRiferimento(DesignScreenState& state) : s_(state) {}

  // Opens the window, or restores it from the pill; `fonte` is taken even when it has no
  // picture now, `indiceCliente` is kept for later openings.
  void _apriFinestraRiferimento(std::optional<FonteRiferimento> fonte = std::nullopt,
                                std::optional<int> indiceCliente = std::nullopt);
  // The layer over the canvas area that shows the window or its pill, made again on every
  // change of the window's state. Its pieces stand on the editor's screen, so a pointer on
  // them never reaches the canvas.
  QObject* _finestraRiferimentoSopraLaTela(QWidget* area);

  // The picture of the client source: the chosen client reference, else the first with a
  // picture; none otherwise.
  std::optional<QImage> _fotoClienteRiferimento() const;
  // The first personal reference of the style that has a picture.
  std::optional<QImage> _referenceRiferimento() const;
  std::optional<QImage> _immagineRiferimento() const;
  std::set<FonteRiferimento> _fontiRiferimentoPronte() const;

  // Starts the 3-s refresh of the sheet picture while the window is open, not shrunk and
  // shows the sheet; else stops it.
  void _riferimentoSegueIlFoglio();
  QCoro::Task<void> _rifaiFoglioRiferimento();
  // The eyedropper: the colour at those fractions of the shown picture becomes the pen's
  // and the first recent colour; nothing on a transparent pixel.
  void _prendiColoreRiferimento(QPointF frazione);

  // The window's callbacks, given the rectangle it was built at.
  void _onSposta(QRectF builtAt, QPointF delta);
  void _onScala(double factor);
  void _onFonte(FonteRiferimento fonte);
  void _onContagocce();
  void _onRiduci();

 private:
  DesignScreenState& s_;
};

}  // namespace orv::ui
