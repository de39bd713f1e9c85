#include "orv_canvas_ui/src/features/design/screen/text_groups/design_screen_testo_in_immagine.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_utils.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_pointer.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/layers/layer_list_side.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_rettangolo.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_design_core/src/surface/canvas_picture.h"

namespace orv::ui {
namespace {

constexpr double kMargine = 2;
constexpr double kPixelPerUnita = 3;
constexpr double kLatoMassimo = 4096;

// The same selection: the same layer holding the same members.
bool stessaSelezione(const std::optional<SelezioneRettangolo>& a, const SelezioneRettangolo& b) {
  return a && a->layerId == b.layerId && a->tratti == b.tratti && a->trattiMacchina == b.trattiMacchina &&
         a->immagini == b.immagini && a->testi == b.testi;
}

bool contiene(const std::vector<QString>& ids, const QString& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

double scalaTestoInImmagine(const QRectF& box) {
  const double lato = std::max(box.width(), box.height());
  return lato > 0 ? std::min(kPixelPerUnita, kLatoMassimo / lato) : kPixelPerUnita;
}

bool DesignScreenTestoInImmagine::_selezioneHaTesti() const {
  return s_._selezioneRett && !s_._selezioneRett->testi.empty();
}

QCoro::Task<std::optional<ImageElementPtr>> DesignScreenTestoInImmagine::_immagineDelTesto(TextElement text,
                                                                                           QSizeF paintSize) {
  const QRectF box = text.boundsOnCanvas(paintSize).adjusted(-kMargine, -kMargine, kMargine, kMargine);
  if (box.isEmpty()) co_return std::nullopt;
  const double s = scalaTestoInImmagine(box);
  // A side scaled to exactly 4096 may land a hair above it in floating point.
  const auto lato = [s](double units) { return static_cast<int>(std::ceil(units * s - 1e-6)); };
  const QSize pixels(lato(box.width()), lato(box.height()));
  RecordingCanvas recorder(QRectF(QPointF(0, 0), QSizeF(pixels)));
  recorder.scale(s, s);
  recorder.translate(-box.left(), -box.top());
  text.paintOnCanvas(recorder, paintSize);
  const CanvasPicture picture = recorder.finishRecording();
  auto render = [picture, pixels] { return picture.toImage(pixels); };
  const QImage image = co_await runOnWorker(std::move(render));
  if (image.isNull()) co_return std::nullopt;
  auto element = std::make_shared<ImageElement>();
  element->position = box.topLeft();
  element->size = box.size();
  element->image = image;
  co_return element;
}

QCoro::Task<int> DesignScreenTestoInImmagine::_testoInImmagine() {
  // The group object may be gone once this resumes: the state is held from here on.
  DesignScreenState& s = s_;
  if (!_selezioneHaTesti()) co_return 0;
  const SelezioneRettangolo inizio = *s._selezioneRett;
  DesignScreenCommandHost host(s);
  const DesignLayerPtr layer = host.findLayerById(inizio.layerId);
  const QSizeF paintSize = DesignScreenUtils(s)._textLayoutCanvasSize();
  if (!layer || paintSize.isEmpty()) co_return 0;

  std::vector<TextElementPtr> testi;
  for (const TextElementPtr& text : layer->texts) {
    if (contiene(inizio.testi, text->id)) testi.push_back(text);
  }
  if (testi.empty()) co_return 0;
  const AliveToken alive = s._aliveToken();
  // Each text with the image that replaces it; a text with nothing to paint stays a text.
  std::vector<std::pair<TextElementPtr, ImageElementPtr>> fatti;
  for (const TextElementPtr& text : testi) {
    std::optional<ImageElementPtr> image = co_await _immagineDelTesto(*text, paintSize);
    // Images made so far are released with this frame on every early stop.
    if (!alive.isAlive()) co_return 0;
    if (image) fatti.emplace_back(text, *image);
  }
  if (fatti.empty() || !stessaSelezione(s._selezioneRett, inizio)) co_return 0;

  CanvasStateAccessors a(s);
  s._livelliPrimaDelGesto.clear();
  s._livelliPrimaDelGesto.insert(layer->id, copiaPerLaStoria(*layer));
  DesignScreenSelezioneRettangolo selection(s);
  s._testiPresiPrima = selection._fotografaTestiPresi();
  SelezioneRettangolo& sel = *s._selezioneRett;
  const SelezioneRettangolo primaDelCambio = sel;
  host.mutate([&] {
    for (const auto& [text, image] : fatti) {
      std::erase_if(layer->texts, [&](const TextElementPtr& t) { return t->id == text->id; });
      layer->images.push_back(image);
      std::erase(sel.testi, text->id);
      sel.immagini.push_back(image->id);
    }
  });
  s._objectTransformChanged = true;
  DesignScreenRaster(s)._invalidateLayerCache(layer->id, true);
  // Undo gives the selection its texts back (and redo its images), as long as it is still
  // the selection of that layer.
  const SelezioneRettangolo dopoIlCambio = sel;
  DesignScreenState* state = &s;
  DesignScreenLayersMgmt(s)._commitObjectTransformHistory(
      true, [state, primaDelCambio, dopoIlCambio](bool comePrima) {
        if (!state->_selezioneRett || state->_selezioneRett->layerId != primaDelCambio.layerId) return;
        const SelezioneRettangolo& come = comePrima ? primaDelCambio : dopoIlCambio;
        state->_selezioneRett->testi = come.testi;
        state->_selezioneRett->immagini = come.immagini;
        // The layers put back let go of the selection's frame: it goes round the selection again.
        CanvasStateAccessors(*state)._selectedLayerBounds(
            DesignScreenObjectSelect(*state)._computeSelectionBounds());
      });
  a._selectedLayerBounds(DesignScreenObjectSelect(s)._computeSelectionBounds());
  a._selectedImageId(std::nullopt);
  DesignScreenMetalPointer(s)._metalResetGpuDocumentDisplay();
  DesignScreenDrafts(s).scheduleDraftAutoSave();
  DesignScreenBridgeSelectionSync(s)._syncUnifiedSelectionBridge();
  co_return static_cast<int>(fatti.size());
}

}  // namespace orv::ui
