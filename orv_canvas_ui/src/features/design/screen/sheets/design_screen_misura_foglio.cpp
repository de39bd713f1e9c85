#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_misura_foglio.h"

#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_memory_budget.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_fogli_passivi.h"
#include "orv_canvas_ui/src/host/canvas_host_config.h"
#include "orv_canvas_ui/src/telemetry/registro_tempi_disegno.h"
#include "orv_design_core/src/canvas_memory_budget.h"
#include "orv_design_core/src/gpu/motore/motore_gpu.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

struct ImageFigures {
  int layers = 0;
  int strokes = 0;
  int images = 0;
  int unloaded = 0;
  double megapixels = 0;
  double largest = 0;
};

ImageFigures countSheets(DesignScreenState& s) {
  ImageFigures f;
  const auto& sheets = CanvasStateAccessors(s)._canvasSheets();
  if (!sheets) return f;
  for (const DesignCanvasSheetPtr& sheet : sheets->items()) {
    if (!sheet || !sheet->layers) continue;
    for (const DesignLayerPtr& layer : sheet->layers->items()) {
      if (!layer) continue;
      ++f.layers;
      f.strokes += static_cast<int>(layer->strokes.size());
      for (const ImageElementPtr& image : layer->images) {
        if (!image) continue;
        ++f.images;
        double mpx = 0;
        if (image->image) {
          mpx = double(image->image->width()) * image->image->height() / 1e6;
        } else {
          ++f.unloaded;
          if (image->pixelSuDisco)
            mpx = double(image->pixelSuDisco->larghezza()) * image->pixelSuDisco->altezza() / 1e6;
        }
        f.megapixels += mpx;
        f.largest = std::max(f.largest, mpx);
      }
    }
  }
  return f;
}

}  // namespace

void DesignScreenMisuraFoglio::_concediIlRegistro(bool strumentiSviluppo) {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  RegistroTempiDisegno::concedi(strumentiSviluppo, [state, alive]() -> Json {
    if (!alive.isAlive()) return Json();
    return DesignScreenMisuraFoglio(*state)._numeriDelFoglio().value_or(Json());
  });
}

void DesignScreenMisuraFoglio::_concediSecondoLOspite() {
  ProviderContainer* container = s_._container();
  _concediIlRegistro(container && container->read(canvasHostConfigProvider).chrome.devTools);
}

std::optional<Json> DesignScreenMisuraFoglio::_numeriDelFoglio() {
  if (!s_._mounted()) return std::nullopt;
  const ImageFigures f = countSheets(s_);
  const MemoryBudgetDebugInfo memory = DesignScreenMemoryBudget(s_).memoryBudgetDebugInfo();
  const MemoriaDelMotore engine = _memoriaDelMotore();
  Json j = Json::object();
  j["livelli"] = f.layers;
  j["tratti"] = f.strokes;
  j["immagini"] = f.images;
  j["immagini_mpx"] = f.megapixels;
  j["immagine_maggiore_mpx"] = f.largest;
  j["immagini_scaricate"] = f.unloaded;
  j["zoom_x100"] = _zoomPerCento();
  // The GPU window serves only an engine canvas, which none runs here.
  j["finestra"] = 0;
  j["grigio"] = CanvasStateAccessors(s_)._activeSheetIsFreeCanvas() ? 1 : 0;
  j["memoria_immagini_mb"] = std::lround(memory.cpuMb);
  j["memoria_scheda_grafica_mb"] = std::lround(memory.gpuMb);
  j["memoria_tetto_mb"] = std::lround(memory.limitMb);
  j["motore_mb"] = _mbColDecimo(engine.totale());
  j["motore_inchiostro_mb"] = _mbColDecimo(engine.inchiostro);
  j["motore_immagini_mb"] = _mbColDecimo(engine.immagini);
  j["motore_istantanee_mb"] = _mbColDecimo(engine.istantanee);
  j["livelli_uniti"] = _pezziUniti();
  j["motore_uniti_mb"] = _mbColDecimo(engine.uniti);
  j["fogli_fermi_mb"] = _mbColDecimo(_byteDeiFogliFermi());
  return j;
}

std::int64_t DesignScreenMisuraFoglio::_byteDeiFogliFermi() const {
  return DesignScreenFogliPassivi(s_)._byteDeiFogliFermi();
}

double DesignScreenMisuraFoglio::_mbColDecimo(std::int64_t bytes) {
  return std::round(static_cast<double>(bytes) / 1048576.0 * 10) / 10;
}

int DesignScreenMisuraFoglio::_zoomPerCento() const {
  return static_cast<int>(std::lround(s_._viewport().scale() * 100));
}

MemoriaDelMotore DesignScreenMisuraFoglio::_memoriaDelMotore() const {
  const std::shared_ptr<MotoreGpu> engine = DesignScreenMetalDocSync(s_)._motoreUnicoDellaTela();
  return engine ? engine->memoria() : MemoriaDelMotore{};
}

int DesignScreenMisuraFoglio::_pezziUniti() const {
  const std::shared_ptr<MotoreGpu> engine = DesignScreenMetalDocSync(s_)._motoreUnicoDellaTela();
  return engine ? engine->uniti.tenuti() : 0;
}

void DesignScreenMisuraFoglio::_memoriaMisurata(const QString& reason, const CanvasMemoryLadderRun& run,
                                                std::int64_t durataMicros, std::int64_t freedBytes) const {
  int gradini = 0;
  for (const CanvasMemoryEvictionStep step : run.steps) gradini |= 1 << static_cast<int>(step);
  RegistroTempiFoglio::memoria(gradini, durataMicros, reason == QLatin1String("os_pressure"),
                               run.targetBytes >= run.bytesAfter, double(freedBytes) / 1048576.0,
                               _mbColDecimo(_memoriaDelMotore().totale()));
}

}  // namespace orv::ui
