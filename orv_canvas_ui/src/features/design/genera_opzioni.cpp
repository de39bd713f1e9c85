#include "orv_canvas_ui/src/features/design/genera_opzioni.h"

#include <cmath>

#include "platform/src/json.h"

namespace orv::ui {

Json GeneraOpzioni::campi() const {
  Json fields = Json::object();
  fields["n"] = 4;
  fields["image_n"] = 4;
  if (std::abs(fantasia - 0.5) > 0.01) fields["genera_fantasia"] = QString::number(fantasia, 'f', 2).toDouble();
  return fields;
}

}  // namespace orv::ui
