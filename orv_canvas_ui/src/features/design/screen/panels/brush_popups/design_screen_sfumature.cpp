#include "orv_canvas_ui/src/features/design/screen/panels/brush_popups/design_screen_sfumature.h"

#include <qcoro/qcorofuture.h>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_command_host.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_raster.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_raster_edit.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_filtri_livello.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_mgmt.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_drafts.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_export.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_preferences.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/screen/stroke/design_screen_stroke.h"
#include "orv_canvas_ui/src/features/design/state/lavori_png.h"
#include "orv_canvas_ui/src/features/design/viewport/view_matrix_ops.h"
#include "orv_canvas_ui/src/features/design/widgets/colour_cards/barra_sfumature.h"
#include "orv_canvas_ui/src/features/design/widgets/colour_cards/design_color_disc_sheet.h"
#include "orv_canvas_ui/src/features/design/widgets/colour_cards/pannello_grigi.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/paint_through_canvas.h"
#include "orv_design_core/src/canvas_metrics.h"
#include "orv_design_core/src/colore/anteprima_sfumatura_painter.h"
#include "platform/src/async.h"
#include "platform/src/haptics.h"

namespace orv::ui {
namespace {

double distanza(QPointF a, QPointF b) {
  return std::hypot(a.x() - b.x(), a.y() - b.y());
}

void avvisoSfumature(DesignScreenState& s, const char* key) {
  DesignScreenLayout(s)._snack(S::current()->t(QString::fromLatin1(key)));
}

int indiceDelLivello(const DesignLayerListPtr& layers, const QString& id) {
  for (std::size_t i = 0; layers && i < layers->length(); ++i)
    if ((*layers)[i]->id == id) return static_cast<int>(i);
  return -1;
}

// The greys recoloured and decoded on a worker; none when anything there failed, so that
// no failure reaches the editor's thread as an exception.
QFuture<std::optional<QImage>> grigiSuWorker(LavoroGrigi lavoro) {
  return QtConcurrent::run([lavoro = std::move(lavoro)]() -> std::optional<QImage> {
    try {
      const std::optional<QByteArray> png = grigiInPng(lavoro);
      QImage image;
      if (!png || !image.loadFromData(*png, "PNG")) return std::nullopt;
      return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    } catch (...) {
      return std::nullopt;
    }
  });
}

// The preview over the canvas area; it lets every pointer through and follows the view.
class AnteprimaSfumaturaVista final : public QWidget {
 public:
  AnteprimaSfumaturaVista(DesignScreenState& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName(QStringLiteral("sfumatura_anteprima"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    view_ = ListenerSubscription(s_._viewport().transformController(), [this] { update(); });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const StatoSfumature& stato = s_._statoSfumature;
    if (!stato.pronta()) return;
    DesignScreenSfumature tool(s_);
    std::optional<QPainterPath> clip;
    if (const std::optional<QPainterPath> zona = tool._zonaPerSfumatura())
      clip = tool._foglioASchermoMatrice().map(*zona);
    DesignScreenState* state = &s_;
    const AnteprimaSfumaturaPainter painter(
        *stato.inizio, *stato.fine, stato.coloreInizio, stato.coloreFine, stato.radiale,
        [state](QPointF p) { return DesignScreenSfumature(*state)._foglioASchermo(p); }, clip);
    paintThroughCanvas(*this, [&](Canvas& canvas) { painter.paint(canvas, size()); });
  }

 private:
  DesignScreenState& s_;
  ListenerSubscription view_;
};

}  // namespace

void DesignScreenSfumature::cambia() {
  s_._statoSfumature.cambia();
}

void DesignScreenSfumature::_apriSfumature() {
  if (s_._statoSfumature.aperta) return;
  s_._statoSfumature.aperta = true;
  cambia();
}

QPointF DesignScreenSfumature::_origineFoglioSuScena() const {
  return DesignScreenFloatingSheets(s_)._activeSheetCraftOrigin(s_._activeCanvasSize.value_or(QSizeF()));
}

QPointF DesignScreenSfumature::_foglioASchermo(QPointF foglio) const {
  return mapByViewMatrix(s_._viewport().matrix(), foglio + _origineFoglioSuScena());
}

QTransform DesignScreenSfumature::_foglioASchermoMatrice() const {
  const ViewMatrix& m = s_._viewport().matrix();
  const QPointF origin = _origineFoglioSuScena();
  return QTransform::fromTranslate(origin.x(), origin.y()) * QTransform(m[0], m[1], m[4], m[5], m[12], m[13]);
}

bool DesignScreenSfumature::_haSelezione() const {
  const std::optional<ZonaScelta> zona = s_._zonaDellaSelezione.value();
  return zona && !zona->vuota();
}

std::optional<QPainterPath> DesignScreenSfumature::_zonaPerSfumatura() const {
  const std::optional<QSizeF> size = s_._activeCanvasSize;
  if (!size || !_haSelezione() || !s_._statoSfumature.ritagliaAllaZona) return std::nullopt;
  return s_._zonaDellaSelezione.value()->percorso(QRectF(QPointF(0, 0), *size));
}

bool DesignScreenSfumature::_sfumaturaGiu(const PointerEvent& event) {
  StatoSfumature& stato = s_._statoSfumature;
  if (!stato.aperta) return false;
  const DesignScreenStroke stroke(s_);
  // Two fingers navigate while the tool is open.
  if (stroke._activeTouchPointerCount() >= 2) {
    stato.puntatore.reset();
    return false;
  }
  const QPointF vista = stroke._viewportFromCanvasPointer(event);
  const QPointF foglio = stroke._sceneFromCanvasGlobal(event);
  std::optional<int> tenuto;
  if (stato.pronta()) {
    const double daInizio = distanza(vista, _foglioASchermo(*stato.inizio));
    const double daFine = distanza(vista, _foglioASchermo(*stato.fine));
    if (daFine <= kPresa && daFine <= daInizio) {
      tenuto = 1;
    } else if (daInizio <= kPresa) {
      tenuto = 0;
    }
  }
  stato.puntatore = event.pointer;
  stato.capoTenuto = tenuto;
  stato.mosso = false;
  stato.giuVista = vista;
  if (!tenuto) {
    stato.inizio = foglio;
    stato.fine = foglio;
  }
  cambia();
  return true;
}

bool DesignScreenSfumature::_sfumaturaMuovi(const PointerEvent& event) {
  StatoSfumature& stato = s_._statoSfumature;
  if (!stato.aperta || stato.puntatore != event.pointer) return false;
  const DesignScreenStroke stroke(s_);
  const QPointF vista = stroke._viewportFromCanvasPointer(event);
  if (stato.giuVista && distanza(vista, *stato.giuVista) > kTocco) stato.mosso = true;
  if (!stato.mosso) return true;
  const QPointF foglio = stroke._sceneFromCanvasGlobal(event);
  if (stato.capoTenuto == 0) {
    stato.inizio = foglio;
  } else {
    stato.fine = foglio;
  }
  cambia();
  return true;
}

bool DesignScreenSfumature::_sfumaturaSu(const PointerEvent& event, bool annullato) {
  StatoSfumature& stato = s_._statoSfumature;
  if (!stato.aperta || stato.puntatore != event.pointer) return false;
  stato.puntatore.reset();
  // A tap on an end changes that end's colour.
  if (!stato.mosso && stato.capoTenuto && !annullato) {
    startUnawaited(u"ZR Design: ", _cambiaColoreSfumatura(*stato.capoTenuto));
    cambia();
    return true;
  }
  if (!stato.pronta()) {
    stato.inizio.reset();
    stato.fine.reset();
  }
  cambia();
  return true;
}

QCoro::Task<void> DesignScreenSfumature::_cambiaColoreSfumatura(int capo) {
  DesignScreenState& s = s_;
  if (!s._screenWidget) co_return;
  const AliveToken alive = s._aliveToken();
  const quint32 attuale = capo == 0 ? s._statoSfumature.coloreInizio : s._statoSfumature.coloreFine;
  const std::optional<quint32> scelto = co_await showDesignColorDiscSheet(s._screenWidget, attuale);
  if (!alive.isAlive() || !s._mounted() || !scelto) co_return;
  (capo == 0 ? s._statoSfumature.coloreInizio : s._statoSfumature.coloreFine) = *scelto;
  DesignScreenSfumature(s).cambia();
}

void DesignScreenSfumature::_fissaSfumatura() {
  StatoSfumature& stato = s_._statoSfumature;
  const std::optional<QSizeF> size = s_._activeCanvasSize;
  CanvasStateAccessors a(s_);
  const DesignLayerPtr layer = a._activeLayer();
  if (!stato.pronta() || !size || size->isEmpty() || !layer) return;
  const QSize px = computeExportSizeForDocMm(DesignScreenPreferences(s_)._exportMaxSidePixels(),
                                             s_._docHeightMm, s_._docWidthMm);
  const int w = std::max(1, px.width());
  const int h = std::max(1, px.height());
  QImage image;
  {
    const CanvasPicture picture =
        disegnoSfumatura(*stato.inizio, *stato.fine, stato.coloreInizio, stato.coloreFine, *size, w, h,
                         stato.radiale, _zonaPerSfumatura());
    image = picture.toImage(QSize(w, h));
  }
  auto element = std::make_shared<ImageElement>();
  element->position = QPointF(0, 0);
  element->size = *size;
  element->image = std::move(image);
  const DesignLayerListPtr layers = a._docLayers();
  DesignScreenCommandHost(s_).mutate([&] { layer->images.push_back(element); });
  DesignScreenLayersMgmt(s_)._commitImageAddHistory(element, layer, false, layers);
  DesignScreenRaster(s_)._invalidateImageOnlyLayer(layer->id);
  DesignScreenMetalDocSync(s_)._metalDocScheduleSync();
  DesignScreenDrafts(s_).scheduleDraftAutoSave();
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
  stato.inizio.reset();
  stato.fine.reset();
  cambia();
}

QCoro::Task<void> DesignScreenSfumature::_grigiSulLivello(std::vector<quint32> colori) {
  DesignScreenState& s = s_;
  CanvasStateAccessors a(s);
  const int index = a._docActiveLayerIdx();
  const std::optional<QSizeF> size = s._activeCanvasSize;
  const DesignLayerListPtr layers = a._docLayers();
  if (!size || !layers || index < 0 || index >= static_cast<int>(layers->length()) ||
      !DesignScreenExport(s)._layerHasRasterizableContent(index)) {
    avvisoSfumature(s, "design.layer_flatten_empty");
    co_return;
  }
  const QString layerId = (*layers)[static_cast<std::size_t>(index)]->id;
  const AliveToken alive = s._aliveToken();
  std::optional<QImage> full = co_await DesignScreenImageRasterEdit(s)._rasterizeSingleLayerForCurvePreview(
      index, *size, DesignScreenFiltriLivello(s)._pixelPerCm());
  if (!alive.isAlive()) co_return;
  if (!full) {
    avvisoSfumature(s, "design.layer_flatten_failed");
    co_return;
  }
  LavoroGrigi lavoro{std::move(colori), full->height(), rgbaDrittiDi(*full), full->width()};
  full.reset();
  if (lavoro.rgba.empty()) co_return;
  std::optional<QImage> image;
  try {
    image = co_await grigiSuWorker(std::move(lavoro));
  } catch (...) {
    image.reset();
  }
  if (!alive.isAlive()) co_return;
  // The layer list may have changed meanwhile: the layer is found again by its id.
  const int now = indiceDelLivello(CanvasStateAccessors(s)._docLayers(), layerId);
  if (!image || now < 0) {
    avvisoSfumature(s, "design.layer_flatten_failed");
    co_return;
  }
  DesignScreenFiltriLivello(s)._livelloDiventaImmagine(now, *image);
}

QWidget* DesignScreenSfumature::_anteprimaSfumatura(QWidget* parent) {
  if (!s_._statoSfumature.aperta || !s_._statoSfumature.pronta()) return nullptr;
  return new AnteprimaSfumaturaVista(s_, parent);
}

QWidget* DesignScreenSfumature::_barraSfumature(QWidget* parent) {
  const StatoSfumature& stato = s_._statoSfumature;
  if (!stato.aperta) return nullptr;
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  const auto act = [state, alive](auto step) {
    return [state, alive, step](auto... args) {
      if (alive.isAlive()) step(*state, args...);
    };
  };
  return new BarraSfumature(
      {.radiale = stato.radiale,
       .dentroSelezione = stato.ritagliaAllaZona,
       .haSelezione = _haSelezione(),
       .pronta = stato.pronta(),
       .onRadiale = act([](DesignScreenState& s, bool on) {
         s._statoSfumature.radiale = on;
         s._statoSfumature.cambia();
       }),
       .onDentroSelezione = act([](DesignScreenState& s, bool on) {
         s._statoSfumature.ritagliaAllaZona = on;
         s._statoSfumature.cambia();
       }),
       .onFatto = act([](DesignScreenState& s) { DesignScreenSfumature(s)._fissaSfumatura(); }),
       .onChiudi = act([](DesignScreenState& s) { s._statoSfumature.chiudi(); }),
       .onPillola = act([](DesignScreenState& s) { s._haptics().impact(HapticImpact::light); })},
      parent);
}

QWidget* DesignScreenSfumature::_pannelloGrigi(QWidget* parent) {
  const StatoSfumature& stato = s_._statoSfumature;
  if (!stato.aperta) return nullptr;
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  return new PannelloGrigi({.scale = scaleGrigiOfferte(),
                            .coloreInizio = stato.coloreInizio,
                            .coloreFine = stato.coloreFine,
                            .onScala =
                                [state, alive](std::vector<quint32> colori) {
                                  if (alive.isAlive())
                                    startUnawaited(
                                        u"ZR Design: ",
                                        DesignScreenSfumature(*state)._grigiSulLivello(std::move(colori)));
                                },
                            .onPillola =
                                [state, alive] {
                                  if (alive.isAlive()) state->_haptics().impact(HapticImpact::light);
                                }},
                           parent);
}

}  // namespace orv::ui
