// The lettering pass of the GPU document sync: the engine draws no texts and no measure quotes
// of its own, so each layer's reach it as one picture in the layer's image list, after the
// layer's images. The engine draws a layer's images under its ink inside the layer's opacity
// and blend, which is where the CPU lays texts: over the layers below, under the layers above.

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/design_screen_canvas_area.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv::ui {
namespace {

// Room around a text's box for antialiased edges and glyphs that overhang their advance.
constexpr double kMargineDeiTesti = 3;

QString numero(double v) {
  return QString::number(v, 'g', 12);
}

QString chiaveDelTesto(const TextElement& t) {
  QStringList parts{t.id,
                    t.text,
                    numero(t.position.x()),
                    numero(t.position.y()),
                    QString::number(t.color, 16),
                    numero(t.fontSize),
                    t.fontFamily,
                    numero(t.letterSpacing),
                    QString::number(static_cast<int>(t.mode)),
                    numero(t.circularRadius),
                    QString::number(static_cast<int>(t.textAlign)),
                    t.wrapWidth ? numero(*t.wrapWidth) : QStringLiteral("-"),
                    numero(t.rotation),
                    numero(t.lineHeight),
                    numero(t.outlineWidth),
                    QString::number(t.outlineColor, 16)};
  for (const QPointF& p : t.linePoints) parts << numero(p.x()) + ',' + numero(p.y());
  return parts.join(QChar(0x1F));
}

QString chiaveDellaQuota(const DrawStroke& s) {
  QStringList parts{QStringLiteral("quota"), QString::number(s.color, 16), numero(s.width),
                    numero(s.widthScale), s.etichettaMisura.value_or(QStringLiteral("-"))};
  for (const StrokePoint& p : s.points) parts << numero(p.position().x()) + ',' + numero(p.position().y());
  return parts.join(QChar(0x1F));
}

bool aperto(const std::shared_ptr<const std::set<QString>>& open, const QString& id) {
  return open && open->count(id);
}

// The layer's texts not open in the on-canvas editor and its measure quotes, alone.
DesignLayerPtr scritteDi(const DesignLayer& layer, const std::shared_ptr<const std::set<QString>>& open) {
  auto only = std::make_shared<DesignLayer>();
  only->id = layer.id;
  for (const TextElementPtr& text : layer.texts)
    if (text && !aperto(open, text->id)) only->texts.push_back(text);
  for (const DrawStrokePtr& stroke : layer.strokes)
    if (stroke && stroke->isMeasureQuote) only->strokes.push_back(stroke);
  return only;
}

struct Scala {
  double x = 1;
  double y = 1;
};

Scala scalaNativa(const metal::MetalCanvasGeometry& g) {
  return {g.nativeWidth() / std::clamp(g.logicalWidth(), 1.0, 8192.0),
          g.nativeHeight() / std::clamp(g.logicalHeight(), 1.0, 8192.0)};
}

}  // namespace

QString DesignScreenMetalDocSync::_metalDocTextImageId(const QString& layerId) {
  return layerId + QChar(0x241F) + QStringLiteral("testi");
}

QString DesignScreenMetalDocSync::_metalDocTextKey(const DesignLayer& layer) const {
  if (!s_._metalGeometry) return {};
  const DesignLayerPtr only = scritteDi(layer, DesignScreenCanvasArea(s_)._idTestiInModifica());
  if (only->texts.empty() && only->strokes.empty()) return {};
  QStringList parts;
  for (const TextElementPtr& text : only->texts) parts << chiaveDelTesto(*text);
  for (const DrawStrokePtr& quote : only->strokes) parts << chiaveDellaQuota(*quote);
  const QSizeF size = DesignScreenCanvasArea(s_)._activeSheetContentSize();
  const metal::MetalCanvasGeometry& g = *s_._metalGeometry;
  // The index keeps the picture after the layer's images when their count changes; the
  // centimetre scale and the skin age reach the quotes' labels and ink.
  parts.prepend(layer.id + '|' + QString::number(layer.images.size()) + '|' + numero(size.width()) + 'x' +
                numero(size.height()) + '|' + QString::number(g.nativeWidth()) + 'x' +
                QString::number(g.nativeHeight()) + '|' + numero(g.logicalWidth()) + 'x' +
                numero(g.logicalHeight()) + '|' +
                numero(DesignScreenCanvasArea(s_)._viewportInputs().pxPerCm) + '|' +
                numero(CanvasStateAccessors(s_)._anniPelle()));
  return parts.join(QChar(0x1E));
}

bool DesignScreenMetalDocSync::_metalDocTextsChanged() const {
  const DesignLayerListPtr list = CanvasStateAccessors(s_)._docLayers();
  for (const DesignLayerPtr& layer : list ? list->items() : std::vector<DesignLayerPtr>{}) {
    if (!layer) continue;
    const bool evicted = !layer->visible && s_._metalDocHiddenEvicted.contains(layer->id);
    const QString key = evicted ? QString() : _metalDocTextKey(*layer);
    if (key != s_._metalDocImageKeys.value(_metalDocTextImageId(layer->id))) return true;
  }
  return false;
}

void DesignScreenMetalDocSync::_metalDocSyncTexts(GpuDocBatch& batch, QSet<QString>& touched,
                                                  const DesignLayer& layer, bool shown) {
  const QString id = _metalDocTextImageId(layer.id);
  const QString key = shown ? _metalDocTextKey(layer) : QString();
  const auto old = s_._metalDocImageKeys.constFind(id);
  const bool sent = old != s_._metalDocImageKeys.constEnd();
  if (sent && *old == key) return;
  const auto forget = [&] {
    if (!sent) return;
    touched.insert(layer.id);
    _metalDocForgetImage(batch, id);
  };
  if (key.isEmpty()) return forget();

  const QSizeF size = DesignScreenCanvasArea(s_)._activeSheetContentSize();
  const std::shared_ptr<const std::set<QString>> open = DesignScreenCanvasArea(s_)._idTestiInModifica();
  const DesignLayerPtr only = scritteDi(layer, open);
  // A quote's label reaches past its line by an amount only its painter knows.
  QRectF bounds = only->strokes.empty() ? QRectF() : QRectF(QPointF(0, 0), size);
  for (const TextElementPtr& text : only->texts)
    bounds |= text->boundsOnCanvas(size).adjusted(-kMargineDeiTesti, -kMargineDeiTesti, kMargineDeiTesti,
                                                  kMargineDeiTesti);
  bounds &= QRectF(QPointF(0, 0), size);
  // On the engine's pixel grid, so the picture lands pixel for pixel.
  const Scala k = scalaNativa(*s_._metalGeometry);
  const int x0 = static_cast<int>(std::floor(bounds.left() * k.x));
  const int y0 = static_cast<int>(std::floor(bounds.top() * k.y));
  const int w = static_cast<int>(std::ceil(bounds.right() * k.x)) - x0;
  const int h = static_cast<int>(std::ceil(bounds.bottom() * k.y)) - y0;
  if (bounds.isEmpty() || w < 1 || h < 1) {
    // All of it lies off the sheet: the engine has nothing of it to show.
    forget();
    s_._metalDocImageKeys.insert(id, key);
    return;
  }

  QImage picture(w, h, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  {
    DesignCanvasPainterInputs in;
    in.skipBackgroundFill = true;
    in.paintOnlyLayerIndex = 0;
    in.isLightBackground = true;
    in.flatStampLayerPaint = true;
    in.stampInkFlatCompositing = true;
    in.anniPelle = CanvasStateAccessors(s_)._anniPelle();
    in.testiInModifica = open;
    QPainterCanvas canvas(picture);
    canvas.translate(-x0, -y0);
    canvas.scale(k.x, k.y);
    DesignCanvasPainter(0, 0x00000000u, {only}, DesignScreenCanvasArea(s_)._viewportInputs().pxPerCm,
                        std::move(in))
        .paint(canvas, size);
    canvas.flush();
  }
  std::optional<std::vector<std::uint8_t>> bytes = _metalDocImageBytes(picture, w, h);
  if (!bytes) return forget();
  ImageElement placed;
  placed.position = QPointF(x0 / k.x, y0 / k.y);
  placed.size = QSizeF(w / k.x, h / k.y);
  touched.insert(layer.id);
  batch.imageUpsert(id.toStdString(), layer.id.toStdString(), static_cast<int>(layer.images.size()), w, h,
                    std::move(bytes), _metalDocImageAffine(placed, w, h), 1.0, "normal");
  s_._metalDocImageKeys.insert(id, key);
}

}  // namespace orv::ui
