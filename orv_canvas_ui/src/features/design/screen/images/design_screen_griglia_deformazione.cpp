#include "orv_canvas_ui/src/features/design/screen/images/design_screen_griglia_deformazione.h"

#include <cmath>
#include <memory>
#include <utility>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_design_core/src/canvas/geometry/griglia_deformazione.h"
#include "orv_design_core/src/canvas/geometry/griglia_deformazione_disegno.h"

namespace orv::ui {
namespace {

// A grid point is grabbed within this many screen pixels.
constexpr double kGrabPx = 48.0;

void publish(DesignScreenState& s, GrigliaDeformazione grid) {
  s._imageWarpGrigliaNotifier.setValue(std::make_shared<const GrigliaDeformazione>(std::move(grid)));
  DesignScreenCommandHost(s).bumpImageHandles();
}

// A fresh grid on the image: any shaping and the warp quad end, the image is remembered.
void startPlain(DesignScreenState& s, const ImageElement& image, GrigliaDeformazione grid) {
  s._gestoModella.reset();
  s._grigliaDiPartenza.reset();
  DesignScreenObjectSelect(s)._clearImageWarpQuad();
  s._imageWarpImageId = image.id;
  publish(s, std::move(grid));
}

// The confirm runs to its end, then the editor is published again.
QCoro::Task<void> confirmThenPublish(DesignScreenState& s) {
  const AliveToken alive = s._aliveToken();
  co_await DesignScreenGrigliaDeformazione(s)._confermaGriglia();
  if (alive.isAlive()) DesignScreenBridgeSelectionSync(s)._syncUnifiedSelectionBridge();
}

}  // namespace

double DesignScreenGrigliaDeformazione::_zoomVista() const {
  const double scale = s_._viewport().scale();
  return scale > 0 ? scale : 1.0;
}

bool DesignScreenGrigliaDeformazione::_grigliaGiu(const PointerEvent& event, QPointF scenePos) {
  const std::shared_ptr<const GrigliaDeformazione> grid = s_._imageWarpGrigliaNotifier.value();
  if (!grid || s_._grigliaPuntatore) return false;
  s_._grigliaPuntatore = event.pointer;
  if (!s_._gestoModella) {
    s_._grigliaIndice = grid->puntoVicino(scenePos, kGrabPx / _zoomVista());
    return true;
  }
  s_._modellaUltimoPunto.reset();
  _modellaPasso(scenePos);
  return true;
}

bool DesignScreenGrigliaDeformazione::_grigliaMuovi(const PointerEvent& event) {
  const std::shared_ptr<const GrigliaDeformazione> grid = s_._imageWarpGrigliaNotifier.value();
  if (s_._grigliaPuntatore != event.pointer || !grid) return false;
  const QPointF p = DesignScreenStroke(s_)._sceneFromCanvasGlobal(event);
  if (s_._gestoModella) {
    _modellaPasso(p);
  } else if (s_._grigliaIndice) {
    publish(s_, grid->conPuntoSpostato(*s_._grigliaIndice, p));
  }
  return true;
}

bool DesignScreenGrigliaDeformazione::_grigliaSu(const PointerEvent& event) {
  if (s_._grigliaPuntatore != event.pointer) return false;
  s_._grigliaPuntatore.reset();
  s_._grigliaIndice.reset();
  s_._modellaUltimoPunto.reset();
  s_._modellingBrushCircle.setValue(std::nullopt);
  return true;
}

void DesignScreenGrigliaDeformazione::_modellaPasso(QPointF p) {
  const std::shared_ptr<const GrigliaDeformazione> grid = s_._imageWarpGrigliaNotifier.value();
  if (!grid || !s_._gestoModella || !s_._grigliaDiPartenza) return;
  const double radius = s_._modellingSize / _zoomVista();
  const QPointF prev = s_._modellaUltimoPunto.value_or(p);
  s_._modellaUltimoPunto = p;
  s_._modellingBrushCircle.setValue(ModellingBrushCircle{.center = p, .radius = radius});
  const QPointF centre = *s_._gestoModella == GestoModella::spingi ? prev : p;
  publish(s_, modellaGriglia(*grid, centre, *s_._grigliaDiPartenza, *s_._gestoModella, p - prev,
                             s_._modellingStrength, radius));
}

GrigliaDeformazione DesignScreenGrigliaDeformazione::_grigliaGirata(
    const ImageElement& image, const std::function<GrigliaDeformazione(const QRectF&)>& maker) {
  const QRectF rect = image.rect();
  GrigliaDeformazione grid = maker(rect);
  if (image.rotation == 0) return grid;
  const QPointF c = rect.center();
  const double cs = std::cos(image.rotation);
  const double sn = std::sin(image.rotation);
  std::vector<QPointF> points;
  points.reserve(grid.punti().size());
  for (const QPointF& p : grid.punti()) {
    const QPointF d = p - c;
    points.push_back(c + QPointF(d.x() * cs - d.y() * sn, d.x() * sn + d.y() * cs));
  }
  return GrigliaDeformazione(grid.colonne(), grid.righe(), std::move(points));
}

void DesignScreenGrigliaDeformazione::_avviaGrigliaDeformazione() {
  const ImageElementPtr image = _immagineDellaSelezione();
  if (!image) return;
  startPlain(s_, *image,
             _grigliaGirata(*image, [](const QRectF& r) { return GrigliaDeformazione::dalRettangolo(r); }));
}

void DesignScreenGrigliaDeformazione::_avviaAvvolgi(ParteDelCorpo parte, double forza) {
  const ImageElementPtr image = _immagineDellaSelezione();
  if (!image) return;
  startPlain(s_, *image,
             _grigliaGirata(*image, [&](const QRectF& r) { return avvolgiSulCorpo(r, parte, forza); }));
}

void DesignScreenGrigliaDeformazione::_avviaModella(GestoModella gesto) {
  const ImageElementPtr image = _immagineDellaSelezione();
  if (!image) return;
  if (s_._grigliaDiPartenza && s_._imageWarpImageId == image->id && s_._imageWarpGrigliaNotifier.value()) {
    s_._gestoModella = gesto;
    return;
  }
  GrigliaDeformazione grid = _grigliaGirata(*image, [](const QRectF& r) { return grigliaPerModellare(r); });
  s_._imageWarpQuad.reset();
  s_._imageWarpImageId = image->id;
  s_._gestoModella = gesto;
  s_._grigliaDiPartenza = std::make_shared<const GrigliaDeformazione>(grid);
  publish(s_, std::move(grid));
}

QCoro::Task<void> DesignScreenGrigliaDeformazione::_confermaGriglia() {
  DesignScreenState& s = s_;
  const std::shared_ptr<const GrigliaDeformazione> grid = s._imageWarpGrigliaNotifier.value();
  const ImageElementPtr image =
      s._imageWarpImageId ? DesignScreenImageHelpers(s)._findImageById(*s._imageWarpImageId) : nullptr;
  DesignScreenObjectSelect select(s);
  if (!grid || !image || !image->image) {
    select._clearImageWarpQuad();
    co_return;
  }
  const int columns = grid->colonne();
  const int rows = grid->righe();
  const GrigliaDeformazione rest = _grigliaGirata(
      *image, [&](const QRectF& r) { return GrigliaDeformazione::dalRettangolo(r, columns, rows); });
  if (*grid == rest) {
    select._clearImageWarpQuad();
    co_return;
  }
  const GrigliaDeformazione baked =
      image->flipX || image->flipY ? grigliaConRibaltamento(*grid, image->flipX, image->flipY) : *grid;
  const QImage before = *image->image;
  const AliveToken alive = s._aliveToken();
  std::optional<GrigliaCotta> cotta = co_await cuociGrigliaDeformazione(baked, before);
  if (!alive.isAlive()) co_return;
  DesignScreenObjectSelect after(s);
  if (!cotta) {
    after._clearImageWarpQuad();
    co_return;
  }
  after._applicaImmagineCotta(image, before,
                              ImageWarpCotto{.bounds = cotta->bounds, .image = std::move(cotta->image)});
  CanvasStateAccessors a(s);
  if (s._selezioneRett && !a._selectedImageId()) a._selectedLayerBounds(after._computeSelectionBounds());
}

ImageElementPtr DesignScreenGrigliaDeformazione::_immagineDellaSelezione() const {
  DesignScreenImageHelpers helpers(s_);
  if (ImageElementPtr selected = helpers._selectedImage()) return selected;
  const std::optional<SelezioneRettangolo>& rect = s_._selezioneRett;
  const DesignLayerPtr active = CanvasStateAccessors(s_)._activeLayer();
  if (!rect || rect->immagini.size() != 1 || !active || rect->layerId != active->id) return nullptr;
  for (const ImageElementPtr& image : active->images) {
    if (image->id == rect->immagini.front()) return image;
  }
  return nullptr;
}

void DesignScreenGrigliaDeformazione::_registerGridCommands(DesignScreenBridge& bridge) {
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  const auto then = [state, alive](const auto& step) {
    if (!alive.isAlive()) return;
    step(DesignScreenGrigliaDeformazione(*state));
    DesignScreenBridgeSelectionSync(*state)._syncUnifiedSelectionBridge();
  };
  bridge.startDeformGrid = [then] {
    then([](DesignScreenGrigliaDeformazione g) { g._avviaGrigliaDeformazione(); });
  };
  bridge.startBodyWrap = [then](ParteDelCorpo parte, double curvatura) {
    then([&](DesignScreenGrigliaDeformazione g) { g._avviaAvvolgi(parte, curvatura); });
  };
  bridge.startModella = [then](GestoModella gesto) {
    then([&](DesignScreenGrigliaDeformazione g) { g._avviaModella(gesto); });
  };
  bridge.confirmDeformGrid = [state, alive] {
    if (alive.isAlive()) confirmThenPublish(*state);
  };
}

void DesignScreenGrigliaDeformazione::_lasciaPiegaPerCambioStrumento(bool tieneLaSelezione) {
  if (tieneLaSelezione || !s_._imageWarpGrigliaNotifier.value()) return;
  DesignScreenObjectSelect(s_)._clearImageWarpQuad();
}

}  // namespace orv::ui
