#include "orv_canvas_ui/src/features/design/foto_pro/foto_curva_grafico.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <utility>

#include "orv_canvas_ui/src/features/design/foto_pro/foto_pro_panel.h"
#include "orv_canvas_ui/src/widgets/paint_through_canvas.h"
#include "orv_design_core/src/photo/tone_curve.h"
#include "orv_design_core/src/surface/canvas.h"
#include "platform/src/base/timer_service.h"

namespace orv::ui {
namespace {

constexpr std::uint32_t kSfondo = 0xFF16161C;
constexpr std::uint32_t kGriglia = 0xFF2E2E38;
constexpr std::uint32_t kDiagonale = 0x33FFFFFF;
constexpr std::uint32_t kBordo = 0xFF3A3A4A;
constexpr double kRaggioNodo = 6;
// A press moved this far is a drag, not a tap.
constexpr double kSogliaTrascinamento = 4;
constexpr double kMargineVicini = 4;

const ImageHistogram::Bins& conteggiDi(const ImageHistogram& h, ToneChannel channel) {
  switch (channel) {
    case ToneChannel::red:
      return h.red;
    case ToneChannel::green:
      return h.green;
    case ToneChannel::blue:
      return h.blue;
    case ToneChannel::master:
      break;
  }
  return h.luminance;
}

const SystemClock& orologioDiSistema() {
  static const SystemClock clock;
  return clock;
}

}  // namespace

std::uint32_t coloreCanale(ToneChannel channel) {
  switch (channel) {
    case ToneChannel::red:
      return 0xFFFF5A52;
    case ToneChannel::green:
      return 0xFF34C759;
    case ToneChannel::blue:
      return 0xFF0A84FF;
    case ToneChannel::master:
      break;
  }
  return 0xFFE8EAED;
}

// CurvaGeometria

CurvaGeometria CurvaGeometria::perLarghezza(double width) {
  return {std::clamp(std::isfinite(width) ? width : 0.0, 0.0, kLatoMassimo)};
}

QPointF CurvaGeometria::aSchermo(QPointF knot) const {
  return {knot.x() * k(), (255 - knot.y()) * k()};
}

QPointF CurvaGeometria::versoCurva(QPointF screen) const {
  if (k() <= 0) return {};
  return {std::clamp(screen.x() / k(), 0.0, 255.0), std::clamp(255 - screen.y() / k(), 0.0, 255.0)};
}

std::optional<int> CurvaGeometria::colpisci(const ToneKnots& knots, QPointF screen) const {
  for (std::size_t i = 0; i < knots.size(); ++i) {
    if (QLineF(aSchermo(knots[i]), screen).length() <= kRaggioPresa) return static_cast<int>(i);
  }
  return std::nullopt;
}

ToneKnots conNodo(const ToneKnots& knots, QPointF curvePoint) {
  ToneKnots next = knots;
  next.push_back(curvePoint);
  return ToneCurve::normalize(next);
}

std::optional<ToneKnots> senzaNodo(const ToneKnots& knots, int index) {
  if (index <= 0 || index >= static_cast<int>(knots.size()) - 1) return std::nullopt;
  ToneKnots next = knots;
  next.erase(next.begin() + index);
  return next;
}

PassoTrascinamento trascinaNodo(const ToneKnots& knots, int index, QPointF screen, const CurvaGeometria& g) {
  const int last = static_cast<int>(knots.size()) - 1;
  if (index < 0 || index > last || g.k() <= 0) return {knots};
  const bool inner = index > 0 && index < last;
  const bool out = screen.y() < -CurvaGeometria::kFuoriPerTogliere ||
                   screen.y() > g.lato + CurvaGeometria::kFuoriPerTogliere;
  if (inner && out) return {*senzaNodo(knots, index), true};
  const std::size_t at = static_cast<std::size_t>(index);
  const double y = std::clamp(255 - screen.y() / g.k(), 0.0, 255.0);
  double x = index == 0 ? 0 : 255;
  // Neighbours closer than 8 levels leave no room for the margin: the knot then sits
  // half-way between them.
  if (inner)
    x = clampSicuro(screen.x() / g.k(), knots[at - 1].x() + kMargineVicini,
                    knots[at + 1].x() - kMargineVicini);
  ToneKnots next = knots;
  next[at] = QPointF(x, y);
  return {std::move(next)};
}

// CurvaPainter

CurvaPainter::CurvaPainter(ToneKnots punti, ToneChannel canale,
                           const std::optional<ImageHistogram>& istogramma)
    : punti_(std::move(punti)), colore_(coloreCanale(canale)) {
  if (istogramma) {
    conteggi_ = conteggiDi(*istogramma, canale);
    picco_ = istogramma->peak(canale);
  }
}

void CurvaPainter::paint(Canvas& canvas, double lato) const {
  const CurvaGeometria g{lato};
  const QRectF square(0, 0, lato, lato);
  canvas.drawRect(square, CanvasPaint::fill(kSfondo));
  if (conteggi_ && picco_ > 0) {
    QPainterPath hill(QPointF(0, lato));
    const double top = std::sqrt(double(picco_));
    for (int i = 0; i < 256; ++i)
      hill.lineTo(i * g.k(), lato - std::sqrt(double((*conteggi_)[std::size_t(i)])) / top * lato * 0.95);
    hill.lineTo(lato, lato);
    hill.closeSubpath();
    canvas.drawPath(hill, CanvasPaint::fill(argbWithAlpha(colore_, 0.22)));
  }
  for (const double share : {0.25, 0.5, 0.75}) {
    canvas.drawLine({share * lato, 0}, {share * lato, lato}, CanvasPaint::stroke(kGriglia, 0.6, Qt::FlatCap));
    canvas.drawLine({0, share * lato}, {lato, share * lato}, CanvasPaint::stroke(kGriglia, 0.6, Qt::FlatCap));
  }
  canvas.drawLine({0, lato}, {lato, 0}, CanvasPaint::stroke(kDiagonale, 1, Qt::FlatCap));
  QPainterPath curve;
  bool first = true;
  for (const QPointF& point : ToneCurve::polyline(punti_)) {
    if (first)
      curve.moveTo(g.aSchermo(point));
    else
      curve.lineTo(g.aSchermo(point));
    first = false;
  }
  CanvasPaint line = CanvasPaint::stroke(colore_, 2.2);
  line.strokeJoin = Qt::RoundJoin;
  canvas.drawPath(curve, line);
  for (const QPointF& knot : punti_) {
    canvas.drawCircle(g.aSchermo(knot), kRaggioNodo, CanvasPaint::fill(kSfondo));
    canvas.drawCircle(g.aSchermo(knot), kRaggioNodo, CanvasPaint::stroke(colore_, 2));
  }
  canvas.drawRect(square, CanvasPaint::stroke(kBordo, 0));
}

bool CurvaPainter::shouldRepaint(const CurvaPainter& previous) const {
  return colore_ != previous.colore_ || picco_ != previous.picco_ || conteggi_ != previous.conteggi_ ||
         !sameKnots(punti_, previous.punti_);
}

// FotoCurvaGrafico

FotoCurvaGrafico::FotoCurvaGrafico(Props props, QWidget* parent, const Clock* orologio)
    : QWidget(parent), orologio_(orologio ? orologio : &orologioDiSistema()) {
  setObjectName(QStringLiteral("foto_curva_grafico"));
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  aggiorna(std::move(props));
}

void FotoCurvaGrafico::aggiorna(Props props) {
  props_ = std::move(props);
  CurvaPainter next(props_.punti, props_.canale, props_.istogramma);
  const bool repaint = !painter_ || next.shouldRepaint(*painter_);
  painter_ = std::move(next);
  // A knot list of another length ends a drag whose index no longer names the same knot.
  if (trascinato_ && *trascinato_ >= static_cast<int>(props_.punti.size())) trascinato_.reset();
  if (repaint) update();
}

CurvaGeometria FotoCurvaGrafico::geometria() const {
  return CurvaGeometria::perLarghezza(width());
}

QRectF FotoCurvaGrafico::quadrato() const {
  const double side = geometria().lato;
  return {(width() - side) / 2, 0, side, side};
}

QPointF FotoCurvaGrafico::nelQuadrato(QPointF widgetPoint) const {
  return widgetPoint - quadrato().topLeft();
}

int FotoCurvaGrafico::heightForWidth(int width) const {
  return static_cast<int>(std::ceil(CurvaGeometria::perLarghezza(width).lato));
}

QSize FotoCurvaGrafico::sizeHint() const {
  const int side = static_cast<int>(CurvaGeometria::kLatoMassimo);
  return {side, side};
}

void FotoCurvaGrafico::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int side = heightForWidth(width());
  if (minimumHeight() != side) setMinimumHeight(side);
}

void FotoCurvaGrafico::paintEvent(QPaintEvent*) {
  const QRectF square = quadrato();
  paintThroughCanvas(*this, [&](Canvas& canvas) {
    canvas.translate(square.x(), square.y());
    painter_->paint(canvas, square.width());
  });
}

void FotoCurvaGrafico::riporta(const ToneKnots& knots) {
  if (props_.alCambio) props_.alCambio(knots);
}

void FotoCurvaGrafico::_togli(int index) {
  if (const std::optional<ToneKnots> shorter = senzaNodo(props_.punti, index)) riporta(*shorter);
}

void FotoCurvaGrafico::tocca(QPointF at) {
  const CurvaGeometria g = geometria();
  const std::optional<int> hit = g.colpisci(props_.punti, at);
  const std::int64_t now = orologio_->nowMicros();
  const std::int64_t elapsed = now - ultimoToccoMicros_;
  const std::optional<QPointF> previous = ultimoTocco_;
  ultimoTocco_ = at;
  ultimoToccoMicros_ = now;
  if (!hit) {
    riporta(conNodo(props_.punti, g.versoCurva(at)));
    return;
  }
  if (elapsed < kDoppioToccoMicros && previous &&
      QLineF(*previous, at).length() < CurvaGeometria::kRaggioPresa) {
    ultimoTocco_.reset();
    _togli(*hit);
  }
}

void FotoCurvaGrafico::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  premuto_ = nelQuadrato(event->position());
  trascina_ = false;
  trascinato_.reset();
}

void FotoCurvaGrafico::mouseMoveEvent(QMouseEvent* event) {
  if (!premuto_) return;
  const QPointF at = nelQuadrato(event->position());
  if (!trascina_) {
    if (QLineF(*premuto_, at).length() < kSogliaTrascinamento) return;
    trascina_ = true;
    trascinato_ = geometria().colpisci(props_.punti, *premuto_);
  }
  if (!trascinato_) return;
  PassoTrascinamento step = trascinaNodo(props_.punti, *trascinato_, at, geometria());
  if (step.tolto) trascinato_.reset();
  riporta(step.punti);
}

void FotoCurvaGrafico::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !premuto_) return;
  const bool tap = !trascina_;
  premuto_.reset();
  trascina_ = false;
  trascinato_.reset();
  if (tap && props_.alCambio) tocca(nelQuadrato(event->position()));
}

}  // namespace orv::ui
