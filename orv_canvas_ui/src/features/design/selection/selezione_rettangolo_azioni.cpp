#include "orv_canvas_ui/src/features/design/selection/selezione_rettangolo_azioni.h"

#include <atomic>
#include <numbers>

#include "orv_canvas_ui/src/features/design/selection/list_holds.h"
#include "orv_canvas_ui/src/features/design/selection/membri.h"
#include "orv_canvas_ui/src/features/design/selection/selezione_rettangolo_distorc.h"
#include "orv_design_core/src/id_unico.h"

namespace orv::ui {
namespace {

// A new stroke with every sample moved by the offset; a zone moves with it and keeps its
// rectangles and ovals.
DrawStrokePtr copiaTratto(const DrawStroke& stroke, QPointF offset) {
  DrawStroke::Modifiche changes;
  std::vector<StrokePoint> points;
  points.reserve(stroke.points.size());
  for (const StrokePoint& p : stroke.points) points.push_back(p.spostato(p.position() + offset));
  changes.points = std::move(points);
  if (stroke.zona)
    changes.zona = stroke.zona->mappata([offset](const QPointF& p) { return p + offset; }, 1, true);
  return stroke.copyWith(changes);
}

// A new machine stroke of the same ink with every needle hit moved by the offset.
MachineStrokePtr copiaAgo(const MachineStroke& stroke, QPointF offset) {
  std::vector<MachineDot> dots = stroke.dots;
  for (MachineDot& dot : dots) dot.position += offset;
  return std::make_shared<MachineStroke>(std::move(dots), stroke.ink);
}

// Grows for every pasted text of the run, so pasted ids never meet.
QString idTestoIncollato() {
  static std::atomic<std::int64_t> contatore{1};
  return idUnico(QStringLiteral("txt")) + QStringLiteral("_") + QString::number(contatore++);
}

}  // namespace

AppuntiRettangolo copiaSelezione(const SelezioneRettangolo& selezione, const DesignLayer& layer) {
  AppuntiRettangolo out;
  const Membri<DrawStrokePtr> tratti(selezione.tratti);
  for (const DrawStrokePtr& stroke : layer.strokes)
    if (stroke && tratti.tiene(stroke)) out.tratti.push_back(copiaTratto(*stroke, {}));
  const Membri<MachineStrokePtr> aghi(selezione.trattiMacchina);
  for (const MachineStrokePtr& stroke : layer.machineStrokes)
    if (stroke && aghi.tiene(stroke)) out.aghi.push_back(copiaAgo(*stroke, {}));
  for (const ImageElementPtr& image : layer.images)
    if (image && listHolds(selezione.immagini, image->id)) out.immagini.push_back(image->copia());
  for (const TextElementPtr& text : layer.texts)
    if (text && listHolds(selezione.testi, text->id)) out.testi.push_back(text->copia());
  return out;
}

SelezioneRettangolo incollaNelLayer(const AppuntiRettangolo& appunti, DesignLayer& layer) {
  SelezioneRettangolo out;
  out.layerId = layer.id;
  for (const DrawStrokePtr& stroke : appunti.tratti) {
    out.tratti.push_back(copiaTratto(*stroke, kSpostamentoIncolla));
    layer.strokes.push_back(out.tratti.back());
  }
  for (const MachineStrokePtr& stroke : appunti.aghi) {
    out.trattiMacchina.push_back(copiaAgo(*stroke, kSpostamentoIncolla));
    layer.machineStrokes.push_back(out.trattiMacchina.back());
  }
  for (const ImageElementPtr& image : appunti.immagini) {
    const ImageElementPtr copy = image->copia(image->position + kSpostamentoIncolla);
    out.immagini.push_back(copy->id);
    layer.images.push_back(copy);
  }
  for (const TextElementPtr& text : appunti.testi) {
    const TextElementPtr copy = text->copia(idTestoIncollato(), text->position + kSpostamentoIncolla);
    out.testi.push_back(copy->id);
    layer.texts.push_back(copy);
  }
  return out;
}

void specchiaSelezione(const SelezioneRettangolo& selezione, DesignLayer& layer,
                       std::optional<QSizeF> canvasSize, bool orizzontale, QPointF centro) {
  const MappaturaPunto sp = [orizzontale, centro](const QPointF& p) {
    return orizzontale ? QPointF(2 * centro.x() - p.x(), p.y()) : QPointF(p.x(), 2 * centro.y() - p.y());
  };
  const auto angolo = [orizzontale](double a) { return orizzontale ? std::numbers::pi - a : -a; };
  const Membri<DrawStrokePtr> tratti(selezione.tratti);
  for (const DrawStrokePtr& stroke : layer.strokes) {
    if (!stroke || !tratti.tiene(stroke)) continue;
    for (StrokePoint& p : stroke->points.modifica()) p = p.spostato(sp(p.position()), angolo(p.azimuth()));
    if (stroke->zona) stroke->zona = stroke->zona->mappata(sp, 1, true);
  }
  const Membri<MachineStrokePtr> aghi(selezione.trattiMacchina);
  for (const MachineStrokePtr& stroke : layer.machineStrokes) {
    if (!stroke || !aghi.tiene(stroke)) continue;
    for (MachineDot& dot : stroke->dots) {
      dot.position = sp(dot.position);
      dot.da = angolo(dot.da);
    }
  }
  for (const ImageElementPtr& image : layer.images) {
    if (!image || !listHolds(selezione.immagini, image->id)) continue;
    const QPointF half(image->size.width() / 2, image->size.height() / 2);
    image->position = sp(image->position + half) - half;
    image->rotation = -image->rotation;
    (orizzontale ? image->flipX : image->flipY) ^= true;
  }
  if (!canvasSize) return;
  for (const TextElementPtr& text : layer.texts) {
    if (!text || !listHolds(selezione.testi, text->id)) continue;
    text->wrapWidth = text->wrapWidthForCanvas(*canvasSize);
    const QPointF centre = centroDelTesto(*text, *canvasSize);
    text->position += sp(centre) - centre;
    text->rotation = -text->rotation;
  }
}

}  // namespace orv::ui
