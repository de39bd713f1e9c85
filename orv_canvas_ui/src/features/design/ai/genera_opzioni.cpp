#include "orv_canvas_ui/src/features/design/ai/genera_opzioni.h"

#include <cmath>

#include "platform/src/json/json.h"

namespace orv::ui {

Json GeneraOpzioni::campi() const {
  Json fields = Json::object();
  fields["n"] = 4;
  fields["image_n"] = 4;
  // 0.49 and 0.51 are within 0.01 of neutral, though their difference in binary is not.
  if (std::abs(fantasia - 0.5) > 0.01 + 1e-9)
    fields["genera_fantasia"] = QString::number(fantasia, 'f', 2).toDouble();
  return fields;
}

}  // namespace orv::ui
