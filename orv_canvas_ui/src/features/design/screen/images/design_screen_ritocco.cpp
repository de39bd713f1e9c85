#include "orv_canvas_ui/src/features/design/screen/images/design_screen_ritocco.h"

#include <QLineF>
#include <algorithm>
#include <utility>

#include "orv_canvas_ui/src/features/design/foto_pro/ritocco_operazioni.h"
#include "orv_canvas_ui/src/features/design/foto_pro/ritocco_panel.h"
#include "orv_canvas_ui/src/features/design/pointer/canvas_pointer_math.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/images/curve_sul_livello.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_foto_pro.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_foto_zona.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_commit.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_raster_edit.h"
#include "orv_canvas_ui/src/features/design/screen/images/ritocco_record.h"
#include "orv_canvas_ui/src/features/design/screen/images/screen_image_pose.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/photo/photo_gpu.h"
#include "orv_design_core/src/photo/ritocco_gpu.h"
#include "platform/src/async.h"

namespace orv::ui {
namespace {

std::shared_ptr<RitoccoRecord> ritoccoRecord(DesignScreenState& s) {
  return editorSideRecord<RitoccoRecord>(s);
}

std::optional<QString> layerOf(DesignScreenState& s, const QString& imageId) {
  const std::optional<ImageOwner> owner = DesignScreenImageHelpers(s)._findImageOwner(imageId);
  if (!owner || !owner->layer) return std::nullopt;
  return owner->layer->id;
}

QPointF inPixel(QPointF normalised, const QImage& image) {
  return {normalised.x() * image.width(), normalised.y() * image.height()};
}

// Serials of working copies, smudge bytes and conversions: never 0, never given twice.
std::uint64_t nuovaSerie() {
  static std::uint64_t last = 0;
  return ++last;
}

// Pixels an apply may replace: still the ones it started from.
bool stessiPixel(const QImage& now, const QImage& before) {
  return now.cacheKey() == before.cacheKey() || now == before;
}

// The working copy's bytes, read on a worker, kept only for the copy they were read from.
QCoro::Task<void> leggiSorgente(DesignScreenState* s, AliveToken alive, QImage lavoro, std::uint64_t serie) {
  auto read = [lavoro] { return uiImageToRgbaBytes(lavoro); };
  std::optional<RgbaBytes> bytes = co_await runOnWorker(std::move(read));
  if (!alive.isAlive()) co_return;
  const std::shared_ptr<RitoccoRecord> r = ritoccoRecord(*s);
  if (r->lavoroSerie != serie) co_return;
  r->sorgente = std::move(bytes);
}

// The smudge bytes as an image, made on a worker; shown only while they are still the
// bytes of the same stroke on the same working copy.
QCoro::Task<void> convertiSfumino(DesignScreenState* s, AliveToken alive, RgbaBytes bytes, QSize size,
                                  std::uint64_t conversione, std::uint64_t sfumino, std::uint64_t lavoro,
                                  QString id) {
  auto convert = [bytes = std::move(bytes), size] {
    return imageFromRgba8888(bytes, size.width(), size.height());
  };
  std::optional<QImage> shown = co_await runOnWorker(std::move(convert));
  if (!alive.isAlive()) co_return;
  const std::shared_ptr<RitoccoRecord> r = ritoccoRecord(*s);
  // Retouch was closed meanwhile: the record is a new one.
  if (r->conversione != conversione) co_return;
  r->conversione = 0;
  const bool again = std::exchange(r->conversioneVoluta, false);
  if (shown && r->sfuminoSerie == sfumino && r->lavoroSerie == lavoro && s->_ritoccoSession.immagineId == id)
    s->_pixelPreview->show(id, *shown);
  if (again) DesignScreenRitocco(*s)._ritoccoMostra();
}

// The whole smudge stroke on the pixels, for a worker.
std::optional<QImage> sfumaTutto(const QImage& worked, const ZonaTratto& stroke, double forza) {
  std::optional<RgbaBytes> bytes = uiImageToRgbaBytes(worked);
  if (!bytes) return std::nullopt;
  std::vector<QPointF> points;
  for (const QPointF& p : stroke.punti) points.push_back(inPixel(p, worked));
  RitoccoSfumino::applica(*bytes, worked.width(), worked.height(), points, stroke.pressioni,
                          stroke.raggio * worked.width(), forza);
  return imageFromRgba8888(*bytes, worked.width(), worked.height());
}

}  // namespace

ImageElementPtr DesignScreenRitocco::_ritoccoImmagine() const {
  const RitoccoSession& session = s_._ritoccoSession;
  if (!session.immagineId || session.busy) return nullptr;
  return DesignScreenImageHelpers(s_)._findImageById(*session.immagineId);
}

QCoro::Task<void> DesignScreenRitocco::_ritoccoApri() {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  CanvasStateAccessors a(s);
  std::optional<QString> id = DesignScreenFotoPro(s)._fotoProImmagineId();
  if (!id) id = a._selectedImageId();
  const ImageElementPtr target = id ? DesignScreenImageHelpers(s)._findImageById(*id) : nullptr;
  if (!target || !target->image || target->image->isNull()) {
    DesignScreenLayout(s)._snack(S::current()->t(QStringLiteral("design.ritocco_serve_immagine")));
    co_return;
  }
  co_await PhotoGpu::ensureLoaded();
  if (!alive.isAlive()) co_return;
  if (a._tool() != DrawTool::select) a._tool(DrawTool::select);
  if (a._selectionRasterMode() != SelectionRasterMode::none)
    DesignScreenImageRasterEdit(s)._onSelectionRasterMode(SelectionRasterMode::none);
  DesignScreenFotoPro(s)._stencilManoChiudi();
  // Past the wait only `s` is used: this wrapper may be gone.
  DesignScreenRitocco retouch(s);
  retouch._ritoccoChiudi();
  // The element is looked up again: it may have gone while the shaders loaded.
  const ImageElementPtr now = DesignScreenImageHelpers(s)._findImageById(target->id);
  if (!now || !now->image) co_return;
  apri(s._ritoccoSession, now->id);
  if (a._selectedImageId() != now->id) DesignScreenImageHelpers(s)._selectImageState(now->id);
  retouch._ritoccoCarica(*now->image);
  retouch.apriPannello();
  DesignScreenMetalDocSync(s)._metalDocScheduleSync();
  DesignScreenBridgeSelectionSync(s)._syncUnifiedSelectionBridge();
}

void DesignScreenRitocco::_ritoccoChiudi() {
  RitoccoSession& session = s_._ritoccoSession;
  const bool hadTarget = session.immagineId.has_value();
  chiudi(session);
  const std::shared_ptr<RitoccoRecord> r = ritoccoRecord(s_);
  FotoPannelloSpostabile* panel = std::exchange(r->pannello, nullptr);
  *r = RitoccoRecord{};
  if (panel) {
    panel->hide();
    panel->deleteLater();
  }
  if (!hadTarget) return;
  if (!DesignScreenFotoPro(s_)._fotoProImmagineId() && !s_._stencilManoSession.aperta)
    s_._pixelPreview->clear();
  DesignScreenMetalDocSync(s_)._metalDocScheduleSync();
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenRitocco::_ritoccoTornaASistema() {
  const std::optional<QString> target = s_._ritoccoSession.immagineId;
  _ritoccoChiudi();
  if (target && CanvasStateAccessors(s_)._selectedImageId() != *target)
    DesignScreenImageHelpers(s_)._selectImageState(*target);
  DesignScreenImageRasterEdit(s_)._onSelectionRasterMode(SelectionRasterMode::curves);
}

void DesignScreenRitocco::_ritoccoCarica(const QImage& pixels) {
  const RitoccoSession& session = s_._ritoccoSession;
  if (!session.immagineId) return;
  const std::shared_ptr<RitoccoRecord> r = ritoccoRecord(s_);
  r->lavoro = PhotoGpu::downscaled(pixels, RitoccoRecord::kLatoLavoro)
                  .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  r->lavoroSerie = nuovaSerie();
  r->sorgente.reset();
  r->inCorso.reset();
  s_._pixelPreview->show(*session.immagineId, r->lavoro->copy());
  startUnawaited(u"ZR Design: ", leggiSorgente(&s_, s_._aliveToken(), *r->lavoro, r->lavoroSerie));
}

void DesignScreenRitocco::_ritoccoDopoPixel(const ImageElement& image) {
  const RitoccoSession& session = s_._ritoccoSession;
  if (session.immagineId != image.id || session.busy || !image.image) return;
  _ritoccoCarica(*image.image);
}

double DesignScreenRitocco::_ritoccoPressione(const PointerEvent& event) {
  if (!canvasPointerIsPenLike(event)) return 1;
  return std::clamp(DesignScreenLayersMgmt(s_)._pointerPressure(event), 0.0, 1.0);
}

bool DesignScreenRitocco::_ritoccoGiu(const PointerEvent& event) {
  const ImageElementPtr image = _ritoccoImmagine();
  const std::shared_ptr<RitoccoRecord> r = ritoccoRecord(s_);
  const bool pen = canvasPointerIsPenLike(event);
  if (!image || !r->lavoro || (!pen && s_._activePointerIds.size() > 1)) return false;
  const DesignScreenFotoZona zone(s_);
  if (zone._fotoDitoNonDipinge(event)) return true;
  const RitoccoSession& session = s_._ritoccoSession;
  const QPointF at = zone._fotoPuntoImmagine(*image, event);
  const double pressure = _ritoccoPressione(event);
  ZonaTratto stroke;
  stroke.punti = {at};
  stroke.raggio = session.raggio;
  if (pen) stroke.pressioni = std::vector<double>{pressure};
  if (session.strumento == RitoccoStrumento::sfumino) {
    // Smudge carries the working copy's own colours: without them there is nothing to carry.
    if (!r->sorgente) return true;
    r->sfumino = *r->sorgente;
    r->sfuminoSerie = nuovaSerie();
    r->pennelloSfumino.emplace(session.forza, session.raggio * r->lavoro->width());
    r->pennelloSfumino->tocca(*r->sfumino, r->lavoro->width(), r->lavoro->height(), inPixel(at, *r->lavoro),
                              pressure);
  }
  r->puntatore = event.pointer;
  r->penna = pen;
  r->tratto = std::move(stroke);
  r->inCorso.reset();
  _ritoccoMostra();
  return true;
}

void DesignScreenRitocco::annullaTratto() {
  const std::shared_ptr<RitoccoRecord> r = ritoccoRecord(s_);
  r->puntatore.reset();
  r->tratto.reset();
  r->inCorso.reset();
  r->pennelloSfumino.reset();
  r->sfumino.reset();
  r->sfuminoSerie = 0;
  if (r->lavoro && s_._ritoccoSession.immagineId)
    s_._pixelPreview->show(*s_._ritoccoSession.immagineId, r->lavoro->copy());
}

bool DesignScreenRitocco::_ritoccoMuovi(const PointerEvent& event) {
  const std::shared_ptr<RitoccoRecord> r = ritoccoRecord(s_);
  if (!r->puntatore || *r->puntatore != event.pointer) return false;
  const ImageElementPtr image = _ritoccoImmagine();
  // A second finger cancels a finger's stroke; a pen goes on whatever the fingers do.
  if (!image || !r->tratto || !r->lavoro || (!r->penna && s_._activePointerIds.size() >= 2)) {
    annullaTratto();
    return false;
  }
  const QPointF at = DesignScreenFotoZona(s_)._fotoPuntoImmagine(*image, event);
  if (QLineF(r->tratto->punti.back(), at).length() < RitoccoRecord::kPassoMinimo * r->tratto->raggio)
    return true;
  const double pressure = _ritoccoPressione(event);
  r->tratto = r->tratto->conPunto(at, pressure);
  if (r->pennelloSfumino && r->sfumino)
    r->pennelloSfumino->tocca(*r->sfumino, r->lavoro->width(), r->lavoro->height(), inPixel(at, *r->lavoro),
                              pressure);
  _ritoccoMostra();
  return true;
}

bool DesignScreenRitocco::_ritoccoSu(const PointerEvent& event) {
  const std::shared_ptr<RitoccoRecord> r = ritoccoRecord(s_);
  if (!r->puntatore || *r->puntatore != event.pointer) return false;
  r->puntatore.reset();
  s_._pointerViewportPositions.erase(event.pointer);
  std::optional<ZonaTratto> stroke = std::exchange(r->tratto, std::nullopt);
  r->inCorso.reset();
  r->pennelloSfumino.reset();
  r->sfumino.reset();
  r->sfuminoSerie = 0;
  if (stroke) startUnawaited(u"ZR Design: ", _ritoccoApplica(std::move(*stroke)));
  return true;
}

void DesignScreenRitocco::_ritoccoMostra() {
  const RitoccoSession& session = s_._ritoccoSession;
  const std::shared_ptr<RitoccoRecord> r = ritoccoRecord(s_);
  if (!session.immagineId || !r->lavoro || !r->tratto) return;
  if (session.strumento != RitoccoStrumento::sfumino) {
    if (!r->inCorso || !r->inCorso->per(session.gamma, session.strumento, session.forza, session.morbido))
      r->inCorso = std::make_shared<RitoccoInCorso>(*r->lavoro, session.gamma, session.strumento,
                                                    session.forza, session.morbido);
    if (std::optional<QImage> shown = r->inCorso->aggiorna(*r->tratto))
      s_._pixelPreview->show(*session.immagineId, *shown);
    return;
  }
  if (!r->sfumino) return;
  // One conversion at a time, and at most one more after it.
  if (r->conversione) {
    r->conversioneVoluta = true;
    return;
  }
  r->conversione = nuovaSerie();
  startUnawaited(u"ZR Design: ",
                 convertiSfumino(&s_, s_._aliveToken(), *r->sfumino, r->lavoro->size(), r->conversione,
                                 r->sfuminoSerie, r->lavoroSerie, *session.immagineId));
}

QCoro::Task<void> DesignScreenRitocco::_ritoccoApplica(ZonaTratto stroke) {
  // Only `s` is used past the wait: this wrapper may be gone by then.
  DesignScreenState& s = s_;
  RitoccoSession& session = s._ritoccoSession;
  if (!session.immagineId) co_return;
  const QString id = *session.immagineId;
  const ImageElementPtr target = DesignScreenImageHelpers(s)._findImageById(id);
  if (!target || !target->image) co_return;
  const RitoccoStrumento tool = session.strumento;
  const AliveToken alive = s._aliveToken();
  setBusy(session, true);
  const QImage before = *target->image;
  const QImage worked = std::max(before.width(), before.height()) <= RitoccoRecord::kLatoMassimo
                            ? before
                            : PhotoGpu::downscaled(before, RitoccoRecord::kLatoMassimo);
  std::optional<QImage> result;
  if (tool == RitoccoStrumento::sfumino) {
    auto smudge = [worked, stroke, forza = session.forza] { return sfumaTutto(worked, stroke, forza); };
    try {
      result = co_await runOnWorker(std::move(smudge));
    } catch (...) {
      if (alive.isAlive()) setBusy(session, false);
      throw;
    }
    if (!alive.isAlive()) co_return;
  } else {
    // The same pixels as the stroke drawn whole, its mask blurred only around the stroke.
    result = RitoccoInCorso(worked, session.gamma, tool, session.forza, session.morbido).aggiorna(stroke);
  }
  setBusy(session, false);
  if (!result) co_return;
  // The element is looked up again: it may have gone, or its pixels changed, meanwhile.
  const ImageElementPtr now = DesignScreenImageHelpers(s)._findImageById(id);
  if (!now || !now->image || !stessiPixel(*now->image, before)) co_return;
  const std::optional<QString> layer = layerOf(s, id);
  const QImage after = result->convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const auto put = [state = &s, alive, id, layer](const QImage& pixels) {
    if (!alive.isAlive()) return;
    const ImageElementPtr image = DesignScreenImageHelpers(*state)._findImageById(id);
    if (!image) return;
    DesignScreenCommandHost(*state).mutate([&] { image->image = pixels; });
    if (layer) DesignScreenImageRasterEdit(*state)._refreshLayerAfterImagePixelEdit(*layer);
    DesignScreenRitocco(*state)._ritoccoDopoPixel(*image);
  };
  DesignScreenCommandHost(s).mutate([&] { now->image = after; });
  const ImageRasterPose pose = poseOf(*now);
  DesignScreenImageCommit(s)._commitImageRasterHistory(
      after, pose, before, pose, id, [put, after] { put(after); }, [put, before] { put(before); });
  if (layer) {
    DesignScreenRaster(s)._invalidateLayerCache(*layer, true);
    DesignScreenImageRasterEdit(s)._refreshLayerAfterImagePixelEdit(*layer);
  }
  if (session.immagineId == id) DesignScreenRitocco(s)._ritoccoCarica(after);
  DesignScreenDrafts(s).scheduleDraftAutoSave();
}

void DesignScreenRitocco::apriPannello() {
  QWidget* window = s_._screenWidget ? s_._screenWidget->window() : nullptr;
  if (!window) return;
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  RitoccoPanelProps props;
  props.sessione = &s_._ritoccoSession;
  props.vivo = alive;
  props.alChiudi = [state, alive] {
    if (alive.isAlive()) DesignScreenRitocco(*state)._ritoccoChiudi();
  };
  props.alSistema = [state, alive] {
    if (alive.isAlive()) DesignScreenRitocco(*state)._ritoccoTornaASistema();
  };
  ritoccoRecord(s_)->pannello = new FotoPannelloSpostabile(
      editorSideRecord<CurveSulLivello>(s_)->pannelloOffset, new RitoccoPanel(std::move(props)), window);
}

}  // namespace orv::ui
