#include "orv_canvas_ui/src/features/design/gpu/cottura_motore_unico.h"

#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/gpu/finestra_gpu.h"
#include "orv_canvas_ui/src/features/design/gpu/geometria_di_cottura.h"
#include "orv_canvas_ui/src/features/design/gpu/metal_canvas_brush_bridge.h"
#include "orv_design_core/src/gpu/motore/composito_gpu.h"
#include "orv_design_core/src/gpu/motore/livello_gpu.h"
#include "orv_metal_canvas/src/metal_canvas_document_api.h"
#include "orv_metal_canvas/src/metal_stroke_batch_codec.h"
#include "platform/src/base/logger.h"

namespace orv::ui {

namespace {

// The ink halved on the engine, each texel the mean of four, while it stays at least `entro`
// on both sides: what a picture of that size shows, read back in a fraction of the bytes.
GpuImage ridottoEntro(GpuImage ink, QSize entro) {
  PaintGpu media;
  media.op = OpGpu::source;
  media.bilineare = true;
  while (ink && entro.width() > 0 && entro.height() > 0 && ink->width() / 2 >= entro.width() &&
         ink->height() / 2 >= entro.height()) {
    const int w = ink->width() / 2, h = ink->height() / 2;
    const GpuImage from = ink;
    ink = immagineDa(
        w, h, [&](TelaGpu& c) { c.drawImage(from, QRectF(0, 0, 2 * w, 2 * h), QRectF(0, 0, w, h), media); });
  }
  return ink;
}

// The layer's ink with its pending tiles laid, or none; with `entro`, brought down towards
// that size first.
std::optional<QImage> inchiostroDelLivello(MotoreGpu& motore, const std::string& id, bool senzaTrasformazione,
                                           std::optional<QSize> entro = std::nullopt) {
  const LivelloGpuPtr l = motore.documento.livello(id);
  if (!l || (senzaTrasformazione && l->trasformazione)) return std::nullopt;
  l->posaTasselli();
  GpuImage ink = l->inchiostroGrezzo();
  if (ink && entro) ink = ridottoEntro(std::move(ink), *entro);
  if (!ink) return std::nullopt;
  // The CPU painter's own pixel format.
  return comeQImage(ink).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

LayerRasterBakeCursor cursoreDi(const DesignLayer& layer) {
  return {int(layer.machineStrokes.size()), int(layer.strokes.size()), 0};
}

std::optional<QRectF> finestraDi(const metal::MetalCanvasGeometry& geometria) {
  if (const auto* f = dynamic_cast<const FinestraGpu*>(&geometria)) return f->rettangolo();
  return std::nullopt;
}

}  // namespace

bool dentroILimitiDiCottura(QSizeF foglio, double scala) {
  const double w = foglio.width() * scala;
  const double h = foglio.height() * scala;
  return w >= 1 && h >= 1 && w * h <= kPixelMassimiDiCottura && std::max(w, h) <= kLatoMassimoDiCottura;
}

double scalaDellaTelaViva(QSizeF foglio, double dpr) {
  return metal::MetalCanvasGeometry(foglio.width(), foglio.height(), dpr).renderScale();
}

std::vector<DesignLayerPtr> livelliDaCuocere(const std::vector<DesignLayerPtr>& layers) {
  std::vector<DesignLayerPtr> out;
  for (const DesignLayerPtr& l : layers)
    if (l && l->visible && (!l->strokes.empty() || !l->machineStrokes.empty())) out.push_back(l);
  return out;
}

CotturaMotoreUnico::CotturaMotoreUnico(std::shared_ptr<NativoMotoreUnico> host,
                                       std::shared_ptr<metal::MetalCanvasController> c,
                                       std::shared_ptr<MotoreGpu> motore, RigiocoDeiTratti rigioco)
    : host(std::move(host)),
      controller(std::move(c)),
      motore(std::move(motore)),
      rigioco(std::move(rigioco)) {}

CotturaMotoreUnico::~CotturaMotoreUnico() {
  try {
    _chiudi();
  } catch (const std::exception&) {
    // A destructor cannot pass the error on; the canvas is gone either way.
  }
}

QCoro::Task<std::unique_ptr<CotturaMotoreUnico>> CotturaMotoreUnico::apri(RigiocoDeiTratti rigioco,
                                                                          CanaleDiCottura canale) {
  if (!finestraGpuDisponibile()) co_return std::unique_ptr<CotturaMotoreUnico>();
  // Its own host: the bake never touches the editor's engines or handles.
  auto host = std::make_shared<NativoMotoreUnico>();
  auto controller = std::make_shared<metal::MetalCanvasController>(canale ? canale(host) : host);
  try {
    controller->initialize(rigioco.geometria->nativeWidth(), rigioco.geometria->nativeHeight());
  } catch (const std::exception&) {
    logCaught(u"ZR Design: ", QStringLiteral("GPU bake canvas start failed"));
    co_return std::unique_ptr<CotturaMotoreUnico>();
  }
  std::shared_ptr<MotoreGpu> motore = controller->handle() ? host->motore(*controller->handle()) : nullptr;
  if (!motore) {
    controller->dispose();
    co_return std::unique_ptr<CotturaMotoreUnico>();
  }
  motore->pennelli.grana = riferimentoGranaPer(*rigioco.geometria);
  motore->pennelli.carta = std::array<double, 4>{1, 1, 1, 1};
  co_return std::unique_ptr<CotturaMotoreUnico>(
      new CotturaMotoreUnico(std::move(host), std::move(controller), std::move(motore), std::move(rigioco)));
}

QCoro::Task<std::optional<QImage>> CotturaMotoreUnico::cuoci(DesignLayerPtr layer) {
  if (!layer) co_return std::nullopt;
  co_return _cuoci(*layer);
}

QCoro::Task<void> CotturaMotoreUnico::chiudi() {
  _chiudi();
  co_return;
}

void CotturaMotoreUnico::_chiudi() {
  if (!aperta_) return;
  aperta_ = false;
  controller->dispose();
}

bool CotturaMotoreUnico::_svuota(std::vector<metal::MetalReplayStroke>& lotto, const std::string& layerId) {
  if (lotto.empty()) return true;
  std::vector<std::uint8_t> blob = metal::MetalStrokeBatchCodec::encode(lotto, true);
  lotto.clear();
  return metal::MetalCanvasDocumentApi(*controller).strokeReplayBatch(std::move(blob), layerId, rigioco.anni);
}

bool CotturaMotoreUnico::_trattoDalVivo(const DrawStroke& stroke) {
  const bool needle = rigioco.applicaPennello(*controller, stroke);
  rigioco.iniziaTratto(*controller, stroke);
  for (const std::vector<metal::MetalPointerSample>& pezzo : aPezziDa512(rigioco.campioni(stroke, needle)))
    controller->appendPointerSamples(pezzo);
  controller->endStroke();
  return true;
}

std::optional<QImage> CotturaMotoreUnico::_cuoci(const DesignLayer& layer) {
  if (!aperta_) return std::nullopt;
  const std::string id = layer.id.toStdString();
  const std::optional<QRectF> finestra = finestraDi(*rigioco.geometria);
  metal::MetalLayerSyncEntry voce;
  voce.id = id;
  metal::MetalCanvasDocumentApi(*controller).layerSync(id, {voce});
  std::vector<metal::MetalReplayStroke> lotto;
  for (const DrawStrokePtr& ptr : layer.strokes) {
    if (!ptr || MetalCanvasBrushBridge::nonSullaGpu(*ptr)) continue;
    const DrawStroke& stroke = *ptr;
    if (finestra && !trattoToccaLaFinestra(stroke, *finestra)) continue;
    if (const std::optional<metal::MetalReplayBrushConfig> config = rigioco.configDelLotto(stroke)) {
      metal::MetalReplayStroke s;
      s.config = *config;
      s.samples = rigioco.campioni(stroke, RigiocoDeiTratti::isNeedle(stroke));
      s.wetMix = stroke.wetMix;
      s.insideLine = stroke.dentroLaLinea;
      s.zoneNumbers = rigioco.zonaDelTratto(stroke);
      rigioco.unitaDellaPenna(stroke, s);
      lotto.push_back(std::move(s));
      continue;
    }
    // A brush the blob cannot carry breaks the run: what came before goes first.
    if (!_svuota(lotto, id)) return std::nullopt;
    _trattoDalVivo(stroke);
  }
  for (const MachineStrokePtr& m : layer.machineStrokes) {
    if (!m || m->dots.empty() || (finestra && !macchinaToccaLaFinestra(*m, *finestra))) continue;
    lotto.push_back(rigioco.lottoMacchina(*m));
  }
  if (!_svuota(lotto, id)) return std::nullopt;
  return inchiostroDelLivello(*motore, id, false);
}

QCoro::Task<std::optional<InchiostroCotto>> cuociInchiostroColMotoreUnico(
    QSizeF foglio, std::vector<DesignLayerPtr> layers, QHash<QString, BrushEngineConfig> pennelliDelProgetto,
    double anni, double scala, QString pennaDiAdesso) {
  if (!dentroILimitiDiCottura(foglio, scala)) co_return std::nullopt;
  auto geometria = std::make_shared<const GeometriaDiCottura>(foglio, scala);
  auto cottura =
      cuociInchiostroNellaGeometria(std::move(geometria), std::move(layers), std::move(pennaDiAdesso),
                                    std::move(pennelliDelProgetto), anni);
  co_return co_await std::move(cottura);
}

QCoro::Task<std::optional<InchiostroCotto>> cuociInchiostroNellaGeometria(
    metal::MetalCanvasGeometryPtr geometria, std::vector<DesignLayerPtr> layers, QString pennaDiAdesso,
    QHash<QString, BrushEngineConfig> pennelliDelProgetto, double anni, CanaleDiCottura canale) {
  if (!geometria || !finestraGpuDisponibile()) co_return std::nullopt;
  const std::vector<DesignLayerPtr> daCuocere = livelliDaCuocere(layers);
  if (daCuocere.empty()) co_return std::nullopt;
  const double scala = geometria->scalaNativa();
  auto apertura = CotturaMotoreUnico::apri(
      RigiocoDeiTratti(std::move(geometria), std::move(pennaDiAdesso), std::move(pennelliDelProgetto), anni),
      std::move(canale));
  std::unique_ptr<CotturaMotoreUnico> cottura = co_await std::move(apertura);
  if (!cottura) co_return std::nullopt;
  InchiostroCotto out;
  bool fallita = false;
  try {
    for (const DesignLayerPtr& layer : daCuocere) {
      std::optional<QImage> ink = cottura->_cuoci(*layer);
      if (!ink) {
        fallita = true;
        break;
      }
      out.cache.insert(layer->id, std::move(*ink));
      out.scale.insert(layer->id, scala);
      out.cursor.insert(layer->id, cursoreDi(*layer));
    }
  } catch (const std::exception& e) {
    Logger::instance().print(
        u"ZR Design: ",
        QStringLiteral("cottura col motore unico fallita: %1").arg(QString::fromUtf8(e.what())));
    fallita = true;
  }
  // Images baked before a failure are dropped; a failing close reaches the caller.
  if (fallita) out = {};
  auto chiusura = cottura->chiudi();
  co_await std::move(chiusura);
  if (fallita) co_return std::nullopt;
  co_return out;
}

std::optional<InchiostroCotto> inchiostroGiaSulMotore(MotoreGpu& motore,
                                                      const std::vector<DesignLayerPtr>& layers, double scala,
                                                      const QString* solo, std::optional<QSize> entro) {
  const std::vector<DesignLayerPtr> daPrendere = livelliDaCuocere(layers);
  if (daPrendere.empty()) return std::nullopt;
  InchiostroCotto out;
  for (const DesignLayerPtr& layer : daPrendere) {
    if (solo && layer->id != *solo) continue;
    std::optional<QImage> ink = inchiostroDelLivello(motore, layer->id.toStdString(), true, entro);
    if (!ink) return std::nullopt;
    // A reduced read covers the same sheet with fewer pixels.
    const LivelloGpuPtr full = motore.documento.livello(layer->id.toStdString());
    const double kept = full && full->inchiostroGrezzo() && full->inchiostroGrezzo()->width() > 0
                            ? double(ink->width()) / full->inchiostroGrezzo()->width()
                            : 1.0;
    out.cache.insert(layer->id, std::move(*ink));
    out.scale.insert(layer->id, scala * kept);
    out.cursor.insert(layer->id, cursoreDi(*layer));
  }
  return out;
}

}  // namespace orv::ui
