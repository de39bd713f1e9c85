#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_settings_ai_capture.h"

#include <QBuffer>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/api/ai_upload_image.h"
#include "orv_canvas_ui/src/features/design/gpu/cottura_motore_unico.h"
#include "orv_canvas_ui/src/features/design/gpu/inchiostro_cotto_pittore.h"
#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_export_gpu.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_helpers.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_raster_edit.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_filtri_livello.h"
#include "orv_canvas_ui/src/features/design/screen/layers/layer_picture.h"
#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_object_select.h"
#include "orv_canvas_ui/src/features/design/screen/selection_groups/design_screen_selection_hud.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_memory_evict.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/canvas/flat_export_inputs.h"
#include "orv_design_core/src/surface/canvas_picture.h"

namespace orv::ui {
namespace {

bool livelloConContenuto(const DesignLayer& layer) {
  return !layer.strokes.empty() || !layer.machineStrokes.empty() || !layer.texts.empty() ||
         !layer.images.empty();
}

// The layer with only what a rectangle selection of it holds; the layer itself without one.
DesignLayerPtr soloLaSelezione(const DesignLayerPtr& layer,
                               const std::optional<SelezioneRettangolo>& selection) {
  if (!selection || selection->layerId != layer->id) return layer;
  auto only = std::make_shared<DesignLayer>(*layer);
  only->strokes = selection->tratti;
  only->machineStrokes = selection->trattiMacchina;
  const auto chosen = [](const auto& ids, const auto& item) {
    return std::find(ids.begin(), ids.end(), item->id) != ids.end();
  };
  only->images.clear();
  for (const ImageElementPtr& image : layer->images)
    if (image && chosen(selection->immagini, image)) only->images.push_back(image);
  only->texts.clear();
  for (const TextElementPtr& text : layer->texts)
    if (text && chosen(selection->testi, text)) only->texts.push_back(text);
  return only;
}

}  // namespace

bool DesignScreenSettingsAiCapture::_hasToolSelectionTarget() const {
  if (const ImageElementPtr image = DesignScreenImageHelpers(s_)._selectedImage(); image && image->image)
    return true;
  const CanvasStateAccessors a(s_);
  const DesignLayerPtr layer = a._activeLayer();
  if (!layer || !livelloConContenuto(*layer)) return false;
  const DesignScreenObjectSelect object(s_);
  if (object._isObjectSelectWorkflow() && a._selectedLayerBounds()) return true;
  if (_contornoDisegnato()) return true;
  return object._computeActiveLayerBounds().has_value();
}

void DesignScreenSettingsAiCapture::_snackSelectContentFirst() const {
  DesignScreenLayout(s_)._snack(S::current()->t(QStringLiteral("design.select_image_first")));
}

bool DesignScreenSettingsAiCapture::_contornoDisegnato() const {
  return CanvasStateAccessors(s_)._selectionWorkflow() == SelectionWorkflowMode::drawContour &&
         s_._contourClosed && s_._contourPoints.size() >= 3;
}

bool DesignScreenSettingsAiCapture::_generaUsaRiferimento() const {
  if (const ImageElementPtr image = DesignScreenImageHelpers(s_)._selectedImage();
      image && image->image && !image->image->isNull())
    return true;
  return _contornoDisegnato();
}

std::optional<QRectF> ritaglioConMargine(const std::optional<QRectF>& bounds, QSizeF canvas) {
  if (!bounds) return std::nullopt;
  const QRectF b = *bounds;
  if (!std::isfinite(b.left()) || !std::isfinite(b.top()) || !std::isfinite(b.width()) ||
      !std::isfinite(b.height()) || !(b.width() > 0) || !(b.height() > 0))
    return std::nullopt;
  const double grow = 0.04 * std::max(b.width(), b.height());
  const QRectF cut = b.adjusted(-grow, -grow, grow, grow).intersected(QRectF(QPointF(), canvas));
  if (!(cut.width() >= 1) || !(cut.height() >= 1)) return std::nullopt;
  return cut;
}

QImage ritagliaCattura(const CatturaDellaSelezione& capture, const QRectF& cut) {
  const QImage& picture = capture.picture;
  if (picture.isNull() || !(capture.area.width() > 0) || !(capture.area.height() > 0)) return {};
  const double sx = picture.width() / capture.area.width();
  const double sy = picture.height() / capture.area.height();
  const int left = int(std::floor((cut.left() - capture.area.left()) * sx));
  const int top = int(std::floor((cut.top() - capture.area.top()) * sy));
  const int right = int(std::ceil((cut.right() - capture.area.left()) * sx));
  const int bottom = int(std::ceil((cut.bottom() - capture.area.top()) * sy));
  if (right <= left || bottom <= top) return {};
  // QImage::copy fills what lies outside the picture with zeros: transparent.
  return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
      .copy(QRect(left, top, right - left, bottom - top));
}

std::optional<QRectF> DesignScreenSettingsAiCapture::_bordiDellaSelezionePerAi() const {
  if (_contornoDisegnato()) {
    QPolygonF points;
    for (const QPointF& p : s_._contourPoints) points << p;
    return points.boundingRect();
  }
  const DesignScreenObjectSelect object(s_);
  if (object._isObjectSelectWorkflow()) {
    if (const std::optional<QRectF>& bounds = CanvasStateAccessors(s_)._selectedLayerBounds()) return bounds;
  }
  return object._computeActiveLayerBounds();
}

std::optional<QImage> DesignScreenSettingsAiCapture::_fotoSolaNellaSelezione() const {
  const std::optional<SelezioneRettangolo>& selection = s_._selezioneRett;
  const DesignLayerPtr layer = CanvasStateAccessors(s_)._activeLayer();
  if (!selection || !layer || selection->layerId != layer->id || selection->immagini.size() != 1 ||
      !selection->tratti.empty() || !selection->trattiMacchina.empty() || !selection->testi.empty())
    return std::nullopt;
  for (const ImageElementPtr& image : layer->images) {
    if (!image || image->id != selection->immagini.front()) continue;
    if (!image->image || image->image->isNull() || image->rotation != 0 || image->flipX || image->flipY)
      return std::nullopt;
    return *image->image;
  }
  return std::nullopt;
}

QCoro::Task<std::optional<CatturaDellaSelezione>> DesignScreenSettingsAiCapture::_rasterizeSelectionScope() {
  DesignScreenState& state = s_;
  const AliveToken alive = state._aliveToken();
  const DesignLayerPtr layer = CanvasStateAccessors(state)._activeLayer();
  if (!state._activeCanvasSize || !layer || !livelloConContenuto(*layer)) co_return std::nullopt;
  const QSizeF canvas = *state._activeCanvasSize;
  const QRectF sheet(QPointF(), canvas);
  if (!co_await DesignScreenMemoryEvict(state)._memBudgetPixelPerIlContorno(sheet)) co_return std::nullopt;
  if (!alive.isAlive()) co_return std::nullopt;
  const DesignScreenSettingsAiCapture now(state);
  std::optional<QImage> picture;
  std::optional<QPainterPath> contour;
  if (now._contornoDisegnato()) contour = DesignScreenSelectionHud(state)._buildClosedContourPathScene();
  const std::optional<QRectF>& selected = CanvasStateAccessors(state)._selectedLayerBounds();
  if (contour) {
    auto clipped = DesignScreenSettingsAiCapture(state)._rasterizeActiveLayerWithClip(*contour, std::nullopt);
    picture = co_await std::move(clipped);
  } else if (DesignScreenObjectSelect(state)._isObjectSelectWorkflow() && selected) {
    auto clipped =
        DesignScreenSettingsAiCapture(state)._rasterizeActiveLayerWithClip(std::nullopt, *selected, true);
    picture = co_await std::move(clipped);
  } else {
    auto render = DesignScreenImageRasterEdit(state)._rasterizeSingleLayerForCurvePreview(
        CanvasStateAccessors(state)._docActiveLayerIdx(), canvas,
        DesignScreenFiltriLivello(state)._pixelPerCm());
    picture = co_await std::move(render);
  }
  if (!alive.isAlive() || !picture || picture->isNull()) co_return std::nullopt;
  co_return CatturaDellaSelezione{std::move(*picture), sheet};
}

QCoro::Task<std::optional<QImage>> DesignScreenSettingsAiCapture::_rasterizeActiveLayerWithClip(
    std::optional<QPainterPath> clipPath, std::optional<QRectF> clipRect, bool soloSelezioneRettangolo) {
  DesignScreenState& state = s_;
  const AliveToken alive = state._aliveToken();
  const DesignLayerPtr active = CanvasStateAccessors(state)._activeLayer();
  if (!state._activeCanvasSize || !active) co_return std::nullopt;
  const QSizeF canvas = *state._activeCanvasSize;
  // At full strength and shown, as the layer's own content is sent.
  const DesignLayerPtr layer =
      contentOnly(*(soloSelezioneRettangolo ? soloLaSelezione(active, state._selezioneRett) : active));
  const auto alone =
      std::make_shared<DesignLayerList>(std::make_shared<std::vector<DesignLayerPtr>>(1, layer));
  // Every baked image is let go when this ends, however it ends.
  std::optional<InchiostroCotto> baked;
  // A layer of images and texts alone has no ink to bake.
  if (!livelliDaCuocere(alone->items()).empty()) {
    auto bake = DesignScreenExportGpu(state)._cuociColMotoreUnico(canvas, alone, kPostoCatturaAi);
    baked = co_await std::move(bake);
    if (!alive.isAlive()) co_return std::nullopt;
  }
  const double scale = baked ? baked->scale.value(layer->id, 1.0) : 1.0;

  DesignCanvasPainterInputs inputs = flatExportPainterInputs();
  inputs.skipBackgroundFill = true;
  inputs.activeStroke = state._liveStroke;
  if (!state._liveMachineDots.empty()) {
    const quint32 colour = state._machineSettings ? state._machineSettings->color : 0xFF000000u;
    inputs.activeMachineStroke = std::make_shared<MachineStroke>(state._liveMachineDots, colour);
  }
  if (state._freshMachineStrokesLayerId == layer->id && !state._freshMachineStrokes.empty())
    inputs.freshMachineStrokes =
        std::make_shared<const std::vector<MachineStrokePtr>>(state._freshMachineStrokes);
  if (baked) conInchiostroCotto(inputs, *baked);
  RecordingCanvas recording;
  recording.scale(scale, scale);
  if (clipPath) {
    recording.clipPath(*clipPath, true);
  } else if (clipRect) {
    recording.clipRect(*clipRect, false);
  }
  DesignCanvasPainter(0, 0x00000000u, {layer}, DesignScreenFiltriLivello(state)._pixelPerCm(),
                      std::move(inputs))
      .paint(recording, canvas);
  const CanvasPicture picture = recording.finishRecording();
  baked.reset();
  const QSize pixels(int(std::lround(canvas.width() * scale)), int(std::lround(canvas.height() * scale)));
  if (pixels.width() < 1 || pixels.height() < 1) co_return std::nullopt;
  QImage out = picture.toImage(pixels);
  if (out.isNull()) co_return std::nullopt;
  co_return out;
}

QCoro::Task<std::optional<QString>> DesignScreenSettingsAiCapture::_selectionReferenceBase64(
    bool suBianco, bool foglioIntero) {
  DesignScreenState& state = s_;
  const AliveToken alive = state._aliveToken();
  if (const ImageElementPtr image = DesignScreenImageHelpers(state)._selectedImage();
      image && image->image && !image->image->isNull())
    co_return _downscaledImageBase64(*image->image, suBianco);
  if (!foglioIntero && CanvasStateAccessors(state)._docLayers() &&
      !CanvasStateAccessors(state)._docLayers()->isEmpty()) {
    if (const std::optional<QImage> photo = _fotoSolaNellaSelezione())
      co_return _downscaledImageBase64(*photo, suBianco);
  }
  auto scope = DesignScreenSettingsAiCapture(state)._rasterizeSelectionScope();
  const std::optional<CatturaDellaSelezione> capture = co_await std::move(scope);
  if (!alive.isAlive() || !capture) co_return std::nullopt;
  if (!foglioIntero && state._activeCanvasSize) {
    const DesignScreenSettingsAiCapture now(state);
    if (const std::optional<QRectF> cut =
            ritaglioConMargine(now._bordiDellaSelezionePerAi(), *state._activeCanvasSize)) {
      const QImage piece = ritagliaCattura(*capture, *cut);
      if (piece.isNull()) co_return std::nullopt;
      co_return _downscaledImageBase64(piece, suBianco);
    }
  }
  co_return _downscaledImageBase64(capture->picture, suBianco);
}

std::optional<QString> DesignScreenSettingsAiCapture::_downscaledImageBase64(const QImage& picture,
                                                                             bool suBianco) {
  if (picture.isNull()) return std::nullopt;
  const int longer = std::max(picture.width(), picture.height());
  const double factor = longer > kLatoMassimo ? double(kLatoMassimo) / longer : 1.0;
  const QSize size(std::clamp(int(std::lround(picture.width() * factor)), 1, kLatoMassimo),
                   std::clamp(int(std::lround(picture.height() * factor)), 1, kLatoMassimo));
  if (!suBianco && factor == 1.0) return _uiImageToBase64(picture);
  QImage out(size, suBianco ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
  out.fill(suBianco ? Qt::white : Qt::transparent);
  {
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), picture);
  }
  return _uiImageToBase64(out);
}

std::optional<QString> DesignScreenSettingsAiCapture::_uiImageToBase64(const QImage& picture,
                                                                       const QString& etichetta) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, "PNG") || png.isEmpty()) return std::nullopt;
  return AiUploadImage::dataUrlPerInvio(png, etichetta);
}

QString DesignScreenSettingsAiCapture::_referenceAiPromptSuffix(double lineWeight, double greyWash) {
  const double line = std::clamp(lineWeight, 0.0, 1.0);
  const double wash = std::clamp(greyWash, 0.0, 1.0);
  const QString lines = line < 0.35  ? QStringLiteral("Keep original line weight and detail.")
                        : line > 0.7 ? QStringLiteral("Use very clean, crisp fineline outlines.")
                                     : QStringLiteral("Use clean readable outlines.");
  const QString greys = wash < 0.35  ? QStringLiteral("Minimal soft grey wash.")
                        : wash > 0.7 ? QStringLiteral("Rich soft grey wash and smooth tonal transitions.")
                                     : QStringLiteral("Controlled soft grey wash.");
  return lines + QLatin1Char(' ') + greys + QStringLiteral(" Preserve exact subject, pose and composition.");
}

}  // namespace orv::ui
