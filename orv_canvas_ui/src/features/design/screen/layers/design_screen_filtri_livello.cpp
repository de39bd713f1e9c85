#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_filtri_livello.h"

#include <qcoro/qcorofuture.h>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_raster_edit.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/layers/layer_picture.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/panels/editor_side_record.h"
#include "orv_canvas_ui/src/features/design/screen/screen_repaint_ticks.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_export.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/state/lavori_png.h"
#include "orv_canvas_ui/src/features/design/widgets/pannello_filtri.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"

namespace orv::ui {
namespace {

constexpr std::int64_t kAnteprimaFiltroMicros = 150'000;

struct PannelloFiltriAperto {
  QPointer<PannelloFiltri> pannello;
};

void avvisoFiltri(DesignScreenState& s, const char* key) {
  DesignScreenLayout(s)._snack(S::current()->t(QString::fromLatin1(key)));
}

int indiceDelLivelloFiltrato(const DesignLayerListPtr& layers, const QString& id) {
  for (std::size_t i = 0; layers && i < layers->length(); ++i)
    if ((*layers)[i]->id == id) return static_cast<int>(i);
  return -1;
}

QImage ridottaPerAnteprima(const QImage& image, int side) {
  const int longSide = std::max(image.width(), image.height());
  const double factor = longSide > 0 ? std::min(double(side) / longSide, 1.0) : 1;
  const int w = std::max(1, static_cast<int>(std::lround(image.width() * factor)));
  const int h = std::max(1, static_cast<int>(std::lround(image.height() * factor)));
  return image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The filter on a worker, decoded back into a picture there; none when it failed.
QFuture<std::optional<QImage>> filtrataSuWorker(LavoroFiltro lavoro) {
  return QtConcurrent::run([lavoro = std::move(lavoro)]() -> std::optional<QImage> {
    const std::optional<QByteArray> png = filtraInPng(lavoro);
    QImage image;
    if (!png || !image.loadFromData(*png, "PNG")) return std::nullopt;
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  });
}

}  // namespace

double DesignScreenFiltriLivello::_pixelPerCm() const {
  const double width = s_._activeCanvasSize ? s_._activeCanvasSize->width() : 0;
  const double widthMm = DesignScreenFloatingSheets(s_)._activeDocWidthMm();
  return width > 0 && widthMm > 0 ? width / (widthMm / 10) : 40;
}

QCoro::Task<void> DesignScreenFiltriLivello::_apriFiltriLivello(QString layerId) {
  DesignScreenState& s = s_;
  CanvasStateAccessors a(s);
  const int index = indiceDelLivelloFiltrato(a._docLayers(), layerId);
  const std::optional<QSizeF> size = s._activeCanvasSize;
  if (index < 0 || !size || size->width() < 1 || size->height() < 1 ||
      !DesignScreenExport(s)._layerHasRasterizableContent(index)) {
    avvisoFiltri(s, "design.layer_flatten_empty");
    co_return;
  }
  if (a._docActiveLayerIdx() != index)
    DesignScreenCommandHost(s).mutate([&] { a._docActiveLayerIdx(index); });
  const AliveToken alive = s._aliveToken();
  const std::optional<QImage> full =
      co_await DesignScreenImageRasterEdit(s)._rasterizeSingleLayerForCurvePreview(index, *size,
                                                                                   _pixelPerCm());
  if (!alive.isAlive() || !full) co_return;
  const QImage small = ridottaPerAnteprima(*full, StatoFiltri::kLatoAnteprima);
  StatoFiltri& state = s._statoFiltri;
  state.livelloId = layerId;
  state.confronta = false;
  state.sorgente = rgbaDrittiDi(small);
  state.larghezzaSorgente = small.width();
  state.altezzaSorgente = small.height();
  const double widthMm = DesignScreenFloatingSheets(s)._activeDocWidthMm();
  state.larghezzaFoglioMm = widthMm > 0 ? widthMm : 210;
  state.cambia();
  mostraPannello();
  co_await _rifaiAnteprimaFiltro();
}

std::optional<QImage> DesignScreenFiltriLivello::_anteprimaFiltroSullaTela() const {
  const StatoFiltri& state = s_._statoFiltri;
  if (!state.livelloId || state.confronta || !state.anteprima) return std::nullopt;
  const DesignLayerPtr active = CanvasStateAccessors(s_)._activeLayer();
  if (!active || active->id != *state.livelloId) return std::nullopt;
  return state.anteprima;
}

void DesignScreenFiltriLivello::_anteprimaFiltroFraPoco() {
  StatoFiltri& state = s_._statoFiltri;
  state.timerAnteprima.cancel();
  DesignScreenState* s = &s_;
  state.timerAnteprima = s_._timers().oneShot(kAnteprimaFiltroMicros, [s, alive = s_._aliveToken()] {
    if (alive.isAlive())
      startUnawaited(u"ZR Design: ", DesignScreenFiltriLivello(*s)._rifaiAnteprimaFiltro());
  });
}

QCoro::Task<void> DesignScreenFiltriLivello::_rifaiAnteprimaFiltro() {
  DesignScreenState& s = s_;
  StatoFiltri& state = s._statoFiltri;
  if (!state.sorgente) co_return;
  const int generation = ++state.generazione;
  LavoroFiltro job{state.altezzaSorgente, *state.sorgente, state.scelta(state.larghezzaSorgente),
                   state.larghezzaSorgente};
  const AliveToken alive = s._aliveToken();
  std::optional<QImage> image = co_await filtrataSuWorker(std::move(job));
  if (!alive.isAlive() || state.generazione != generation || !state.livelloId) co_return;
  if (!image) {
    logLine(u"[ZRDesign] ",
            QStringLiteral("filtro: anteprima non fatta: ") + QStringLiteral("filtro fallito"));
    co_return;
  }
  state.anteprima = std::move(*image);
  bump(*s._canvasRepaintTick);
  state.cambia();
}

QCoro::Task<void> DesignScreenFiltriLivello::_applicaFiltro() {
  DesignScreenState& s = s_;
  StatoFiltri& state = s._statoFiltri;
  CanvasStateAccessors a(s);
  if (!state.livelloId) co_return;
  const QString layerId = *state.livelloId;
  const std::optional<QSizeF> size = s._activeCanvasSize;
  int index = indiceDelLivelloFiltrato(a._docLayers(), layerId);
  if (index < 0 || !size) co_return;
  const AliveToken alive = s._aliveToken();
  const std::optional<QImage> full =
      co_await DesignScreenImageRasterEdit(s)._rasterizeSingleLayerForCurvePreview(index, *size,
                                                                                   _pixelPerCm());
  if (!alive.isAlive()) co_return;
  if (!full) {
    avvisoFiltri(s, "design.layer_flatten_failed");
    co_return;
  }
  LavoroFiltro job{full->height(), rgbaDrittiDi(*full), state.scelta(full->width()), full->width()};
  std::optional<QImage> image = co_await filtrataSuWorker(std::move(job));
  if (!alive.isAlive()) co_return;
  // The list may have changed meanwhile: the layer is found again by its id.
  index = indiceDelLivelloFiltrato(a._docLayers(), layerId);
  if (!image || index < 0) {
    avvisoFiltri(s, "design.layer_flatten_failed");
    co_return;
  }
  togliPannello();
  state.chiudi();
  _livelloDiventaImmagine(index, *image);
}

void DesignScreenFiltriLivello::_livelloDiventaImmagine(int index, const QImage& image) {
  CanvasStateAccessors a(s_);
  const DesignLayerListPtr layers = a._docLayers();
  const std::optional<QSizeF> size = s_._activeCanvasSize;
  if (!layers || index < 0 || index >= static_cast<int>(layers->length()) || !size) return;
  const std::vector<DesignLayerPtr> before = layers->items();
  const DesignLayerPtr flat = livelloDellaFoto(*before[static_cast<std::size_t>(index)], image, *size);
  DesignScreenCommandHost(s_).mutate([&] {
    layers->set(static_cast<std::size_t>(index), flat);
    a._selectedImageId(std::nullopt);
  });
  DesignScreenLayersMgmt(s_)._commitLayerListHistory(a._docActiveLayerIdx(), layers->items(), before, layers);
  DesignScreenRaster(s_)._invalidateLayerCache(flat->id, true);
  DesignScreenMetalDocSync(s_)._metalDocScheduleSync();
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenFiltriLivello::_chiudiFiltri() {
  bump(*s_._canvasRepaintTick);
  togliPannello();
  s_._statoFiltri.chiudi();
}

void DesignScreenFiltriLivello::_sceltoFiltro(FiltroLivello filtro) {
  StatoFiltri& state = s_._statoFiltri;
  state.filtro = filtro;
  if (const std::optional<std::pair<double, double>> range = rangeGrandezzaFiltro(filtro))
    state.dimensione = std::clamp(state.dimensione, range->first, range->second);
  state.cambia();
  _anteprimaFiltroFraPoco();
}

void DesignScreenFiltriLivello::mostraPannello() {
  const std::shared_ptr<PannelloFiltriAperto> open = editorSideRecord<PannelloFiltriAperto>(s_);
  if (open->pannello || !s_._screenWidget) return;
  DesignScreenState* s = &s_;
  const AliveToken alive = s_._aliveToken();
  const auto on = [s, alive](auto change) {
    return [s, alive, change](auto value) {
      if (!alive.isAlive()) return;
      change(s->_statoFiltri, value);
      s->_statoFiltri.cambia();
      DesignScreenFiltriLivello(*s)._anteprimaFiltroFraPoco();
    };
  };
  PannelloFiltriAzioni actions;
  actions.alFiltro = [s, alive](FiltroLivello f) {
    if (alive.isAlive()) DesignScreenFiltriLivello(*s)._sceltoFiltro(f);
  };
  actions.alMm = on([](StatoFiltri& st, double v) { st.dimensione = v; });
  actions.alAngolo = on([](StatoFiltri& st, double v) { st.angolo = v; });
  actions.alQuanto = on([](StatoFiltri& st, double v) { st.quantita = v; });
  actions.alPrima = [s, alive](bool held) {
    if (!alive.isAlive()) return;
    s->_statoFiltri.confronta = held;
    s->_statoFiltri.cambia();
    bump(*s->_canvasRepaintTick);
  };
  actions.alApplica = [s, alive] {
    if (alive.isAlive()) startUnawaited(u"ZR Design: ", DesignScreenFiltriLivello(*s)._applicaFiltro());
  };
  actions.alChiudi = [s, alive] {
    if (alive.isAlive()) DesignScreenFiltriLivello(*s)._chiudiFiltri();
  };
  QWidget* area = s_._screenWidget;
  auto* panel = new PannelloFiltri(s_._statoFiltri, std::move(actions), area);
  const ChangeNotifier::ListenerId listening =
      s_._statoFiltri.cambi().addListener([panel] { panel->aggiorna(); });
  QObject::connect(panel, &QObject::destroyed, [s, alive, listening] {
    if (alive.isAlive()) s->_statoFiltri.cambi().removeListener(listening);
  });
  panel->adjustSize();
  panel->move(area->width() - panel->width() - 16, area->height() - panel->height() - 96);
  panel->show();
  panel->raise();
  open->pannello = panel;
}

void DesignScreenFiltriLivello::togliPannello() {
  if (PannelloFiltri* panel = std::exchange(editorSideRecord<PannelloFiltriAperto>(s_)->pannello, nullptr)) {
    panel->hide();
    panel->deleteLater();
  }
}

}  // namespace orv::ui
