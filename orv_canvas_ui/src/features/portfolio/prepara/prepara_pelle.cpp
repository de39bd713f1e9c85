#include "orv_canvas_ui/src/features/portfolio/prepara/prepara_pelle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "orv_design_core/src/surface/canvas.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"
#include "orv_design_core/src/text/text_paragraph.h"

namespace orv::ui {
namespace {

constexpr uint32_t kFondo = 0xFF2B2622;
constexpr double kCresciCornice = 10;
constexpr double kTratto = 6;
constexpr double kPassoTratto = 12;
// A blur radius as the standard deviation of its normal blur.
constexpr double sigmaDi(double radius) {
  return radius * 0.57735 + 0.5;
}

// How many device pixels a logical one covers under the canvas's transform.
double scalaDelDispositivo(const Canvas& canvas) {
  return std::sqrt(std::abs(canvas.transform().determinant()));
}

QPainterPath manichino(QSizeF size) {
  const double w = size.width();
  const double h = size.height();
  QPainterPath limb(QPointF(0.30 * w, -10));
  limb.cubicTo(QPointF(0.36 * w, 0.35 * h), QPointF(0.33 * w, 0.70 * h), QPointF(0.38 * w, h + 10));
  limb.lineTo(QPointF(0.80 * w, h + 10));
  limb.cubicTo(QPointF(0.80 * w, 0.70 * h), QPointF(0.84 * w, 0.35 * h), QPointF(0.78 * w, -10));
  limb.closeSubpath();
  return limb;
}

CanvasPaint pelleDipinta(QSizeF size) {
  CanvasPaint paint = CanvasPaint::fill(0xFFFFFFFF);
  paint.gradient = CanvasGradient{CanvasGradient::Kind::linear,
                                  QPointF(0.30 * size.width(), 0),
                                  QPointF(0.80 * size.width(), 0),
                                  0,
                                  {{0, 0xFFB98262}, {0.42, 0xFFE2B48F}, {0.6, 0xFFDDAA84}, {1, 0xFFB27A5A}}};
  return paint;
}

// One side as dashes of 6 every 12, the last cut at the side's end.
void latoTratteggiato(Canvas& canvas, QPointF from, QPointF to, const CanvasPaint& paint) {
  const QPointF along = to - from;
  const double length = std::hypot(along.x(), along.y());
  if (!(length > 0)) return;
  const QPointF unit = along / length;
  for (double at = 0; at < length; at += kPassoTratto) {
    canvas.drawLine(from + unit * at, from + unit * std::min(at + kTratto, length), paint);
  }
}

void _tratteggio(Canvas& canvas, const QRectF& box) {
  CanvasPaint paint = CanvasPaint::stroke(argbWithAlpha(0xFFFFFFFF, 0.9), 1.6, Qt::FlatCap);
  latoTratteggiato(canvas, box.topLeft(), box.topRight(), paint);
  latoTratteggiato(canvas, box.topRight(), box.bottomRight(), paint);
  latoTratteggiato(canvas, box.bottomRight(), box.bottomLeft(), paint);
  latoTratteggiato(canvas, box.bottomLeft(), box.topLeft(), paint);
}

// An upright white label centred on its anchor, over a soft black shadow.
void _etichetta(Canvas& canvas, const QString& text, QPointF anchor) {
  TextStyle style;
  style.fontSize = 14;
  style.fontWeight = 700;
  style.color = 0xFFFFFFFF;
  const TextParagraph label(text, style, TextAlign::left, std::nullopt);
  const QPointF topLeft = anchor - QPointF(label.width() / 2, label.height() / 2);
  CanvasPaint shadow = CanvasPaint::fill(argbWithAlpha(0xFF000000, 0.54));
  shadow.maskBlurSigma = sigmaDi(4);
  canvas.drawPath(label.glyphs().translated(topLeft), shadow);
  label.paint(canvas, topLeft);
}

void _fondoESfondo(Canvas& canvas, QSizeF view, const QImage& photo) {
  canvas.drawRect(QRectF(QPointF(0, 0), view), CanvasPaint::fill(kFondo));
  if (photo.isNull()) {
    canvas.drawPath(manichino(view), pelleDipinta(view));
    return;
  }
  const double s = std::max(view.width() / photo.width(), view.height() / photo.height());
  const QSizeF shown(view.width() / s, view.height() / s);
  const QRectF source(QPointF((photo.width() - shown.width()) / 2, (photo.height() - shown.height()) / 2),
                      shown);
  CanvasPaint paint = CanvasPaint::layer(1);
  paint.filterQuality = CanvasFilterQuality::medium;
  canvas.drawImageRect(photo, source, QRectF(QPointF(0, 0), view), paint);
}

}  // namespace

static void _dipingiContenuto(Canvas& canvas, QSizeF view, const DatiPelle& dati, DisegnoScalato* cache);
static void _dipingiVista(Canvas& canvas, QSizeF view, const DatiPelle& dati, DisegnoScalato* cache);

QRectF corniceDisegno(QSizeF view, std::optional<QSize> design, const PosizionePelle& where) {
  const double iw = design ? design->width() : 1000;
  const double ih = design ? design->height() : 1414;
  const double m = std::min(view.width(), view.height());
  const double k = m * 0.42 * where.scala / std::max(iw, ih);
  const QSizeF size(iw * k, ih * k);
  const QPointF centre(view.width() * where.dx, view.height() * where.dy);
  return QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size);
}

QPointF _ruota(QPointF point, QPointF centre, double radians) {
  const QPointF d = point - centre;
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  return centre + QPointF(d.x() * c - d.y() * s, d.x() * s + d.y() * c);
}

QPointF centroManiglia(QSizeF view, std::optional<QSize> design, const PosizionePelle& where) {
  const QRectF frame = corniceDisegno(view, design, where);
  return _ruota(frame.bottomRight(), frame.center(), where.rotazione);
}

std::optional<PosizionePelle> posizioneDaGesto(const PosizionePelle& start, QSizeF view, QPointF travel,
                                               double scale, double rotation) {
  if (!(view.width() > 0) || !(view.height() > 0)) return std::nullopt;
  return PosizionePelle{std::clamp(start.dx + travel.x() / view.width(), 0.0, 1.0),
                        std::clamp(start.dy + travel.y() / view.height(), 0.0, 1.0),
                        std::clamp(start.scala * scale, PosizionePelle::kScalaMin, PosizionePelle::kScalaMax),
                        start.rotazione + rotation};
}

std::optional<PosizionePelle> scalaDaManiglia(const PosizionePelle& current, QPointF centre, QPointF before,
                                              QPointF now) {
  const double d0 = std::hypot(before.x() - centre.x(), before.y() - centre.y());
  const double d1 = std::hypot(now.x() - centre.x(), now.y() - centre.y());
  if (d0 < 4) return std::nullopt;
  return current.copia(
      {.scala = std::clamp(current.scala * d1 / d0, PosizionePelle::kScalaMin, PosizionePelle::kScalaMax)});
}

const QImage& DisegnoScalato::sfondo(QSizeF view, double deviceScale, const QImage& photo) {
  const QSize pixels = (view * deviceScale).toSize();
  if (groundKey_ != photo.cacheKey() || ground_.size() != pixels || ground_.isNull()) {
    ground_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    ground_.fill(Qt::transparent);
    if (!ground_.isNull()) {
      QPainterCanvas canvas(ground_);
      canvas.scale(deviceScale, deviceScale);
      _fondoESfondo(canvas, view, photo);
    }
    groundKey_ = photo.cacheKey();
  }
  return ground_;
}

const QImage& DisegnoScalato::etichetta(const QString& text, double deviceScale) {
  const QString key = text + QLatin1Char('@') + QString::number(deviceScale);
  if (const auto found = labels_.find(key); found != labels_.end()) return found->second;
  if (labels_.size() > 8) labels_.clear();
  TextStyle style;
  style.fontSize = 14;
  style.fontWeight = 700;
  const TextParagraph measure(text, style, TextAlign::left, std::nullopt);
  // Room around the text for its shadow's blur, the same on every side so the text stays
  // centred on the sprite.
  constexpr double kMargine = 12;
  const QSizeF logical(std::ceil(measure.width()) + 2 * kMargine, std::ceil(measure.height()) + 2 * kMargine);
  QImage sprite((logical * deviceScale).toSize(), QImage::Format_ARGB32_Premultiplied);
  sprite.fill(Qt::transparent);
  {
    QPainterCanvas canvas(sprite);
    canvas.scale(deviceScale, deviceScale);
    _etichetta(canvas, text, QPointF(logical.width() / 2, logical.height() / 2));
  }
  return labels_.emplace(key, std::move(sprite)).first->second;
}

const QImage& DisegnoScalato::per(const QImage& source, QSize pixels) {
  if (pixels.isEmpty() || pixels.width() >= source.width() || pixels.height() >= source.height())
    return source;
  // A copy up to half as large again as asked still samples well, so a pinch or a handle
  // drag scales the preview again only every few steps, not on every move.
  const bool fits = key_ == source.cacheKey() && scaled_.width() >= pixels.width() &&
                    scaled_.height() >= pixels.height() && scaled_.width() <= pixels.width() * 3 / 2 + 1;
  if (!fits) {
    const QSize roomy = (QSizeF(pixels) * 1.25).toSize().boundedTo(source.size());
    scaled_ = source.scaled(roomy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                  .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    key_ = source.cacheKey();
  }
  return scaled_;
}

const QImage& DisegnoScalato::vista(QSizeF view, double deviceScale, const DatiPelle& dati) {
  const QSize pixels = (view * deviceScale).toSize();
  ChiaveVista key{pixels,         deviceScale, dati.foto.cacheKey(), dati.disegno.cacheKey(),
                  dati.posizione, dati.misura};
  if (viewKey_ != key || view_.isNull()) {
    // The ground replaces every pixel of the last picture.
    if (view_.size() != pixels) {
      view_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
      view_.fill(Qt::transparent);
    }
    if (!view_.isNull()) {
      QPainterCanvas canvas(view_);
      canvas.scale(deviceScale, deviceScale);
      _dipingiVista(canvas, view, dati, this);
    }
    viewKey_ = std::move(key);
  }
  return view_;
}

void _dipingiPelle(Canvas& canvas, QSizeF view, const DatiPelle& dati, DisegnoScalato* cache) {
  if (!cache) {
    _dipingiVista(canvas, view, dati, nullptr);
    return;
  }
  // The kept picture replaces the view's area whole, its cleared corners too.
  const QImage& picture = cache->vista(view, scalaDelDispositivo(canvas), dati);
  CanvasAutoRestore restore(canvas);
  canvas.save();
  canvas.clipRect(QRectF(QPointF(0, 0), view));
  canvas.drawImageRect(picture, QRectF(picture.rect()), QRectF(QPointF(0, 0), view),
                       CanvasPaint::layer(1, CanvasBlendMode::src));
}

static void _dipingiVista(Canvas& canvas, QSizeF view, const DatiPelle& dati, DisegnoScalato* cache) {
  CanvasAutoRestore restore(canvas);
  canvas.save();
  canvas.clipRect(QRectF(QPointF(0, 0), view));
  _dipingiContenuto(canvas, view, dati, cache);
  // The rounded corners, cleared one small square at a time: cheaper than clipping every
  // draw to a rounded path.
  constexpr double kRaggio = 18;
  QPainterPath rounded;
  rounded.addRoundedRect(QRectF(QPointF(0, 0), view), kRaggio, kRaggio);
  const double right = view.width() - kRaggio;
  const double bottom = view.height() - kRaggio;
  for (const QPointF corner :
       {QPointF(0, 0), QPointF(right, 0), QPointF(0, bottom), QPointF(right, bottom)}) {
    QPainterPath square;
    square.addRect(QRectF(corner, QSizeF(kRaggio, kRaggio)));
    canvas.drawPath(square.subtracted(rounded), CanvasPaint::fill(0xFF000000, CanvasBlendMode::clear));
  }
}

static void _dipingiContenuto(Canvas& canvas, QSizeF view, const DatiPelle& dati, DisegnoScalato* cache) {
  if (cache) {
    const QImage& ground = cache->sfondo(view, scalaDelDispositivo(canvas), dati.foto);
    canvas.drawImageRect(ground, QRectF(ground.rect()), QRectF(QPointF(0, 0), view),
                         CanvasPaint::layer(1, CanvasBlendMode::src));
  } else {
    _fondoESfondo(canvas, view, dati.foto);
  }
  if (dati.disegno.isNull()) return;
  const PosizionePelle& where = dati.posizione;
  const QRectF frame = corniceDisegno(view, dati.disegno.size(), where);
  const QPointF centre = frame.center();
  {
    CanvasAutoRestore turned(canvas);
    canvas.save();
    canvas.translate(centre.x(), centre.y());
    canvas.rotate(where.rotazione);
    canvas.translate(-centre.x(), -centre.y());
    canvas.saveLayer(frame, CanvasPaint::layer(1, CanvasBlendMode::multiply));
    const double deviceScale = scalaDelDispositivo(canvas);
    const QImage& design =
        cache ? cache->per(dati.disegno, (frame.size() * deviceScale).toSize()) : dati.disegno;
    CanvasPaint paint = CanvasPaint::layer(1);
    paint.filterQuality = CanvasFilterQuality::medium;
    canvas.drawImageRect(design, QRectF(design.rect()), frame, paint);
    canvas.restore();
    _tratteggio(canvas, frame.adjusted(-kCresciCornice, -kCresciCornice, kCresciCornice, kCresciCornice));
  }
  const QRectF grown = frame.adjusted(-kCresciCornice, -kCresciCornice, kCresciCornice, kCresciCornice);
  if (dati.misura) {
    const auto label = [&](const QString& text, QPointF anchor) {
      if (!cache) {
        _etichetta(canvas, text, anchor);
        return;
      }
      const double deviceScale = scalaDelDispositivo(canvas);
      const QImage& sprite = cache->etichetta(text, deviceScale);
      const QSizeF size = QSizeF(sprite.size()) / deviceScale;
      canvas.drawImageRect(sprite, QRectF(sprite.rect()),
                           QRectF(anchor - QPointF(size.width() / 2, size.height() / 2), size),
                           CanvasPaint::layer(1));
    };
    label(QStringLiteral("↔ %1 cm").arg(dati.misura->larghezza),
          _ruota(QPointF(grown.center().x(), grown.bottom() + 18), centre, where.rotazione));
    label(QStringLiteral("↕ %1 cm").arg(dati.misura->altezza),
          _ruota(QPointF(grown.right() + 30, grown.center().y()), centre, where.rotazione));
  }
  const QPointF handle = _ruota(frame.bottomRight(), centre, where.rotazione);
  CanvasPaint shadow = CanvasPaint::fill(argbWithAlpha(0xFF000000, 0.26));
  shadow.maskBlurSigma = sigmaDi(6);
  canvas.drawCircle(handle, 13, shadow);
  canvas.drawCircle(handle, 13, CanvasPaint::fill(0xFFFFFFFF));
}

// The handle's touch target: transparent (the view paints the circle), its drags resize.
class ManigliaPelle final : public QWidget {
 public:
  explicit ManigliaPelle(PreparaPelle& view) : QWidget(&view), view_(view) {
    setObjectName(QStringLiteral("prepara_maniglia"));
    setCursor(Qt::SizeFDiagCursor);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override { last_ = event->position() + QPointF(pos()); }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (!last_) return;
    const QPointF now = event->position() + QPointF(pos());
    const QPointF delta = now - *last_;
    last_ = now;
    view_._maniglia(now, delta);
  }
  void mouseReleaseEvent(QMouseEvent*) override { last_.reset(); }

 private:
  PreparaPelle& view_;
  std::optional<QPointF> last_;
};

PreparaPelle::PreparaPelle(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("prepara_pelle"));
  setAttribute(Qt::WA_AcceptTouchEvents);
  handle_ = new ManigliaPelle(*this);
  placeHandle();
}

void PreparaPelle::setDati(DatiPelle dati) {
  dati_ = std::move(dati);
  placeHandle();
  update();
}

std::optional<QSize> PreparaPelle::designSize() const {
  if (dati_.disegno.isNull()) return std::nullopt;
  return dati_.disegno.size();
}

void PreparaPelle::placeHandle() {
  handle_->setVisible(!dati_.disegno.isNull());
  const QPointF centre = centroManiglia(size(), designSize(), dati_.posizione);
  handle_->setGeometry(
      QRectF(centre - QPointF(kManiglia / 2, kManiglia / 2), QSizeF(kManiglia, kManiglia)).toAlignedRect());
}

void PreparaPelle::report(const PosizionePelle& where) {
  if (onCambio) onCambio(where);
}

void PreparaPelle::_start(QPointF focal) {
  startPlacement_ = dati_.posizione;
  startFocal_ = focal;
}

void PreparaPelle::_update(QPointF focal, double scale, double rotation) {
  if (!startPlacement_) return;
  if (auto next = posizioneDaGesto(*startPlacement_, size(), focal - startFocal_, scale, rotation))
    report(*next);
}

void PreparaPelle::_maniglia(QPointF now, QPointF delta) {
  const QPointF centre = corniceDisegno(size(), designSize(), dati_.posizione).center();
  if (auto next = scalaDaManiglia(dati_.posizione, centre, now - delta, now)) report(*next);
}

void PreparaPelle::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) _start(event->position());
}

void PreparaPelle::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) _update(event->position(), 1, 0);
}

void PreparaPelle::mouseReleaseEvent(QMouseEvent*) {}

// A notch of the wheel scales by 10 %; with Shift it turns the design by 15 degrees.
void PreparaPelle::wheelEvent(QWheelEvent* event) {
  const double notches = event->angleDelta().y() / 120.0;
  if (notches == 0) return;
  _start(event->position());
  if (event->modifiers() & Qt::ShiftModifier) {
    _update(event->position(), 1, notches * M_PI / 12);
  } else {
    _update(event->position(), std::pow(1.1, notches), 0);
  }
  event->accept();
}

bool PreparaPelle::event(QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::TouchBegin && type != QEvent::TouchUpdate && type != QEvent::TouchEnd) {
    return QWidget::event(event);
  }
  auto* touch = static_cast<QTouchEvent*>(event);
  touch->accept();
  std::vector<QPointF> points;
  for (const QEventPoint& point : touch->points()) {
    // The screen position, which every sender fills in.
    if (point.state() != QEventPoint::Released) points.push_back(mapFromGlobal(point.globalPosition()));
  }
  QPointF focal;
  for (const QPointF& p : points) focal += p / static_cast<double>(points.size());
  const auto spread = [&] {
    return points.size() < 2 ? 0.0 : std::hypot(points[1].x() - points[0].x(), points[1].y() - points[0].y());
  };
  const auto angle = [&] {
    return points.size() < 2 ? 0.0 : std::atan2(points[1].y() - points[0].y(), points[1].x() - points[0].x());
  };
  if (points.empty()) {
    touchCount_ = 0;
    return true;
  }
  // A finger more or less starts the gesture again from where the design is now.
  if (static_cast<int>(points.size()) != touchCount_) {
    touchCount_ = static_cast<int>(points.size());
    _start(focal);
    startSpread_ = spread();
    startAngle_ = angle();
    return true;
  }
  const double scale = startSpread_ > 0 ? spread() / startSpread_ : 1;
  _update(focal, scale, points.size() >= 2 ? angle() - startAngle_ : 0);
  return true;
}

void PreparaPelle::resizeEvent(QResizeEvent*) {
  placeHandle();
}

void PreparaPelle::paintEvent(QPaintEvent*) {
  const QImage& picture = cache_.vista(size(), devicePixelRatioF(), dati_);
  QPainter(this).drawImage(QRectF(QPointF(0, 0), QSizeF(size())), picture, QRectF(picture.rect()));
}

std::optional<QImage> PreparaPelle::cattura() const {
  if (!isVisible() || width() <= 0 || height() <= 0) return std::nullopt;
  QImage image(size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainterCanvas canvas(image);
    DisegnoScalato once;
    _dipingiPelle(canvas, size(), dati_, &once);
  }
  return image;
}

}  // namespace orv::ui
