#include "orv_canvas_ui/src/features/design/screen/images/design_screen_stencil_su_misura.h"

#include <QPainter>
#include <algorithm>

#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_zones.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_corpo3d.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_gruppi.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selezione_al_tocco.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_memory_evict.h"
#include "orv_canvas_ui/src/features/design/screen/sheets/design_screen_floating_sheets.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"
#include "orv_canvas_ui/src/features/mannequin/maglia_interna.h"
#include "orv_canvas_ui/src/features/mannequin/pittore_maglia.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/corpo/camera_maglia.h"
#include "orv_design_core/src/corpo/geometria_metro.h"

namespace orv::ui {
namespace {

// Pixels a centimetre of the active sheet; none when the sheet has no usable size.
std::optional<double> pxPerCmDelFoglio(DesignScreenState& s) {
  const DesignScreenFloatingSheets sheets(s);
  const int active = s._doc().activeSheetIndex();
  const double paintWidth = sheets._sheetContentPaintSize(active).width();
  const double widthMm = sheets._sheetDocWidthMm(active);
  if (!(paintWidth >= 8) || !(widthMm > 10)) return std::nullopt;
  return paintWidth / widthMm * 10;
}

}  // namespace

QImage conIRibaltamenti(const QImage& image, bool flipX, bool flipY) {
  if (!flipX && !flipY) return image.copy();
  QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::transparent);
  QPainter painter(&out);
  QTransform turn;
  if (flipX) turn.translate(image.width(), 0).scale(-1, 1);
  if (flipY) turn.translate(0, image.height()).scale(1, -1);
  painter.setTransform(turn);
  painter.drawImage(0, 0, image);
  return out;
}

QCoro::Task<std::optional<StencilToSizeSource>> DesignScreenStencilSuMisura::_stencilSuMisuraSorgente(
    bool dallaFoto) {
  DesignScreenState& s = s_;
  const AliveToken alive = s._aliveToken();
  ImageElementPtr image = DesignScreenSelezioneAlTocco(s)._immagineDellaSelezione();
  if (!image) co_return std::nullopt;
  if (dallaFoto) {
    if (ImageElementPtr photo = DesignScreenGruppi(s)._fotoDellaVersione(*image)) image = std::move(photo);
  }
  if (!image->image || image->image->isNull()) {
    const bool loaded = co_await DesignScreenMemoryEvict(s)._memBudgetPixelDi(image);
    if (!alive.isAlive() || !loaded) co_return std::nullopt;
  }
  if (!image->image || image->image->width() <= 0 || image->image->height() <= 0) co_return std::nullopt;
  QSizeF cm;
  if (image->artoStesoCm) {
    cm = *image->artoStesoCm;
  } else {
    const std::optional<double> k = pxPerCmDelFoglio(s);
    if (!k) co_return std::nullopt;
    cm = QSizeF(image->size.width() / *k, image->size.height() / *k);
  }
  co_return StencilToSizeSource{cm, conIRibaltamenti(*image->image, image->flipX, image->flipY)};
}

ImageElementPtr DesignScreenStencilSuMisura::_corpoSottoIlDisegno(const ImageElement& design) const {
  if (design.rotation != 0) return nullptr;
  const DesignLayerListPtr layers = CanvasStateAccessors(s_)._docLayers();
  if (!layers) return nullptr;
  for (const DesignLayerPtr& layer : layers->items()) {
    if (!layer || layer->layerKind != DesignLayerKind::corpo3d) continue;
    const auto body = std::find_if(layer->images.begin(), layer->images.end(),
                                   [](const ImageElementPtr& image) { return image && image->corpo3d; });
    if (body == layer->images.end()) continue;
    const ImageElement& picture = **body;
    const QRectF a = picture.rect();
    const QRectF b = design.rect();
    // Edges that only touch do not count as lying on the body.
    const bool overlaps =
        a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
    if (picture.corpo3d->cmPerUnita > 0 && picture.corpo3d->pxPerUnita > 0 && picture.id != design.id &&
        picture.rotation == 0 && !picture.flipX && !picture.flipY && overlaps)
      return *body;
  }
  return nullptr;
}

QCoro::Task<std::optional<std::vector<GiroMisurato>>>
DesignScreenStencilSuMisura::_stencilSuMisuraGiriDalCorpo() {
  const ImageElementPtr design = DesignScreenSelezioneAlTocco(s_)._immagineDellaSelezione();
  if (!design || !pxPerCmDelFoglio(s_)) co_return std::nullopt;
  const ImageElementPtr corpo = _corpoSottoIlDisegno(*design);
  if (!corpo) co_return std::nullopt;
  const std::optional<double> pxPerCm = pxPerCmDelFoglio(s_);
  const Corpo3d record = *corpo->corpo3d;
  const QRectF posto = corpo->rect();
  const QRectF disegno = design->rect();
  // The body's mesh, read only inside the studio's own folders, and its tape geometry.
  auto vista = std::make_shared<MagliaInterna>(s_._timers());
  const std::optional<QString> file = DesignScreenCorpo3d(s_)._fileDaAprire(record.file);
  bool caricata = file.has_value();
  if (caricata) {
    // Named first: a temporary made inside a co_await expression is destroyed twice by g++ 12.
    QCoro::Task<bool> lettura = vista->carica(*file);
    caricata = co_await std::move(lettura);
  }
  const MagliaGlbPtr maglia = vista->maglia();
  const CameraMaglia camera = cameraDi(record);
  const std::optional<QRectF> ritaglio =
      caricata && maglia ? riquadroDellaFoto(*vista, camera) : std::nullopt;
  vista->dispose();
  if (!ritaglio || ritaglio->isEmpty() || !maglia->positions || !maglia->indices) co_return std::nullopt;
  QCoro::Task<GeometriaMetro> misura = geometriaMetroFuoriDalFilo(*maglia->positions, *maglia->indices);
  const GeometriaMetro geometria = co_await std::move(misura);
  // A mesh point on the sheet: projected into the body's 1600-px render, cut to its crop,
  // scaled to the picture's place.
  const QSizeF fattore(posto.width() / ritaglio->width(), posto.height() / ritaglio->height());
  const auto sulFoglio = [&](const Vettore3& p) {
    const std::optional<QPointF> q = proiettaPunto(camera, QSizeF(1600, 1600), *maglia, p[0], p[1], p[2]);
    if (!q) return QPointF(std::nan(""), std::nan(""));
    return QPointF(posto.left() + (q->x() - ritaglio->left()) * fattore.width(),
                   posto.top() + (q->y() - ritaglio->top()) * fattore.height());
  };
  co_return giriDalCorpo(sulFoglio, disegno, geometria, record.cmPerUnita, *pxPerCm);
}

void DesignScreenStencilSuMisura::_stencilSuMisuraNelFoglio(const QImage& image, QSizeF cm) {
  if (ProviderContainer* container = s_._container(); container && !container->isDisposed())
    container->notifier(workspaceSectionProvider)->select(WorkspaceMegaSection::stencil);
  DesignScreenBridgeZones(s_)._focusMotherZoneSheet(WorkspaceMegaSection::stencil);
  ImagePlacement placement;
  placement.name = S::current()->t(QStringLiteral("workspace.stencil_misura_livello"));
  if (const std::optional<double> k = pxPerCmDelFoglio(s_)) placement.explicitSize = cm * *k;
  DesignScreenLayersTyped(s_)._addImageToMotherZoneLayer(image, placement);
}

}  // namespace orv::ui
