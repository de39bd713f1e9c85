#pragma once

// Passive sheets: the sheets the engine does not draw right now are shown from ink kept
// when the editor left them.

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "orv_canvas_ui/src/features/design/controllers/design_screen_state.h"
#include "orv_canvas_ui/src/features/design/gpu/inchiostro_del_foglio.h"
#include "platform/src/async.h"

namespace orv {
class Canvas;
class DesignCanvasPainter;
}  // namespace orv

namespace orv::ui {

// Makes the painter of a passive sheet: over the kept ink when one is given (else from the
// vectors alone), for the layers given.
using PittoreDelFoglio =
    std::function<DesignCanvasPainter(const InchiostroDelFoglio* ink, std::vector<DesignLayerPtr> layers)>;

class DesignScreenFogliPassivi {
 public:
  explicit DesignScreenFogliPassivi(DesignScreenState& state) : s_(state) {}

  // Keeps the active sheet's live GPU ink as its passive ink; called before the active
  // sheet changes. Does nothing without an engine, on the mannequin canvas or when the
  // active index is outside the sheets.
  void _tieniInchiostroDelFoglioLasciato();
  // Stores a sheet's kept ink, letting go of the record it replaces, and repaints.
  void _mettiInchiostroDelFoglio(const QString& sheetId, std::shared_ptr<InchiostroDelFoglio> record);
  void _ridipingiIFogliPassivi();

  // The sheet's rectangle in the scene.
  QRectF _rettangoloDelFoglio(int index) const;
  // The sheet-local part of the sheet the screen shows and the view zoom; none off screen.
  std::optional<std::pair<QRectF, double>> _vistaSulFoglio(int index) const;
  // A free canvas always wants a window; else a window from 1.35 without one, and while the
  // zoom stays above 1.25 with one, so zooming around 1.3 never flips the form.
  bool _foglioVuoleFinestra(int index, bool hasWindow) const;
  bool _finestraGiusta(int index, const InchiostroDelFoglio& ink) const;
  // A whole-sheet record fits while the native sizes differ by less than 32 px.
  bool _dellaMisuraDelFoglio(int index, const InchiostroDelFoglio& ink) const;
  // Signature, size, skin age, coverage and kind all fit the view now.
  bool _inchiostroAdatto(int index, const InchiostroDelFoglio& ink) const;

  // One bake after the next frame however many ask; one more when asked during a bake.
  void _chiediCotturaDeiFogli();
  QCoro::Task<void> _cuociFogliPassivi();

  // The kept ink a passive sheet may show (a bake is asked for when it is stale or missing).
  std::shared_ptr<InchiostroDelFoglio> _inchiostroDelFoglioPassivo(int index);
  // Paints a passive sheet as it shows now: its kept ink when usable, inside the ink's
  // window when it has one and with the strokes reaching past the window painted outside
  // it; else its vectors. Asks for a bake when the ink no longer fits the view.
  void _foglioPassivoAdesso(Canvas& canvas, const std::vector<DesignLayerPtr>& layers,
                            const PittoreDelFoglio& pittore, int index, QSizeF size);
  bool _inchiostroCheSiVede(int index) const;
  // Releases kept ink (but the ink on screen, with tieniQuelliAVista) and answers its bytes;
  // the images are freed after the next frame unless subito.
  std::int64_t _lasciaInchiostroDeiFogli(bool subito = false, bool tieniQuelliAVista = false);
  // The bytes of all kept ink.
  std::int64_t _byteDeiFogliFermi() const;

 private:
  // Frees the records' images after the next frame, when no frame may paint them any more.
  void lasciaDopoIlFotogramma(std::vector<std::shared_ptr<InchiostroDelFoglio>> records);

  DesignScreenState& s_;
};

}  // namespace orv::ui
