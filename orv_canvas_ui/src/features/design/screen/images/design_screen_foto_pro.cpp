#include "orv_canvas_ui/src/features/design/screen/images/design_screen_foto_pro.h"

#include <qcoro/qcorofuture.h>

#include <utility>

#include "orv_canvas_ui/src/features/design/foto_pro/foto_pro_operazioni.h"
#include "orv_canvas_ui/src/features/design/foto_pro/foto_pro_panel.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_riempi_buco.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/dopo_il_prossimo_fotogramma.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_foto_zona.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_commit.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_raster_edit.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_ritocco.h"
#include "orv_canvas_ui/src/features/design/screen/images/screen_image_pose.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/workspace/layer_panel/nome_livello.h"
#include "orv_design_core/src/photo/foto_pila.h"
#include "orv_design_core/src/photo/image_histogram.h"
#include "orv_design_core/src/photo/photo_adjustments_cpu.h"
#include "orv_design_core/src/photo/photo_gpu.h"
#include "orv_design_core/src/photo/photo_zona.h"
#include "orv_design_core/src/photo/stencil_manuale.h"
#include "platform/src/async.h"

namespace orv::ui {
namespace {

std::shared_ptr<CurveSulLivello> fotoProRecord(const DesignScreenState& s) {
  return editorSideRecord<CurveSulLivello>(s);
}

ImageElementPtr fotoProImmagine(DesignScreenState& s, const std::optional<QString>& id) {
  return id ? DesignScreenImageHelpers(s)._findImageById(*id) : nullptr;
}

std::optional<QString> livelloDellaFotoPro(DesignScreenState& s, const QString& imageId) {
  const std::optional<ImageOwner> owner = DesignScreenImageHelpers(s)._findImageOwner(imageId);
  if (!owner || !owner->layer) return std::nullopt;
  return owner->layer->id;
}

// The photo the stack renders from: the kept base while the pixels are its result.
std::optional<QImage> sorgenteFotoPro(const ImageElement& image) {
  return image.regolazioniVive() ? image.fotoBase : image.image;
}

// The image with the zone tinted over it.
QImage conZonaTinta(const QImage& image, const ZonaMaschera& zona) {
  const QImage mask = zona.rasterizza(image.width(), image.height());
  return PhotoZona::conZonaVisibile(image, mask);
}

bool corre(const FotoRegolazione& step) {
  return step.attiva && !step.adjustments.isIdentity();
}

// Where the step being edited sits in the live stack; none while it adds no step.
std::optional<std::size_t> passoVivo(const FotoProSession& session,
                                     const std::vector<FotoRegolazione>& live) {
  if (session.indice >= 0 && std::size_t(session.indice) < session.pila.size())
    return std::size_t(session.indice);
  if (live.size() > session.pila.size()) return live.size() - 1;
  return std::nullopt;
}

// The key without the zone being painted: two keys that differ in that zone alone show
// the same picture but for the zone.
FotoProDisegno senzaZona(FotoProDisegno key, std::optional<std::size_t> live) {
  const auto blank = [](std::optional<ZonaMaschera>& z) {
    if (z) z = ZonaMaschera{};
  };
  if (live && *live < key.pila.size()) blank(key.pila[*live].zona);
  blank(key.zona);
  return key;
}

// The CPU road's whole preview, rendered on workers. With a zone on the last step that
// runs, it keeps that step's parts so the zone can change later at the cost of its box.
QCoro::Task<void> anteprimaSuCpu(DesignScreenState* s, AliveToken alive, QImage source, FotoProDisegno key,
                                 double scale, std::optional<std::size_t> live) {
  const std::vector<FotoRegolazione>& pila = key.pila;
  const bool after = live && std::any_of(pila.begin() + std::ptrdiff_t(*live) + 1, pila.end(), corre);
  if (!key.zona || key.mappa || after) {
    std::optional<QImage> shown = co_await FotoPila::rendi(source, pila, scale, false);
    if (!alive.isAlive() || !shown) co_return;
    if (fotoProRecord(*s)->fotoProDisegnato != key) co_return;  // only the newest request is shown
    *shown = DesignScreenFotoPro(*s)._fotoProMappa(std::move(*shown), key.mappa);
    if (key.zonaMostrata && key.zona) {
      auto tint = [image = *shown, zona = *key.zona] {
        MascheraDellaZona mask(image.size(), MascheraDellaZona::Sfocatura::cpu);
        mask.aggiorna(zona);
        return PhotoZona::conZonaVisibile(image, mask.maschera());
      };
      *shown = co_await runOnWorker(std::move(tint));
      if (!alive.isAlive() || fotoProRecord(*s)->fotoProDisegnato != key) co_return;
    }
    const std::shared_ptr<CurveSulLivello> r = fotoProRecord(*s);
    if (r->fotoProImmagineId) s->_pixelPreview->show(*r->fotoProImmagineId, *shown);
    co_return;
  }
  const std::vector<FotoRegolazione> before(pila.begin(),
                                            live ? pila.begin() + std::ptrdiff_t(*live) : pila.end());
  std::optional<QImage> ingresso = co_await FotoPila::rendi(source, before, scale, false);
  if (!alive.isAlive() || !ingresso) co_return;
  std::optional<QImage> regolata;
  if (live && corre(pila[*live])) {
    regolata = co_await PhotoAdjustmentsCpu::apply(*ingresso, pila[*live].adjustments.scaledFor(scale));
    if (!alive.isAlive() || !regolata) co_return;
  }
  auto make = [ingresso = *ingresso, regolata, tinta = key.zonaMostrata, zona = *key.zona] {
    auto made = std::make_shared<AnteprimaZona>(ingresso, regolata, tinta);
    made->aggiorna(zona);
    return made;
  };
  std::shared_ptr<AnteprimaZona> made = co_await runOnWorker(std::move(make));
  if (!alive.isAlive()) co_return;
  const std::shared_ptr<CurveSulLivello> r = fotoProRecord(*s);
  const FotoProDisegno base = senzaZona(key, live);
  if (r->anteprimaZonaInArrivo == base) r->anteprimaZonaInArrivo.reset();
  if (!r->fotoProImmagineId || !r->fotoProSorgente || r->fotoProSorgente->cacheKey() != source.cacheKey())
    co_return;
  // A newer picture than a new zone was asked for meanwhile: its own render shows it.
  if (!r->fotoProDisegnato || senzaZona(*r->fotoProDisegnato, live) != base) co_return;
  r->anteprimaZona = std::move(made);
  r->anteprimaZonaPer = base;
  DesignScreenFotoPro(*s).aggiornaZona();
}

}  // namespace

QCoro::Task<void> DesignScreenFotoPro::_fotoProApri(std::optional<QString> imageId) {
  DesignScreenState& s = s_;
  _fotoProChiudi();
  const AliveToken alive = s._aliveToken();
  co_await PhotoGpu::ensureLoaded();
  if (!alive.isAlive()) co_return;
  const ImageElementPtr target = fotoProImmagine(s, imageId);
  std::optional<QString> label;
  if (target) {
    const std::optional<ImageOwner> owner = DesignScreenImageHelpers(s)._findImageOwner(target->id);
    // As the layer list shows it.
    if (owner && owner->layer) label = nomeLivelloMostrato(owner->layer->name);
  } else {
    label = DesignScreenImageRasterEdit(s)._photoEditTargetLabel();
  }
  const bool live = target && target->regolazioniVive();
  FotoProSession& session = s._fotoProSession;
  apri(session, target != nullptr, live ? *target->regolazioni : std::vector<FotoRegolazione>{}, label);
  caricaPreset(session, s._tenantPrefs);
  const std::shared_ptr<CurveSulLivello> r = fotoProRecord(s);
  DesignScreenState* state = &s;
  r->fotoProAscolto = session.addListener([state, alive] {
    if (alive.isAlive()) DesignScreenFotoPro(*state)._fotoProRidisegna();
  });
  // The select tool's outline closes and goes with the canvas's repaints.
  r->lazoTick = s._canvasRepaintTick;
  r->lazoAscolto = ListenerSubscription(*r->lazoTick, [state, alive] {
    if (alive.isAlive()) DesignScreenFotoPro(*state)._fotoProAggiornaLazo();
  });
  const std::optional<QImage> source = target ? sorgenteFotoPro(*target) : std::nullopt;
  // Past the wait only `s` is used: this wrapper may be gone.
  DesignScreenFotoPro pro(s);
  pro.apriPannello();
  if (!target || !source || source->isNull()) {
    DesignScreenImageRasterEdit(s)._scheduleCurvePreviewRebuild();
    co_return;
  }
  r->fotoProImmagineId = target->id;
  r->fotoProSorgente = PhotoGpu::downscaled(*source, CurveSulLivello::kLatoAnteprima);
  r->fotoProDisegnato.reset();
  pro._fotoProRidisegna();
  DesignScreenMetalDocSync(s)._metalDocScheduleSync();
  const QString targetId = target->id;
  std::optional<ImageHistogram> histogram = co_await ImageHistogram::compute(*source);
  if (!alive.isAlive() || !session.aperta || fotoProRecord(s)->fotoProImmagineId != targetId) co_return;
  setIstogramma(session, std::move(histogram));
}

void DesignScreenFotoPro::_fotoProRidisegna() {
  const std::shared_ptr<CurveSulLivello> r = fotoProRecord(s_);
  const FotoProSession& session = s_._fotoProSession;
  if (!r->fotoProImmagineId || !r->fotoProSorgente) {
    if (r->fotoProDisegnato && r->fotoProDisegnato->livello == session.adjustments) return;
    r->fotoProDisegnato = FotoProDisegno{.livello = session.adjustments};
    DesignScreenImageRasterEdit(s_)._scheduleCurvePreviewRebuild();
    return;
  }
  FotoProDisegno key{.pila = pilaViva(session),
                     .zona = session.zona,
                     .zonaMostrata = session.zona && session.strumento != ZonaStrumento::nessuno,
                     .mappa = session.mappaColori};
  if (r->fotoProDisegnato == key) return;
  r->fotoProDisegnato = key;
  const QImage source = *r->fotoProSorgente;
  const ImageElementPtr target = fotoProImmagine(s_, r->fotoProImmagineId);
  const std::optional<QImage> full = target ? sorgenteFotoPro(*target) : std::nullopt;
  const double scale = full && full->width() > 0 ? double(source.width()) / full->width() : 1;
  // A software rasteriser would hold the user-interface thread for every point: it takes
  // the CPU road.
  if (PhotoGpu::accelerated()) {
    if (std::optional<QImage> shown = FotoPila::rendiGpu(source, key.pila, scale))
      mostra(std::move(*shown), key);
    return;
  }
  ridisegnaSuCpu(key, source, scale);
}

void DesignScreenFotoPro::ridisegnaSuCpu(const FotoProDisegno& key, const QImage& source, double scale) {
  const std::shared_ptr<CurveSulLivello> r = fotoProRecord(s_);
  const std::optional<std::size_t> live = passoVivo(s_._fotoProSession, key.pila);
  const bool zoned = key.zona && !key.mappa;
  const FotoProDisegno base = senzaZona(key, live);
  DesignScreenState* state = &s_;
  if (zoned && r->anteprimaZona && r->anteprimaZonaPer == base) {
    // Only the zone changed: its box is recomposed once a frame, the newest zone winning.
    r->timer.cancel();
    if (!std::exchange(r->zonaAlFotogramma, true))
      dopoIlProssimoFotogramma(s_._frames(), [state, alive = s_._aliveToken()] {
        if (alive.isAlive()) DesignScreenFotoPro(*state).aggiornaZona();
      });
    return;
  }
  // The render on its way for this picture takes the newest zone when it lands.
  if (zoned && r->anteprimaZonaInArrivo == base) return;
  r->anteprimaZonaInArrivo = zoned ? std::optional<FotoProDisegno>(base) : std::nullopt;
  r->timer.cancel();
  r->timer = s_._timers().oneShot(
      CurveSulLivello::kFotoCpuDelayMicros, [state, alive = s_._aliveToken(), source, key, scale, live]() {
        if (!alive.isAlive()) return;
        startUnawaited(u"ZR Design: ", anteprimaSuCpu(state, alive, source, key, scale, live));
      });
}

void DesignScreenFotoPro::aggiornaZona() {
  const std::shared_ptr<CurveSulLivello> r = fotoProRecord(s_);
  r->zonaAlFotogramma = false;
  if (!r->fotoProImmagineId || !r->anteprimaZona || !r->fotoProDisegnato || !r->fotoProDisegnato->zona)
    return;
  const std::optional<std::size_t> live = passoVivo(s_._fotoProSession, r->fotoProDisegnato->pila);
  if (senzaZona(*r->fotoProDisegnato, live) != r->anteprimaZonaPer) return;
  r->anteprimaZona->aggiorna(*r->fotoProDisegnato->zona);
  s_._pixelPreview->show(*r->fotoProImmagineId, r->anteprimaZona->immagine());
}

void DesignScreenFotoPro::_fotoProAggiornaLazo() {
  const std::shared_ptr<CurveSulLivello> r = fotoProRecord(s_);
  const DesignScreenFotoZona zone(s_);
  const bool offered = zone._fotoProLazoOfferto();
  if (offered == r->lazoOfferto) return;
  r->lazoOfferto = offered;
  if (!r->pannello) return;
  if (auto* panel = dynamic_cast<FotoProPanel*>(r->pannello->figlio()))
    panel->setAlLazo(zone._fotoProZonaLazo());
}

void DesignScreenFotoPro::mostra(QImage image, const FotoProDisegno& key) {
  const std::shared_ptr<CurveSulLivello> r = fotoProRecord(s_);
  if (!r->fotoProImmagineId) return;
  image = _fotoProMappa(std::move(image), key.mappa);
  if (key.zonaMostrata && key.zona) image = conZonaTinta(image, *key.zona);
  s_._pixelPreview->show(*r->fotoProImmagineId, image);
}

QImage DesignScreenFotoPro::_fotoProMappa(QImage image, bool on) const {
  if (!on || !PhotoGpu::ready()) return image;
  return StencilManuale::mappaChiariScuri(image);
}

void DesignScreenFotoPro::_fotoProChiudi() {
  _fotoProComEraLascia();
  const std::shared_ptr<CurveSulLivello> r = fotoProRecord(s_);
  FotoProSession& session = s_._fotoProSession;
  if (r->fotoProAscolto) session.removeListener(std::exchange(r->fotoProAscolto, 0));
  r->lazoAscolto.reset();
  r->lazoTick.reset();
  r->lazoOfferto = false;
  chiudiPannello();
  chiudi(session);
  r->fotoProSorgente.reset();
  r->fotoProDisegnato.reset();
  r->anteprimaZona.reset();
  r->anteprimaZonaPer.reset();
  r->anteprimaZonaInArrivo.reset();
  if (std::exchange(r->fotoProImmagineId, std::nullopt)) {
    r->timer.cancel();
    if (!s_._stencilManoSession.aperta) s_._pixelPreview->clear();
    DesignScreenMetalDocSync(s_)._metalDocScheduleSync();
  }
}

bool DesignScreenFotoPro::_pannelloFotoAperto() const {
  return s_._stencilManoSession.aperta || s_._ritoccoSession.immagineId.has_value() ||
         CanvasStateAccessors(s_)._selectionRasterMode() == SelectionRasterMode::curves;
}

bool DesignScreenFotoPro::_pannelloFotoTieneLaSelezione() const {
  // An outline drawn over the edited photo is the select tool's own.
  if (DesignScreenFotoZona(s_)._fotoProDisegnaContorno()) return false;
  return _pannelloFotoAperto() && CanvasStateAccessors(s_)._tool() == DrawTool::select &&
         s_._activePointerIds.size() < 2;
}

std::optional<QString> DesignScreenFotoPro::_fotoProImmagineId() const {
  return fotoProRecord(s_)->fotoProImmagineId;
}

QCoro::Task<std::optional<QImage>> DesignScreenFotoPro::_fotoProProcessa(QImage image) {
  const PhotoAdjustments adjustments = s_._fotoProSession.adjustments;
  if (adjustments.isIdentity()) co_return image;
  if (image.isNull()) co_return std::nullopt;
  if (PhotoGpu::ready()) co_return PhotoGpu::adjust(image, adjustments);
  co_return co_await PhotoAdjustmentsCpu::apply(std::move(image), adjustments);
}

QCoro::Task<void> DesignScreenFotoPro::_fotoProApplica() {
  DesignScreenState& s = s_;
  const std::shared_ptr<CurveSulLivello> r = fotoProRecord(s);
  if (!r->fotoProImmagineId) {
    co_await DesignScreenImageRasterEdit(s)._applyCurvesAdjustment();
    co_return;
  }
  FotoProSession& session = s._fotoProSession;
  const QString id = *r->fotoProImmagineId;
  const ImageElementPtr target = fotoProImmagine(s, id);
  if (!target || !target->image || !canApply(session)) co_return;
  const QImage before = *target->image;
  const std::vector<FotoRegolazione> live = pilaViva(session);
  const bool wasLive = target->regolazioniVive();
  const std::vector<FotoRegolazione> stackBefore =
      wasLive ? *target->regolazioni : std::vector<FotoRegolazione>{};
  const QString baseId =
      wasLive ? *target->fotoBaseId : QStringLiteral("foto_") + QString::number(s._timers().nowMicros());
  const AliveToken alive = s._aliveToken();
  // On a software rasteriser the whole render stays off the user-interface thread.
  const bool gpu = PhotoGpu::accelerated();
  setBusy(session, true);
  QImage base;
  if (wasLive) {
    base = *target->fotoBase;
  } else if (gpu) {
    base = PhotoGpu::downscaled(before, CurveSulLivello::kLatoBase);
  } else {
    auto copy = [before] { return PhotoGpu::downscaled(before, CurveSulLivello::kLatoBase); };
    base = co_await runOnWorker(std::move(copy));
    if (!alive.isAlive()) co_return;
  }
  std::optional<QImage> result;
  try {
    result = co_await FotoPila::rendi(base, live, 1, gpu);
  } catch (...) {
    if (alive.isAlive()) setBusy(session, false);
    throw;
  }
  if (!alive.isAlive()) co_return;
  setBusy(session, false);
  // The element may have gone while the stack rendered: it is looked up again by its id.
  const ImageElementPtr now = fotoProImmagine(s, id);
  if (!result || !now) co_return;
  FotoPila::segnaRisultato(*result);
  const QImage after = *result;
  const auto put = [state = &s, alive, id, baseId](const QImage& pixels,
                                                   const std::vector<FotoRegolazione>& stack) {
    if (!alive.isAlive()) return;
    const ImageElementPtr image = fotoProImmagine(*state, id);
    if (!image) return;
    DesignScreenCommandHost(*state).mutate([&] {
      image->image = pixels;
      // A stack recorded for another base photo would adjust pixels it was not made for.
      if (image->fotoBaseId == baseId)
        image->regolazioni = std::make_shared<std::vector<FotoRegolazione>>(stack);
    });
    if (const std::optional<QString> layer = livelloDellaFotoPro(*state, id))
      DesignScreenImageRasterEdit(*state)._refreshLayerAfterImagePixelEdit(*layer);
  };
  DesignScreenCommandHost(s).mutate([&] {
    now->fotoBase = base;
    now->fotoBaseId = baseId;
    now->image = after;
    now->regolazioni = std::make_shared<std::vector<FotoRegolazione>>(live);
  });
  const ImageRasterPose pose = poseOf(*now);
  DesignScreenImageCommit(s)._commitImageRasterHistory(
      after, pose, before, pose, id, [put, after, live] { put(after, live); },
      [put, before, stackBefore] { put(before, stackBefore); }, FotoDelPasso{baseId, stackBefore, live});
  DesignScreenImageRasterEdit(s)._onSelectionRasterMode(SelectionRasterMode::none);
  if (const std::optional<QString> layer = livelloDellaFotoPro(s, id)) {
    DesignScreenRaster(s)._invalidateLayerCache(*layer, true);
    DesignScreenImageRasterEdit(s)._refreshLayerAfterImagePixelEdit(*layer);
  }
  DesignScreenDrafts(s).scheduleDraftAutoSave();
}

bool DesignScreenFotoPro::_fotoProComEraGiu(const PointerEvent& event, QPointF scenePos) {
  const FotoProSession& session = s_._fotoProSession;
  if (!session.aperta || session.strumento != ZonaStrumento::nessuno) return false;
  // While the select tool draws an outline the pointer is its own.
  if (DesignScreenFotoZona(s_)._fotoProDisegnaContorno()) return false;
  const std::shared_ptr<CurveSulLivello> r = fotoProRecord(s_);
  const ImageElementPtr target = fotoProImmagine(s_, r->fotoProImmagineId);
  if (!target || s_._activePointerIds.size() >= 2) {
    _fotoProComEraLascia();
    return false;
  }
  if (!target->rect().contains(scenePos)) return false;
  r->fotoProComEraPuntatore = event.pointer;
  _fotoProPrimaDopo(true);
  return true;
}

bool DesignScreenFotoPro::_fotoProComEraSu(const PointerEvent& event) {
  const std::shared_ptr<CurveSulLivello> r = fotoProRecord(s_);
  if (r->fotoProComEraPuntatore != event.pointer) return false;
  _fotoProComEraLascia();
  return true;
}

void DesignScreenFotoPro::_fotoProComEraLascia() {
  if (!std::exchange(fotoProRecord(s_)->fotoProComEraPuntatore, std::nullopt)) return;
  _fotoProPrimaDopo(false);
}

void DesignScreenFotoPro::_fotoProPrimaDopo(bool original) {
  s_._pixelPreview->showOriginal(original);
}

void DesignScreenFotoPro::apriPannello() {
  QWidget* window = s_._screenWidget ? s_._screenWidget->window() : nullptr;
  if (!window) return;
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  FotoProPanelProps props;
  props.sessione = &s_._fotoProSession;
  props.vivo = alive;
  props.gpuPronta = PhotoGpu::ready();
  props.prefs = s_._tenantPrefs;
  props.alFatto = [state, alive] {
    if (alive.isAlive()) startUnawaited(u"ZR Design: ", DesignScreenFotoPro(*state)._fotoProApplica());
  };
  props.alChiudi = [state, alive] {
    if (alive.isAlive())
      DesignScreenImageRasterEdit(*state)._onSelectionRasterMode(SelectionRasterMode::none);
  };
  props.alLazo = DesignScreenFotoZona(s_)._fotoProZonaLazo();
  props.alRiempiBuco = [state, alive] {
    if (alive.isAlive()) startUnawaited(u"ZR Design: ", DesignScreenRiempiBuco(*state)._riempiBuco());
  };
  fotoProRecord(s_)->lazoOfferto = bool(props.alLazo);
  if (s_._fotoProSession.suImmagine) {
    props.alRitocco = [state, alive] {
      if (alive.isAlive()) startUnawaited(u"ZR Design: ", DesignScreenRitocco(*state)._ritoccoApri());
    };
  }
  const std::shared_ptr<CurveSulLivello> r = fotoProRecord(s_);
  r->pannello = new FotoPannelloSpostabile(r->pannelloOffset, new FotoProPanel(std::move(props)), window);
}

void DesignScreenFotoPro::chiudiPannello() {
  if (FotoPannelloSpostabile* panel = std::exchange(fotoProRecord(s_)->pannello, nullptr)) {
    panel->hide();
    panel->deleteLater();
  }
}

}  // namespace orv::ui
