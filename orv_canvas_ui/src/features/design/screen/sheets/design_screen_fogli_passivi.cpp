#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_fogli_passivi.h"

#include "orv_canvas_ui/src/features/design/gpu/finestra_gpu.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_export_gpu.h"

#include <QPainterPath>
#include <QSet>
#include <QTransform>
#include <cmath>

#include "orv_canvas_ui/src/features/design/gpu/inchiostro_del_foglio_pittore.h"
#include "orv_canvas_ui/src/features/design/gpu/schermo_del_foglio.h"
#include "orv_canvas_ui/src/features/design/gpu/solo_fuori_dalla_gpu.h"
#include "orv_canvas_ui/src/features/design/screen/dopo_il_prossimo_fotogramma.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_foglio_alla_misura.h"
#include "orv_metal_canvas/src/metal_canvas_geometry.h"
#include "platform/src/async.h"

namespace orv::ui {

void DesignScreenFogliPassivi::_tieniInchiostroDelFoglioLasciato() {
  if (!finestraGpuDisponibile() || CanvasStateAccessors(s_)._onMannequinCanvas()) return;
  DesignDocumentModel& doc = s_._doc();
  const int index = doc.activeSheetIndex();
  if (index < 0 || index >= static_cast<int>(doc.sheets()->length())) return;
  const DesignLayerListPtr layers = doc.activeSheetLayers();
  std::optional<InchiostroVivoConGeometria> live = DesignScreenExportGpu(s_)._inchiostroVivoAllineato(layers);
  if (!live) return;
  const DesignCanvasSheetPtr& sheet = (*doc.sheets())[static_cast<std::size_t>(index)];
  auto record = std::make_shared<InchiostroDelFoglio>(
      InchiostroDelFoglio{.cache = std::move(live->inchiostro.cache),
                          .cursor = std::move(live->inchiostro.cursor),
                          .scale = std::move(live->inchiostro.scale),
                          .firmaLivelli = firmaDeiLivelli(layers->items()),
                          .anni = s_._anniPelleNotifier.value()});
  if (const auto* window = dynamic_cast<const FinestraGpu*>(live->geometria.get())) {
    record->finestra = window->rettangolo();
    record->zoomFinestra = window->zoom();
  } else {
    record->misuraTela = QSizeF(live->geometria->logicalWidth(), live->geometria->logicalHeight());
  }
  _mettiInchiostroDelFoglio(sheet->id, std::move(record));
}

void DesignScreenFogliPassivi::_mettiInchiostroDelFoglio(const QString& sheetId,
                                                         std::shared_ptr<InchiostroDelFoglio> record) {
  // The frame being built may still paint the old images.
  if (auto old = s_._inchiostroDeiFogli.take(sheetId)) lasciaDopoIlFotogramma({std::move(old)});
  s_._inchiostroDeiFogli.insert(sheetId, std::move(record));
  _ridipingiIFogliPassivi();
}

void DesignScreenFogliPassivi::_ridipingiIFogliPassivi() {
  if (!s_._mounted()) return;
  s_._passiveSheetRepaintTick.setValue(s_._passiveSheetRepaintTick.value() + 1);
}

void DesignScreenFogliPassivi::lasciaDopoIlFotogramma(
    std::vector<std::shared_ptr<InchiostroDelFoglio>> records) {
  if (records.empty()) return;
  if (!s_._mounted()) {
    for (const auto& r : records) r->lascia();
    return;
  }
  dopoIlProssimoFotogramma(s_._frames(), [records = std::move(records)] {
    for (const auto& r : records) r->lascia();
  });
}

QRectF DesignScreenFogliPassivi::_rettangoloDelFoglio(int index) const {
  const auto& sheets = s_._doc().sheets();
  QPointF origin = kMotherZoneOrigin;
  if (sheets && index >= 0 && index < static_cast<int>(sheets->length())) {
    const DesignCanvasSheetPtr& sheet = (*sheets)[static_cast<std::size_t>(index)];
    if (sheet && sheet->sceneOrigin) origin = *sheet->sceneOrigin;
  }
  return QRectF(origin, DesignScreenFloatingSheets(s_)._sheetContentPaintSize(index));
}

std::optional<std::pair<QRectF, double>> DesignScreenFogliPassivi::_vistaSulFoglio(int index) const {
  const QRectF sheet = _rettangoloDelFoglio(index);
  const QSizeF screen = DesignScreenFoglioAllaMisura(s_)._schermoVero();
  const ViewMatrix& m = s_._viewport().matrix();
  const QTransform view(m[0], m[1], m[4], m[5], m[12], m[13]);
  bool invertible = false;
  const QTransform back = view.inverted(&invertible);
  const QRectF v = invertible ? back.mapRect(QRectF(QPointF(), screen)) : QRectF(QPointF(), screen);
  // A comparison with a NaN counts as overlapping.
  const auto apart = [](double a, double b) { return a <= b; };
  if (apart(v.right(), sheet.left()) || apart(sheet.right(), v.left()) || apart(v.bottom(), sheet.top()) ||
      apart(sheet.bottom(), v.top())) {
    return std::nullopt;
  }
  QRectF visible = v.translated(-sheet.topLeft()).intersected(QRectF(QPointF(), sheet.size()));
  if (!(visible.width() >= 1)) visible.setWidth(1);
  if (!(visible.height() >= 1)) visible.setHeight(1);
  const double zoom = s_._viewport().scale();
  return std::pair(visible, std::isfinite(zoom) && zoom > 0 ? zoom : 1.0);
}

bool DesignScreenFogliPassivi::_foglioVuoleFinestra(int index, bool hasWindow) const {
  const auto& sheets = s_._doc().sheets();
  if (sheets && index >= 0 && index < static_cast<int>(sheets->length())) {
    const DesignCanvasSheetPtr& sheet = (*sheets)[static_cast<std::size_t>(index)];
    if (sheet && sheet->freeCanvas) return true;
  }
  const double zoom = s_._viewport().scale();
  return hasWindow ? zoom > 1.25 : zoom >= 1.35;
}

bool DesignScreenFogliPassivi::_finestraGiusta(int index, const InchiostroDelFoglio& ink) const {
  const bool hasWindow = ink.finestra.has_value();
  return hasWindow == _foglioVuoleFinestra(index, hasWindow);
}

bool DesignScreenFogliPassivi::_dellaMisuraDelFoglio(int index, const InchiostroDelFoglio& ink) const {
  if (!ink.misuraTela) return true;
  const QSizeF now = _rettangoloDelFoglio(index).size();
  const double scale = metal::MetalCanvasGeometry(1, 1, s_._metalGeometry->devicePixelRatio()).renderScale();
  const auto native = [scale](double logical) { return std::round(logical * scale); };
  return std::abs(native(now.width()) - native(ink.misuraTela->width())) < 32 &&
         std::abs(native(now.height()) - native(ink.misuraTela->height())) < 32;
}

bool DesignScreenFogliPassivi::_inchiostroAdatto(int index, const InchiostroDelFoglio& ink) const {
  const DesignLayerListPtr layers = CanvasStateAccessors(s_)._sheetLayers(index);
  if (!ink.valePer(layers ? layers->items() : std::vector<DesignLayerPtr>{})) return false;
  if (!_dellaMisuraDelFoglio(index, ink) || ink.anni != s_._anniPelleNotifier.value()) return false;
  const auto view = _vistaSulFoglio(index);
  if (view && !ink.copre(view->first, view->second)) return false;
  return _finestraGiusta(index, ink);
}

void DesignScreenFogliPassivi::_chiediCotturaDeiFogli() {
  if (s_._passiveBakeRunning) {
    s_._passiveBakeAgain = true;
    return;
  }
  if (s_._passiveBakeQueued) return;
  s_._passiveBakeQueued = true;
  DesignScreenState* state = &s_;
  const AliveToken alive = s_._aliveToken();
  s_._frames().addPostFrameCallback([state, alive] {
    if (!alive.isAlive()) return;
    state->_passiveBakeQueued = false;
    startUnawaited(u"ZR Design: ", DesignScreenFogliPassivi(*state)._cuociFogliPassivi());
  });
}

std::shared_ptr<InchiostroDelFoglio> DesignScreenFogliPassivi::_inchiostroDelFoglioPassivo(int index) {
  const auto& sheets = s_._doc().sheets();
  if (!finestraGpuDisponibile() || !sheets || index < 0 || index >= static_cast<int>(sheets->length())) {
    return nullptr;
  }
  const DesignCanvasSheetPtr& sheet = (*sheets)[static_cast<std::size_t>(index)];
  const std::shared_ptr<InchiostroDelFoglio> ink = sheet ? s_._inchiostroDeiFogli.value(sheet->id) : nullptr;
  const DesignLayerListPtr layers = CanvasStateAccessors(s_)._sheetLayers(index);
  const bool usable = ink && ink->valePer(layers ? layers->items() : std::vector<DesignLayerPtr>{}) &&
                      _dellaMisuraDelFoglio(index, *ink);
  const auto view = _vistaSulFoglio(index);
  if (view && (!usable || ink->anni != s_._anniPelleNotifier.value() ||
               !ink->copre(view->first, view->second) || !_finestraGiusta(index, *ink))) {
    _chiediCotturaDeiFogli();
  }
  return usable ? ink : nullptr;
}

void DesignScreenFogliPassivi::_foglioPassivoAdesso(Canvas& canvas, const std::vector<DesignLayerPtr>& layers,
                                                    const PittoreDelFoglio& pittore, int index, QSizeF size) {
  const std::shared_ptr<InchiostroDelFoglio> ink = _inchiostroDelFoglioPassivo(index);
  if (!ink) {
    pittore(nullptr, layers).paint(canvas, size);
    return;
  }
  const auto paintInk = [&] {
    const DesignCanvasPainter painter = pittore(ink.get(), layers);
    SchermoDelFoglio(ink->scalaDelloSchermo).paint(canvas, [&] { painter.paint(canvas, size); });
  };
  if (!ink->finestra) {
    paintInk();
    return;
  }
  const QRectF window = *ink->finestra;
  CanvasAutoRestore restore(canvas);
  {
    // Everything the canvas may show but the window: a free canvas is not clipped to its box.
    QPainterPath outside;
    outside.setFillRule(Qt::OddEvenFill);
    outside.addRect(canvas.localClipBounds().united(QRectF(QPointF(), size)));
    outside.addRect(window);
    canvas.save();
    canvas.clipPath(outside);
    SoloFuoriDallaGpu(pittore(nullptr, fuoriDallaFinestra(*ink, layers))).paint(canvas, size);
    canvas.restore();
  }
  canvas.save();
  canvas.clipRect(window);
  paintInk();
  canvas.restore();
}

bool DesignScreenFogliPassivi::_inchiostroCheSiVede(int index) const {
  if (index == s_._doc().activeSheetIndex()) return false;
  const auto& sheets = s_._doc().sheets();
  if (!sheets || index < 0 || index >= static_cast<int>(sheets->length())) return false;
  const DesignCanvasSheetPtr& sheet = (*sheets)[static_cast<std::size_t>(index)];
  const std::shared_ptr<InchiostroDelFoglio> ink = sheet ? s_._inchiostroDeiFogli.value(sheet->id) : nullptr;
  return ink && _vistaSulFoglio(index) && _inchiostroAdatto(index, *ink);
}

std::int64_t DesignScreenFogliPassivi::_lasciaInchiostroDeiFogli(bool subito, bool tieniQuelliAVista) {
  QSet<QString> kept;
  if (tieniQuelliAVista) {
    const auto& sheets = s_._doc().sheets();
    for (int i = 0; sheets && i < static_cast<int>(sheets->length()); ++i) {
      const DesignCanvasSheetPtr& sheet = (*sheets)[static_cast<std::size_t>(i)];
      if (sheet && _inchiostroCheSiVede(i)) kept.insert(sheet->id);
    }
  }
  std::int64_t bytes = 0;
  std::vector<std::shared_ptr<InchiostroDelFoglio>> released;
  for (auto it = s_._inchiostroDeiFogli.begin(); it != s_._inchiostroDeiFogli.end();) {
    if (kept.contains(it.key())) {
      ++it;
      continue;
    }
    for (const QImage& image : it.value()->cache) bytes += std::int64_t{image.width()} * image.height() * 4;
    released.push_back(it.value());
    it = s_._inchiostroDeiFogli.erase(it);
  }
  if (released.empty()) return bytes;
  _ridipingiIFogliPassivi();
  if (subito) {
    for (const auto& r : released) r->lascia();
  } else {
    lasciaDopoIlFotogramma(std::move(released));
    s_._frames().scheduleFrame();
  }
  return bytes;
}

std::int64_t DesignScreenFogliPassivi::_byteDeiFogliFermi() const {
  std::int64_t bytes = 0;
  for (const auto& ink : s_._inchiostroDeiFogli) {
    if (!ink) continue;
    for (const QImage& image : ink->cache) bytes += std::int64_t{image.width()} * image.height() * 4;
  }
  return bytes;
}

}  // namespace orv::ui
