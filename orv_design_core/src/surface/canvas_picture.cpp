#include "orv_design_core/src/surface/canvas_picture.h"

#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv {

namespace {

QString num(double v) {
  return QString::number(v, 'g', 6);
}
QString point(QPointF p) {
  return QStringLiteral("(%1,%2)").arg(num(p.x()), num(p.y()));
}
QString rectText(const QRectF& r) {
  return QStringLiteral("(%1,%2 %3x%4)").arg(num(r.x()), num(r.y()), num(r.width()), num(r.height()));
}
QString matrixText(const QTransform& m) {
  return QStringLiteral("[%1 %2 %3 %4 %5 %6]")
      .arg(num(m.m11()), num(m.m12()), num(m.m21()), num(m.m22()), num(m.dx()), num(m.dy()));
}

}  // namespace

QString CanvasOp::describe() const {
  using K = Kind;
  switch (kind) {
    case K::save:
      return QStringLiteral("save");
    case K::saveLayer:
      return QStringLiteral("saveLayer %1 %2")
          .arg(rect ? rectText(*rect) : QStringLiteral("unbounded"), paint.describe());
    case K::restore:
      return QStringLiteral("restore");
    case K::concat:
      return QStringLiteral("concat %1").arg(matrixText(matrix));
    case K::setTransform:
      return QStringLiteral("setTransform %1").arg(matrixText(matrix));
    case K::clipRect:
      return QStringLiteral("clipRect %1").arg(rectText(*rect));
    case K::clipPath:
      return QStringLiteral("clipPath %1 %2")
          .arg(rectText(path.boundingRect()),
               path.fillRule() == Qt::OddEvenFill ? QStringLiteral("evenOdd") : QStringLiteral("winding"));
    case K::drawColor:
      return QStringLiteral("drawColor #%1 %2")
          .arg(color, 8, 16, QLatin1Char('0'))
          .arg(canvasBlendModeName(mode));
    case K::drawRect:
      return QStringLiteral("drawRect %1 %2").arg(rectText(*rect), paint.describe());
    case K::drawOval:
      return QStringLiteral("drawOval %1 %2").arg(rectText(*rect), paint.describe());
    case K::drawCircle:
      return QStringLiteral("drawCircle %1 r=%2 %3").arg(point(p0), num(radius), paint.describe());
    case K::drawLine:
      return QStringLiteral("drawLine %1 %2 %3").arg(point(p0), point(p1), paint.describe());
    case K::drawPath:
      return QStringLiteral("drawPath %1 %2").arg(rectText(path.boundingRect()), paint.describe());
    case K::drawImageRect:
      return QStringLiteral("drawImageRect %1x%2 %3 -> %4 %5")
          .arg(image.width())
          .arg(image.height())
          .arg(rectText(source), rectText(*rect), paint.describe());
    case K::drawVertices:
      return QStringLiteral("drawVertices %1 triangles%2 %3")
          .arg(vertices->triangleCount())
          .arg(vertices->colors.empty() ? QString() : QStringLiteral(" coloured"))
          .arg(paint.describe());
    case K::drawPicture:
      return QStringLiteral("drawPicture %1 commands").arg(picture->commands().size());
  }
  return QString();
}

CanvasPicture::CanvasPicture(std::vector<CanvasOp> commands, QRectF cullRect)
    : commands_(std::make_shared<const std::vector<CanvasOp>>(std::move(commands))), cullRect_(cullRect) {}

void CanvasPicture::playback(Canvas& canvas) const {
  using K = CanvasOp::Kind;
  const int entry = canvas.saveCount();
  CanvasAutoRestore guard(canvas);
  canvas.save();
  const QTransform base = canvas.transform();
  for (const CanvasOp& c : *commands_) {
    switch (c.kind) {
      case K::save:
        canvas.save();
        break;
      case K::saveLayer:
        canvas.saveLayer(c.rect, c.paint);
        break;
      case K::restore:
        // Never pops the frames that were open before the picture.
        if (canvas.saveCount() > entry + 1) canvas.restore();
        break;
      case K::concat:
        canvas.concat(c.matrix);
        break;
      case K::setTransform:
        canvas.setTransform(c.matrix * base);
        break;
      case K::clipRect:
        canvas.clipRect(*c.rect, c.antiAlias);
        break;
      case K::clipPath:
        canvas.clipPath(c.path, c.antiAlias);
        break;
      case K::drawColor:
        canvas.drawColor(c.color, c.mode);
        break;
      case K::drawRect:
        canvas.drawRect(*c.rect, c.paint);
        break;
      case K::drawOval:
        canvas.drawOval(*c.rect, c.paint);
        break;
      case K::drawCircle:
        canvas.drawCircle(c.p0, c.radius, c.paint);
        break;
      case K::drawLine:
        canvas.drawLine(c.p0, c.p1, c.paint);
        break;
      case K::drawPath:
        canvas.drawPath(c.path, c.paint);
        break;
      case K::drawImageRect:
        canvas.drawImageRect(c.image, c.source, *c.rect, c.paint);
        break;
      case K::drawVertices:
        canvas.drawVertices(*c.vertices, c.image, c.paint);
        break;
      case K::drawPicture:
        canvas.drawPicture(*c.picture);
        break;
    }
  }
}

QImage CanvasPicture::toImage(QSize pixelSize, std::optional<QSizeF> logicalSize) const {
  QImage image(pixelSize.expandedTo(QSize(0, 0)), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  if (image.isNull()) return image;
  QPainterCanvas canvas(image);
  if (logicalSize && logicalSize->width() > 0 && logicalSize->height() > 0) {
    canvas.scale(pixelSize.width() / logicalSize->width(), pixelSize.height() / logicalSize->height());
  }
  playback(canvas);
  canvas.flush();
  return image;
}

RecordingCanvas::RecordingCanvas(const QRectF& cull) : Canvas(cull), cull_(cull) {}

CanvasOp& RecordingCanvas::add(CanvasOp::Kind kind) {
  commands_.emplace_back();
  commands_.back().kind = kind;
  return commands_.back();
}

void RecordingCanvas::onSave() {
  add(CanvasOp::Kind::save);
}

void RecordingCanvas::onSaveLayer(const std::optional<QRectF>& bounds, const CanvasPaint& paint) {
  CanvasOp& c = add(CanvasOp::Kind::saveLayer);
  c.rect = bounds;
  c.paint = paint;
}

void RecordingCanvas::onRestore(bool) {
  add(CanvasOp::Kind::restore);
}

void RecordingCanvas::onConcat(const QTransform& matrix) {
  add(CanvasOp::Kind::concat).matrix = matrix;
}

void RecordingCanvas::onSetTransform(const QTransform& matrix) {
  add(CanvasOp::Kind::setTransform).matrix = matrix;
}

void RecordingCanvas::onClipRect(const QRectF& rect, bool antiAlias) {
  CanvasOp& c = add(CanvasOp::Kind::clipRect);
  c.rect = rect;
  c.antiAlias = antiAlias;
}

void RecordingCanvas::onClipPath(const QPainterPath& path, bool antiAlias) {
  CanvasOp& c = add(CanvasOp::Kind::clipPath);
  c.path = path;
  c.antiAlias = antiAlias;
}

void RecordingCanvas::drawColor(uint32_t argb, CanvasBlendMode mode) {
  CanvasOp& c = add(CanvasOp::Kind::drawColor);
  c.color = argb;
  c.mode = mode;
}

void RecordingCanvas::drawRect(const QRectF& rect, const CanvasPaint& paint) {
  CanvasOp& c = add(CanvasOp::Kind::drawRect);
  c.rect = rect;
  c.paint = paint;
}

void RecordingCanvas::drawOval(const QRectF& rect, const CanvasPaint& paint) {
  CanvasOp& c = add(CanvasOp::Kind::drawOval);
  c.rect = rect;
  c.paint = paint;
}

void RecordingCanvas::drawCircle(QPointF centre, double radius, const CanvasPaint& paint) {
  CanvasOp& c = add(CanvasOp::Kind::drawCircle);
  c.p0 = centre;
  c.radius = radius;
  c.paint = paint;
}

void RecordingCanvas::drawLine(QPointF from, QPointF to, const CanvasPaint& paint) {
  CanvasOp& c = add(CanvasOp::Kind::drawLine);
  c.p0 = from;
  c.p1 = to;
  c.paint = paint;
}

void RecordingCanvas::drawPath(const QPainterPath& path, const CanvasPaint& paint) {
  CanvasOp& c = add(CanvasOp::Kind::drawPath);
  c.path = path;
  c.paint = paint;
}

void RecordingCanvas::drawImageRect(const QImage& image, const QRectF& source, const QRectF& target,
                                    const CanvasPaint& paint) {
  CanvasOp& c = add(CanvasOp::Kind::drawImageRect);
  c.image = image;
  c.source = source;
  c.rect = target;
  c.paint = paint;
}

void RecordingCanvas::drawVertices(const CanvasVertices& mesh, const QImage& texture,
                                   const CanvasPaint& paint) {
  CanvasOp& c = add(CanvasOp::Kind::drawVertices);
  c.vertices = std::make_shared<const CanvasVertices>(mesh);
  c.image = texture;
  c.paint = paint;
}

void RecordingCanvas::drawPicture(const CanvasPicture& picture) {
  add(CanvasOp::Kind::drawPicture).picture = std::make_shared<const CanvasPicture>(picture);
}

QStringList RecordingCanvas::log() const {
  QStringList lines;
  for (const CanvasOp& c : commands_) lines << c.describe();
  return lines;
}

CanvasPicture RecordingCanvas::finishRecording() {
  CanvasPicture picture(std::move(commands_), cull_);
  commands_.clear();
  return picture;
}

}  // namespace orv
