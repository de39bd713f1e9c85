#include "orv_design_core/src/brushes/stamp_brush.h"

namespace orv {

std::shared_ptr<StampBrush> StampBrush::copyWith(const Changes& c) const {
  auto b = std::make_shared<StampBrush>(*this);
  if (c.id) b->id = *c.id;
  if (c.name) b->name = *c.name;
  if (c.spacing) b->spacing = *c.spacing;
  if (c.scatter) b->scatter = *c.scatter;
  if (c.sizeJitter) b->sizeJitter = *c.sizeJitter;
  if (c.angleJitter) b->angleJitter = *c.angleJitter;
  if (c.flow) b->flow = *c.flow;
  if (c.hardness) b->hardness = *c.hardness;
  if (c.streamline) b->streamline = *c.streamline;
  if (c.correzioneModo) b->correzioneModo = *c.correzioneModo;
  if (c.completaLinea) b->completaLinea = *c.completaLinea;
  if (c.lisciaSpessore) b->lisciaSpessore = *c.lisciaSpessore;
  if (c.pressureToSize) b->pressureToSize = *c.pressureToSize;
  if (c.pressureToOpacity) b->pressureToOpacity = *c.pressureToOpacity;
  if (c.tiltToAngle) b->tiltToAngle = *c.tiltToAngle;
  if (c.followDirection) b->followDirection = *c.followDirection;
  return b;
}

}  // namespace orv
