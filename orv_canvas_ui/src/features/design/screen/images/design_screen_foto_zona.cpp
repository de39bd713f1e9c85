#include "orv_canvas_ui/src/features/design/screen/images/design_screen_foto_zona.h"

#include <QLineF>

#include "orv_canvas_ui/src/features/design/foto_pro/foto_pro_operazioni.h"
#include "orv_canvas_ui/src/features/design/pointer/canvas_pointer_math.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_pointer_core_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/images/curve_sul_livello.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_design_core/src/photo/photo_zona.h"

namespace orv::ui {
namespace {

// Points closer than this share of the stroke's radius to the last one are dropped.
constexpr double kPassoMinimo = 0.2;
// The radius of an outline stroke, in the image's normalised units.
constexpr double kRaggioContorno = 0.04;

}  // namespace

ImageElementPtr DesignScreenFotoZona::_fotoProZonaImmagine() const {
  const FotoProSession& session = s_._fotoProSession;
  if (!session.aperta || !session.zona || session.strumento == ZonaStrumento::nessuno) return nullptr;
  const std::optional<QString> id = editorSideRecord<CurveSulLivello>(s_)->fotoProImmagineId;
  return id ? DesignScreenImageHelpers(s_)._findImageById(*id) : nullptr;
}

QPointF DesignScreenFotoZona::_fotoPuntoImmagine(const ImageElement& image, const PointerEvent& event) const {
  return inImmagine(image, DesignScreenStroke(s_)._sceneFromCanvasGlobal(event));
}

QPointF DesignScreenFotoZona::inImmagine(const ImageElement& image, QPointF scene) const {
  // On another sheet than the active one the image lies in that sheet's own coordinates.
  if (const std::optional<ImageOwner> owner = DesignScreenImageHelpers(s_)._findImageOwner(image.id)) {
    const DesignScreenFloatingSheets sheets(s_);
    scene += sheets._activeSheetCraftOrigin() - sheets._sheetCraftOrigin(owner->sheet);
  }
  return PhotoZona::scenaInImmagine(image.rect(), image.rotation, image.flipX, image.flipY, scene);
}

bool DesignScreenFotoZona::_fotoProLazoOfferto() const {
  if (!s_._contourClosed || s_._contourPoints.size() < 3 || !s_._fotoProSession.aperta) return false;
  const std::optional<QString> id = editorSideRecord<CurveSulLivello>(s_)->fotoProImmagineId;
  return id && DesignScreenImageHelpers(s_)._findImageById(*id);
}

std::function<void()> DesignScreenFotoZona::_fotoProZonaLazo() const {
  if (!_fotoProLazoOfferto()) return {};
  DesignScreenState* state = &s_;
  return [state, alive = s_._aliveToken()] {
    if (!alive.isAlive()) return;
    DesignScreenState& s = *state;
    const std::optional<QString> id = editorSideRecord<CurveSulLivello>(s)->fotoProImmagineId;
    const ImageElementPtr image = id ? DesignScreenImageHelpers(s)._findImageById(*id) : nullptr;
    if (!image || !s._contourClosed || s._contourPoints.size() < 3) return;
    const DesignScreenFotoZona zone(s);
    ZonaTratto outline;
    outline.tipo = ZonaTipo::contorno;
    outline.raggio = kRaggioContorno;
    for (const QPointF& p : s._contourPoints) outline.punti.push_back(zone.inImmagine(*image, p));
    FotoProSession& session = s._fotoProSession;
    setZona(session, session.zona.value_or(ZonaMaschera{}).conTratto(std::move(outline)));
  };
}

bool DesignScreenFotoZona::_fotoProDisegnaContorno() const {
  return s_._fotoProSession.aperta && editorSideRecord<CurveSulLivello>(s_)->fotoProImmagineId &&
         CanvasStateAccessors(s_)._tool() == DrawTool::select &&
         CanvasStateAccessors(s_)._selectionWorkflow() == SelectionWorkflowMode::drawContour;
}

bool DesignScreenFotoZona::_fotoDitoNonDipinge(const PointerEvent& event) const {
  if (canvasPointerIsPenLike(event)) return false;
  if (s_._pencilOnly && s_._stylusSeen) return true;
  if (s_._palmRejection) return CanvasPointerCoreHelpers(s_)._isStylusActive();
  return false;
}

bool DesignScreenFotoZona::_fotoProZonaGiu(const PointerEvent& event) {
  const ImageElementPtr image = _fotoProZonaImmagine();
  if (!image) return false;
  const bool pen = canvasPointerIsPenLike(event);
  if (!pen && s_._activePointerIds.size() > 1) return false;
  if (_fotoDitoNonDipinge(event)) return true;
  const std::shared_ptr<CurveSulLivello> r = editorSideRecord<CurveSulLivello>(s_);
  r->fotoZonaPuntatore = event.pointer;
  r->fotoZonaPenna = pen;
  FotoProSession& session = s_._fotoProSession;
  ZonaTratto stroke;
  stroke.tipo = session.strumento == ZonaStrumento::gomma ? ZonaTipo::gomma : ZonaTipo::pennello;
  stroke.punti = {_fotoPuntoImmagine(*image, event)};
  stroke.raggio = session.raggio;
  setZona(session, session.zona->conTratto(stroke));
  return true;
}

bool DesignScreenFotoZona::_fotoProZonaMuovi(const PointerEvent& event) {
  const std::shared_ptr<CurveSulLivello> r = editorSideRecord<CurveSulLivello>(s_);
  if (r->fotoZonaPuntatore != event.pointer) return false;
  FotoProSession& session = s_._fotoProSession;
  const ImageElementPtr image = _fotoProZonaImmagine();
  const bool handedOver = !canvasPointerIsPenLike(event) && s_._activePointerIds.size() >= 2;
  if (!image || !session.zona || session.zona->tratti.empty() || handedOver) {
    // A second finger hands the gesture over to navigation.
    r->fotoZonaPuntatore.reset();
    return false;
  }
  const ZonaTratto& last = session.zona->tratti.back();
  const QPointF at = _fotoPuntoImmagine(*image, event);
  if (last.punti.empty() || QLineF(last.punti.back(), at).length() >= kPassoMinimo * last.raggio)
    setZona(session, session.zona->conUltimo(last.conPunto(at)));
  return true;
}

bool DesignScreenFotoZona::_fotoProZonaSu(const PointerEvent& event) {
  const std::shared_ptr<CurveSulLivello> r = editorSideRecord<CurveSulLivello>(s_);
  if (r->fotoZonaPuntatore != event.pointer) return false;
  r->fotoZonaPuntatore.reset();
  return true;
}

}  // namespace orv::ui
