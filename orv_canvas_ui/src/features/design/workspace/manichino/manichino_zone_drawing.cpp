#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_zone_drawing.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTabletEvent>
#include <QTouchEvent>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_uv_paint.h"
#include "orv_design_core/src/canvas/canvas_render_engine.h"
#include "orv_design_core/src/pen_input/palm_rejection_policy.h"
#include "orv_design_core/src/pen_input/stylus_input_profile.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"

namespace orv::ui {

namespace {

constexpr auto kArea = QStringView(u"[manichino] ");

double distanzaTra(QPointF a, QPointF b) {
  return std::hypot(a.x() - b.x(), a.y() - b.y());
}

PalmRejectionPolicy politicaDelPalmo(const EditorSettingsState& settings) {
  return PalmRejectionPolicy{.enabled = settings.palmRejection,
                             .pencilOnly = settings.pencilOnly,
                             .touchRadiusLimit = ManichinoZoneDrawing::kContactRadius,
                             .retroactiveWindowUs = ManichinoZoneDrawing::kPenWindowUs};
}

}  // namespace

void paintManichinoZoneStrokes(QImage& target, const ManichinoZoneSheets& sheets, const DrawStrokePtr& live,
                               double pageScale) {
  const std::vector<DesignLayerPtr>& all = sheets.layers();
  std::vector<DesignLayerPtr> visible;
  for (const DesignLayerPtr& layer : all) {
    if (layer->visible) visible.push_back(layer);
  }
  std::optional<QString> activeId;
  if (!all.empty()) activeId = all[std::clamp(sheets.activeIndex(), 0, int(all.size()) - 1)]->id;
  int position = 0;
  for (int i = 0; i < int(visible.size()); ++i) {
    if (activeId && visible[i]->id == *activeId) position = i;
  }
  DesignCanvasPainterInputs in;
  in.activeStroke = live;
  in.isLightBackground = true;
  in.skipBackgroundFill = true;
  const DesignCanvasPainter painter(position, 0x00000000u, visible.empty() ? all : visible,
                                    ManichinoZoneDrawing::kPxPerCm, std::move(in));
  QPainterCanvas canvas(target);
  const double scale = pageScale > 0 && std::isfinite(pageScale) ? pageScale : 1.0;
  canvas.scale(scale, scale);
  painter.paint(canvas, QSizeF(target.size()) / target.devicePixelRatio() / scale);
}

ManichinoZoneDrawing::ManichinoZoneDrawing(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("manichino-zona-disegno"));
  setAttribute(Qt::WA_AcceptTouchEvents);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

bool ManichinoZoneDrawing::isDrawingTool() const {
  return inputs_.drawTool == DrawTool::pen || inputs_.drawTool == DrawTool::eraser;
}

void ManichinoZoneDrawing::setInputs(ManichinoZoneDrawInputs inputs) {
  const bool disegna = inputs.drawTool == DrawTool::pen || inputs.drawTool == DrawTool::eraser;
  // A held stroke lands where it was drawn before the zone changes under it.
  if (!disegna || inputs.sheets != inputs_.sheets || inputs.uvPaint != inputs_.uvPaint)
    decidiTrattenuto(nullptr);
  inputs_ = std::move(inputs);
  if (!isDrawingTool()) {
    dita_.clear();
    penne_.clear();
    gira_.azzera();
  }
  // Without a drawing tool the body view below takes every pointer.
  setAttribute(Qt::WA_TransparentForMouseEvents, !isDrawingTool());
  update();
}

bool ManichinoZoneDrawing::contaDita(const PointerEvent& event) {
  if (isStylusKind(event.kind)) {
    penne_.insert(event.pointer);
    if (!dita_.empty()) gestoSporcato_ = true;
    return false;
  }
  if (event.kind != PointerDeviceKind::touch) return false;
  dita_[event.pointer] = event.position;
  gira_.giu(event.pointer, event.position);
  const int n = int(dita_.size());
  if (n > 1) {
    ditaMax_ = std::max(ditaMax_, n);
    if (puntatore_ && trattoDaDito_) scartaTrattoVivo();
    return true;
  }
  ditaMax_ = 1;
  corsaDita_ = 0;
  inizioDita_ = event.timeStampUs;
  gestoSporcato_ = !penne_.empty();
  return false;
}

bool ManichinoZoneDrawing::palmo(const PointerEvent& event) {
  const bool penna = isStylusKind(event.kind);
  const PalmRejectionPolicy policy = politicaDelPalmo(inputs_.editorSettings);
  if (penna && puntatore_ && trattoDaDito_ && policy.retroactiveCancel(event.timeStampUs, inizioTratto_))
    scartaTrattoVivo();
  const PalmVerdict verdict =
      policy.onDown(event.kind, penna, pennaVista_, !penne_.empty(), event.radiusMajor);
  if (penna) pennaVista_ = true;
  return verdict != PalmVerdict::ink;
}

double ManichinoZoneDrawing::pressione(const PointerEvent& event) {
  const EditorSettingsState& s = inputs_.editorSettings;
  ultimaPressione_ =
      strokePressure01(event.kind, s.stylusProfile, s.pressureGainEnabled ? s.stylusPressureGain : 1.0,
                       event.pressureMax, event.pressure);
  return ultimaPressione_;
}

DrawStrokePtr ManichinoZoneDrawing::trattoPiatto(QPointF p, bool eraser, double pressure) const {
  auto stroke = std::make_shared<DrawStroke>();
  stroke->points = std::vector<StrokePoint>{StrokePoint(p, pressure, 0, 0)};
  stroke->penSpeedOpacity = true;
  if (eraser) {
    stroke->color = 0xFFFFFFFFu;
    stroke->width = inputs_.eraserWidth;
    stroke->isEraser = true;
  } else {
    stroke->color = inputs_.penColor;
    stroke->width = inputs_.brushWidth;
    stroke->brushId = inputs_.brushId;
  }
  return stroke;
}

void ManichinoZoneDrawing::onDrawDown(const PointerEvent& event) {
  if (!isDrawingTool()) return;
  decidiTrattenuto(&event);
  if (contaDita(event) || palmo(event)) return;
  if (puntatore_) return;
  const QPointF p = event.position;
  puntoGiu_ = p;
  distanzaMax_ = 0;
  trattoDaDito_ = event.kind == PointerDeviceKind::touch;
  inizioTratto_ = event.timeStampUs;
  const bool eraser = inputs_.drawTool == DrawTool::eraser;
  ManichinoUvPaintController* uv = inputs_.uvPaint;
  if (uv && !uv->guasto() && (uv->pronto() || !uv->usaMotore || uv->tocchi)) {
    // A stroke on the skin; one begun before the painter is ready waits for it, with a
    // flat copy kept in case it never opens.
    const bool pronto = uv->pronto();
    puntatore_ = event.pointer;
    trattoSulCorpo_ = true;
    puntoLiscio_ = p;
    if (inputs_.onDrawStart) inputs_.onDrawStart();
    const double area = std::max(1, width());
    const double pr = pressione(event);
    riserva_ = pronto ? nullptr : trattoPiatto(sullaPagina(p), eraser, pr);
    if (!pronto)
      sulTratto([](ManichinoUvPaintController& c) -> QCoro::Task<> { co_await c.ensureSession(); });
    const double larghezza = eraser ? inputs_.eraserWidth : inputs_.brushWidth;
    sulTratto([brush = inputs_.brushId, colore = inputs_.penColor, eraser, p, larghezza, area,
               pr](ManichinoUvPaintController& c) -> QCoro::Task<> {
      co_await c.beginViewStroke(brush, colore, eraser, p, larghezza, area);
      c.addViewSample(p, pr);
    });
    if (!pronto) sulTratto([](ManichinoUvPaintController& c) -> QCoro::Task<> { co_await c.inApertura(); });
    return;
  }
  puntatore_ = event.pointer;
  if (inputs_.onDrawStart) inputs_.onDrawStart();
  const QPointF pagina = sullaPagina(p);
  puntoLiscio_ = pagina;
  trattoVivo_ = trattoPiatto(pagina, eraser, pressione(event));
  update();
}

QPointF ManichinoZoneDrawing::sullaPagina(QPointF punto) const {
  const double scale = inputs_.pageScale;
  return scale > 0 && std::isfinite(scale) ? punto / scale : punto;
}

void ManichinoZoneDrawing::sulTratto(Passo passo) {
  coda_.push_back({std::move(passo), {}});
  if (!inCoda_) startUnawaited(kArea, svuotaCoda());
}

void ManichinoZoneDrawing::dopoIPassi(std::function<void()> azione) {
  if (!inCoda_ && coda_.empty()) {
    azione();
    return;
  }
  coda_.push_back({{}, std::move(azione)});
  if (!inCoda_) startUnawaited(kArea, svuotaCoda());
}

QCoro::Task<> ManichinoZoneDrawing::svuotaCoda() {
  inCoda_ = true;
  const AliveToken vivo = vivo_.token();
  while (!coda_.empty()) {
    const VoceCoda voce = std::move(coda_.front());
    coda_.pop_front();
    if (voce.azione) {
      voce.azione();
      if (!vivo.isAlive()) co_return;
      continue;
    }
    ManichinoUvPaintController* uv = inputs_.uvPaint;
    if (!uv) continue;
    co_await voce.passo(*uv);
    if (!vivo.isAlive()) co_return;
  }
  inCoda_ = false;
}

void ManichinoZoneDrawing::riservaSulFoglio(const DrawStrokePtr& stroke) {
  if (!stroke || !inputs_.sheets) return;
  inputs_.sheets->activeLayer()->strokes.push_back(stroke);
  update();
}

void ManichinoZoneDrawing::onDrawMove(const PointerEvent& event) {
  if (const auto dito = dita_.find(event.pointer); dito != dita_.end())
    corsaDita_ = std::max(corsaDita_, distanzaTra(event.position, dito->second));
  if (const std::optional<PassoADueDita> passo = gira_.muovi(event.pointer, event.position);
      passo && penne_.empty()) {
    if (inputs_.onPasso) inputs_.onPasso(*passo);
    return;
  }
  if (!isDrawingTool() || puntatore_ != event.pointer) return;
  distanzaMax_ = std::max(distanzaMax_, distanzaTra(event.position, puntoGiu_));
  if (trattoSulCorpo_) {
    const QPointF q = puntoLiscio_ + kSmoothing * (event.position - puntoLiscio_);
    puntoLiscio_ = q;
    const double pr = pressione(event);
    sulTratto([q, pr](ManichinoUvPaintController& c) -> QCoro::Task<> {
      c.addViewSample(q, pr);
      co_return;
    });
    if (riserva_ && distanzaTra(sullaPagina(q), riserva_->points.back().position()) > 1)
      riserva_->points.push_back(StrokePoint(sullaPagina(q), pr, 0, 0));
    return;
  }
  if (!trattoVivo_) return;
  const QPointF q = puntoLiscio_ + kSmoothing * (sullaPagina(event.position) - puntoLiscio_);
  puntoLiscio_ = q;
  if (distanzaTra(q, trattoVivo_->points.back().position()) > 1) {
    trattoVivo_->points.push_back(StrokePoint(q, pressione(event), 0, 0));
    update();
  }
}

void ManichinoZoneDrawing::onDrawUp(const PointerEvent& event) {
  if (!puntatore_ || *puntatore_ != event.pointer) return;
  puntatore_.reset();
  // A finger that lifts while a pen landing now could still unmask it as a palm: its
  // stroke waits for the rest of the window.
  const bool trattieni =
      trattoDaDito_ && inputs_.timers &&
      politicaDelPalmo(inputs_.editorSettings).retroactiveCancel(event.timeStampUs, inizioTratto_);
  const auto aspetta = [this, &event](Trattenuto t) {
    t.inizio = inizioTratto_;
    t.timer = inputs_.timers->oneShot(inizioTratto_ + kPenWindowUs + 1 - event.timeStampUs,
                                      [this] { decidiTrattenuto(nullptr); });
    trattenuto_ = std::move(t);
  };
  if (trattoSulCorpo_) {
    trattoSulCorpo_ = false;
    if (inputs_.onDrawEnd) inputs_.onDrawEnd();
    const double pr = ultimaPressione_;
    DrawStrokePtr r = std::exchange(riserva_, nullptr);
    const QPointF su = event.position;
    // A value that is not a number counts as moved.
    if (distanzaMax_ < 3) {
      // A tap on the body leaves nothing.
      scartaSulCorpo(QStringLiteral("tocco non tolto: "));
    } else if (trattieni) {
      aspetta({.sulCorpo = true, .su = su, .pressione = pr, .riserva = std::move(r), .timer = {}});
    } else {
      chiudiTrattoSulCorpo(su, pr, std::move(r));
    }
    return;
  }
  if (inputs_.onDrawEnd) inputs_.onDrawEnd();
  if (trattieni && trattoVivo_) {
    // Shown as it is meanwhile.
    aspetta({});
    return;
  }
  posaTrattoPiatto(std::exchange(trattoVivo_, nullptr));
  update();
}

void ManichinoZoneDrawing::posaTrattoPiatto(const DrawStrokePtr& s) {
  // The layer active at this moment takes it.
  if (s && !s->points.empty() && inputs_.sheets) {
    inputs_.sheets->activeLayer()->strokes.push_back(s->copyWith());
    if (inputs_.onZoneSheetsChanged) inputs_.onZoneSheetsChanged();
  }
}

void ManichinoZoneDrawing::chiudiTrattoSulCorpo(QPointF su, double pr, DrawStrokePtr r) {
  if (r) r->points.push_back(StrokePoint(sullaPagina(su), pr, 0, 0));
  sulTratto([this, vivo = vivo_.token(), su, pr, r](ManichinoUvPaintController& c) -> QCoro::Task<> {
    c.addViewSample(su, pr);
    const DrawStrokePtr fatto = co_await c.endViewStroke();
    if (!vivo.isAlive()) co_return;
    if (!fatto && c.trattoNonAperto()) riservaSulFoglio(r);
    if (inputs_.onZoneSheetsChanged) inputs_.onZoneSheetsChanged();
  });
}

void ManichinoZoneDrawing::scartaSulCorpo(QString errore) {
  sulTratto([errore](ManichinoUvPaintController& c) -> QCoro::Task<> {
    try {
      co_await c.scartaTratto();
    } catch (const std::exception& e) {
      logLine(kArea, errore + QString::fromUtf8(e.what()));
    }
  });
}

void ManichinoZoneDrawing::decidiTrattenuto(const PointerEvent* event) {
  if (!trattenuto_) return;
  Trattenuto t = std::move(*trattenuto_);
  trattenuto_.reset();
  t.timer.cancel();
  const bool palmo = event && isStylusKind(event->kind) &&
                     politicaDelPalmo(inputs_.editorSettings).retroactiveCancel(event->timeStampUs, t.inizio);
  if (t.sulCorpo) {
    if (palmo) {
      scartaSulCorpo(QStringLiteral("tratto del primo dito non tolto: "));
    } else {
      chiudiTrattoSulCorpo(t.su, t.pressione, std::move(t.riserva));
    }
    return;
  }
  const DrawStrokePtr s = std::exchange(trattoVivo_, nullptr);
  if (!palmo) posaTrattoPiatto(s);
  update();
}

void ManichinoZoneDrawing::onDrawCancel(const PointerEvent& event) {
  if (!puntatore_ || *puntatore_ != event.pointer) return;
  puntatore_.reset();
  if (trattoSulCorpo_) {
    // What was painted stays and is recorded.
    trattoSulCorpo_ = false;
    riserva_.reset();
    if (inputs_.onDrawEnd) inputs_.onDrawEnd();
    sulTratto([](ManichinoUvPaintController& c) -> QCoro::Task<> { co_await c.endViewStroke(); });
    return;
  }
  if (inputs_.onDrawEnd) inputs_.onDrawEnd();
  trattoVivo_.reset();
  update();
}

void ManichinoZoneDrawing::scartaTrattoVivo() {
  puntatore_.reset();
  if (trattoSulCorpo_) {
    trattoSulCorpo_ = false;
    riserva_.reset();
    // After the stroke's own queued steps, so it finds the stroke it drops; a pen's stroke
    // and a tap's action queued after it wait until the stroke is gone.
    if (inputs_.uvPaint) scartaSulCorpo(QStringLiteral("tratto del primo dito non tolto: "));
  }
  trattoVivo_.reset();
  update();
  if (inputs_.onDrawEnd) inputs_.onDrawEnd();
}

void ManichinoZoneDrawing::alzaDito(const PointerEvent& event, bool cancel) {
  penne_.erase(event.pointer);
  gira_.su(event.pointer);
  const bool eraDito = dita_.erase(event.pointer) > 0;
  if (!eraDito || !dita_.empty()) return;
  const int n = std::exchange(ditaMax_, 0);
  if (cancel || gestoSporcato_ || n <= 1) return;
  if (corsaDita_ >= kTapTravel) return;
  if (event.timeStampUs - inizioDita_ >= kTapUs) return;
  const WorkspaceGestureTrigger trigger =
      n == 2 ? WorkspaceGestureTrigger::twoFingerTap : WorkspaceGestureTrigger::threeFingerTap;
  // The undo or redo acts once the first finger's discarded stroke is gone from the skin.
  dopoIPassi([this, trigger] {
    if (inputs_.onFingerTap) inputs_.onFingerTap(trigger);
  });
}

void ManichinoZoneDrawing::report(const CanvasPointerReport& r) {
  switch (r.phase) {
    case CanvasPointerPhase::down:
      onDrawDown(r.event);
      break;
    case CanvasPointerPhase::move:
      onDrawMove(r.event);
      break;
    case CanvasPointerPhase::up:
      onDrawUp(r.event);
      alzaDito(r.event, false);
      break;
    case CanvasPointerPhase::cancel:
      onDrawCancel(r.event);
      alzaDito(r.event, true);
      break;
    case CanvasPointerPhase::hover:
      break;
  }
}

void ManichinoZoneDrawing::mousePressEvent(QMouseEvent* event) {
  if (const auto r = translator_.fromMouse(*event)) report(*r);
  event->accept();
}

void ManichinoZoneDrawing::mouseMoveEvent(QMouseEvent* event) {
  if (const auto r = translator_.fromMouse(*event)) report(*r);
  event->accept();
}

void ManichinoZoneDrawing::mouseReleaseEvent(QMouseEvent* event) {
  if (const auto r = translator_.fromMouse(*event)) report(*r);
  event->accept();
}

void ManichinoZoneDrawing::tabletEvent(QTabletEvent* event) {
  if (const auto r = translator_.fromTablet(*event)) report(*r);
  event->accept();
}

bool ManichinoZoneDrawing::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
      for (const CanvasPointerReport& r : translator_.fromTouch(*static_cast<QTouchEvent*>(event))) report(r);
      event->accept();
      return true;
    default:
      return QWidget::event(event);
  }
}

QImage ManichinoZoneDrawing::paintedLayers(QSize size) const {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  if (inputs_.sheets) paintManichinoZoneStrokes(image, *inputs_.sheets, trattoVivo_, inputs_.pageScale);
  return image;
}

void ManichinoZoneDrawing::paintEvent(QPaintEvent*) {
  if (!inputs_.sheets || width() <= 0 || height() <= 0) return;
  const double ratio = devicePixelRatioF();
  QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  paintManichinoZoneStrokes(image, *inputs_.sheets, trattoVivo_, inputs_.pageScale);
  QPainter painter(this);
  painter.drawImage(QPointF(0, 0), image);
}

}  // namespace orv::ui
