// The hand stencil in the editor: opened on the selection's photo, a live preview in the
// photo's place, and the stencil created as layers lying exactly over the photo.

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

#include "orv_canvas_ui/src/features/design/foto_pro/stencil_mano_operazioni.h"
#include "orv_canvas_ui/src/features/design/foto_pro/stencil_mano_panel.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_workspace_bridge.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_foto_pro.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_raster_edit.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_ritocco.h"
#include "orv_canvas_ui/src/features/design/screen/images/stencil_mano_record.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_gruppi.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_al_tocco.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_rettangolo.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_memory_evict.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/photo/photo_gpu.h"
#include "orv_design_core/src/photo/stencil_manuale.h"
#include "platform/src/async.h"

namespace orv::ui {
namespace {

// How long a create waits for the frame it ends on before it goes on without it.
constexpr std::int64_t kAttesaFrameMicros = 500'000;

std::shared_ptr<StencilManoRecord> stencilRecord(DesignScreenState& s) {
  return editorSideRecord<StencilManoRecord>(s);
}

QString testo(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

double scalaPer(const QImage& image, int side) {
  const int longest = std::max(image.width(), image.height());
  return longest <= side ? 1.0 : double(side) / longest;
}

QString nomeDelLivello(StencilParte part, StencilModo mode) {
  switch (part) {
    case StencilParte::ombre:
      return testo("design.stencil_mano_layer_ombre");
    case StencilParte::linee:
      return testo("design.stencil_mano_layer_linee");
    case StencilParte::tutto:
      break;
  }
  return testo(mode == StencilModo::colori ? "design.stencil_mano_layer_colori"
                                           : "design.stencil_mano_layer");
}

QString etichettaVersione(StencilModo mode) {
  switch (mode) {
    case StencilModo::contorni:
      return testo("design.stencil_mano_preset_contorni");
    case StencilModo::realismo:
      return testo("design.stencil_mano_preset_realismo");
    default:
      break;
  }
  return testo("design.stencil_mano_preset_base");
}

}  // namespace

std::set<QString> DesignScreenFotoPro::_idDelleImmagini() const {
  std::set<QString> ids;
  const DesignDocumentModel& doc = s_._doc();
  for (const DesignCanvasSheetPtr& sheet : *doc.sheets()) {
    if (!sheet) continue;
    if (!sheet->layers) continue;
    for (const DesignLayerPtr& layer : *sheet->layers) {
      if (!layer) continue;
      for (const ImageElementPtr& image : layer->images)
        if (image) ids.insert(image->id);
    }
  }
  return ids;
}

QCoro::Task<void> DesignScreenFotoPro::_stencilManoApri() {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  ImageElementPtr image = DesignScreenSelezioneAlTocco(s)._immagineDellaSelezione();
  // A stencil version reopens on the photo it was traced from.
  if (image) {
    if (ImageElementPtr photo = DesignScreenGruppi(s)._fotoDellaVersione(*image)) image = std::move(photo);
  }
  if (!image) {
    DesignScreenLayout(s)._snack(testo("design.stencil_mano_serve_immagine"));
    co_return;
  }
  if (!image->image) {
    const bool loaded = co_await DesignScreenMemoryEvict(s)._memBudgetPixelDi(image);
    if (!alive.isAlive()) co_return;
    if (!loaded || !image->image) {
      DesignScreenLayout(s)._snack(testo("design.stencil_mano_serve_immagine"));
      co_return;
    }
  }
  co_await PhotoGpu::ensureLoaded();
  if (!alive.isAlive()) co_return;
  if (!PhotoGpu::stencilReady()) {
    DesignScreenLayout(s)._snack(testo("design.stencil_mano_gpu_assente"));
    co_return;
  }
  CanvasStateAccessors a(s);
  if (a._selectionRasterMode() == SelectionRasterMode::curves)
    DesignScreenImageRasterEdit(s)._onSelectionRasterMode(SelectionRasterMode::none);
  if (s._selezioneRett) {
    DesignScreenSelezioneRettangolo(s)._lasciaSelezioneRettangolo();
    a._selectedLayerBounds(std::nullopt);
  }
  if (a._selectedImageId() != image->id) DesignScreenImageHelpers(s)._selectImageState(image->id);
  // Past the waits only `s` is used: this wrapper may be gone.
  DesignScreenFotoPro pro(s);
  pro._stencilManoChiudi();
  DesignScreenRitocco(s)._ritoccoChiudi();
  StencilManoSession& session = s._stencilManoSession;
  apri(session, image->id);
  const std::shared_ptr<StencilManoRecord> r = stencilRecord(s);
  r->scala = scalaPer(*image->image, StencilManoRecord::kLatoAnteprima);
  r->sorgente = PhotoGpu::downscaled(*image->image, StencilManoRecord::kLatoAnteprima);
  DesignScreenState* state = &s;
  r->ascolto = session.addListener([state, alive] {
    if (alive.isAlive()) DesignScreenFotoPro(*state)._stencilManoRidisegna();
  });
  pro.apriPannelloStencil();
  DesignScreenMetalDocSync(s)._metalDocScheduleSync();
  pro._stencilManoRidisegna();
  DesignScreenWorkspaceBridge(s)._pubblicaWorkspaceBridge();
}

void DesignScreenFotoPro::_stencilManoRidisegna() {
  const StencilManoSession& session = s_._stencilManoSession;
  const std::shared_ptr<StencilManoRecord> r = stencilRecord(s_);
  if (!session.immagineId || !r->sorgente) return;
  const QImage& source = *r->sorgente;
  if (session.modo == StencilModo::colori) {
    s_._pixelPreview->show(*session.immagineId, StencilManuale::mappaChiariScuri(source, session.params.mix));
    return;
  }
  std::optional<QImage> stencil =
      StencilManuale::render(source, session.params, r->scala, StencilParte::tutto);
  if (!stencil) return;
  if (!session.fotoSotto) {
    s_._pixelPreview->show(*session.immagineId, *stencil);
    return;
  }
  QImage shown(source.size(), QImage::Format_ARGB32_Premultiplied);
  shown.fill(Qt::transparent);
  {
    QPainter p(&shown);
    p.setOpacity(StencilManoRecord::kOpacitaFotoSotto);
    p.drawImage(0, 0, source);
    p.setOpacity(1);
    p.drawImage(0, 0, *stencil);
  }
  s_._pixelPreview->show(*session.immagineId, shown);
}

QCoro::Task<void> DesignScreenFotoPro::_stencilManoCrea() {
  DesignScreenState& s = s_;
  StencilManoSession& session = s._stencilManoSession;
  if (!session.immagineId || !canCreate(session)) co_return;
  const QString photoId = *session.immagineId;
  const ImageElementPtr photo = DesignScreenImageHelpers(s)._findImageById(photoId);
  if (!photo || !photo->image) co_return;
  setBusy(session, true);
  std::vector<StencilParte> parts{StencilParte::tutto};
  if (session.separa && separaPossibile(session)) parts = {StencilParte::linee, StencilParte::ombre};
  const double scale = scalaPer(*photo->image, StencilManoRecord::kLatoMassimo);
  const QImage source =
      scale < 1 ? PhotoGpu::downscaled(*photo->image, StencilManoRecord::kLatoMassimo) : *photo->image;
  const StencilModo mode = session.modo;
  std::vector<std::pair<StencilParte, QImage>> results;
  if (mode == StencilModo::colori) {
    results.emplace_back(StencilParte::tutto, StencilManuale::mappaChiariScuri(source, session.params.mix));
  } else {
    for (const StencilParte part : parts) {
      if (std::optional<QImage> drawn = StencilManuale::render(source, session.params, scale, part))
        results.emplace_back(part, std::move(*drawn));
    }
  }
  const AliveToken alive = s._aliveToken();
  s._frames().scheduleFrame();
  co_await endOfFrame(s._frames(), s._timers(), kAttesaFrameMicros);
  if (!alive.isAlive()) co_return;
  setBusy(session, false);
  if (results.empty()) {
    DesignScreenLayout(s)._snack(testo("design.stencil_mano_gpu_assente"));
    co_return;
  }
  // The photo may have changed or gone while the frame ended: placed as it is now.
  const ImageElementPtr now = DesignScreenImageHelpers(s)._findImageById(photoId);
  // Past the wait only `s` is used: this wrapper may be gone.
  DesignScreenFotoPro pro(s);
  if (!now) {
    pro._stencilManoChiudi();
    co_return;
  }
  ImagePlacement placement{.explicitPosition = now->position,
                           .explicitSize = now->size,
                           .rotation = now->rotation,
                           .flipX = now->flipX,
                           .flipY = now->flipY};
  pro._stencilManoChiudi();
  // The new images in the order their layers were added.
  std::vector<QString> added;
  for (const auto& [part, image] : results) {
    const std::set<QString> before = pro._idDelleImmagini();
    placement.name = nomeDelLivello(part, mode);
    DesignScreenLayersTyped(s)._addImageToMotherZoneLayer(image, placement);
    for (const QString& id : pro._idDelleImmagini())
      if (!before.contains(id)) added.push_back(id);
  }
  // At the layer cap nothing is added, and the cap's own notice stands.
  if (added.empty()) co_return;
  if (added.size() == 1 && results.size() == 1 && mode != StencilModo::colori)
    DesignScreenGruppi(s)._versioneStencil(photoId, added.front(), etichettaVersione(mode));
  DesignScreenImageHelpers(s)._selectImageState(added.back());
  DesignScreenLayout(s)._snack(testo("design.stencil_mano_creato"), 3, true);
}

QCoro::Task<void> DesignScreenFotoPro::_stencilManoSemplice(QString preset, double detail) {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  co_await DesignScreenFotoPro(s)._stencilManoApri();
  if (!alive.isAlive() || !s._stencilManoSession.aperta) co_return;
  StencilManoSession& session = s._stencilManoSession;
  const StencilModo mode = preset == QStringLiteral("contorni")   ? StencilModo::contorni
                           : preset == QStringLiteral("realismo") ? StencilModo::realismo
                                                                  : StencilModo::base;
  scegliModo(session, mode);
  StencilManualeParams params = session.params;
  params.dettagli = std::clamp(std::isfinite(detail) ? detail : 0.0, 0.0, 1.0);
  setParams(session, params);
  co_await DesignScreenFotoPro(s)._stencilManoCrea();
}

void DesignScreenFotoPro::_stencilManoChiudi() {
  StencilManoSession& session = s_._stencilManoSession;
  const std::shared_ptr<StencilManoRecord> r = stencilRecord(s_);
  if (r->ascolto) session.removeListener(std::exchange(r->ascolto, 0));
  const bool wasOpen = session.aperta;
  chiudi(session);
  r->sorgente.reset();
  if (FotoPannelloSpostabile* panel = std::exchange(r->pannello, nullptr)) {
    panel->hide();
    panel->deleteLater();
  }
  if (!wasOpen) return;
  if (!_fotoProImmagineId()) s_._pixelPreview->clear();
  DesignScreenMetalDocSync(s_)._metalDocScheduleSync();
  DesignScreenWorkspaceBridge(s_)._pubblicaWorkspaceBridge();
}

void DesignScreenFotoPro::apriPannelloStencil() {
  QWidget* window = s_._screenWidget ? s_._screenWidget->window() : nullptr;
  if (!window) return;
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  StencilManoPanelProps props;
  props.sessione = &s_._stencilManoSession;
  props.vivo = alive;
  props.alCrea = [state, alive] {
    if (alive.isAlive()) startUnawaited(u"ZR Design: ", DesignScreenFotoPro(*state)._stencilManoCrea());
  };
  props.alAnnulla = [state, alive] {
    if (alive.isAlive()) DesignScreenFotoPro(*state)._stencilManoChiudi();
  };
  stencilRecord(s_)->pannello = new FotoPannelloSpostabile(
      editorSideRecord<CurveSulLivello>(s_)->pannelloOffset, new StencilManoPanel(std::move(props)), window);
}

}  // namespace orv::ui
