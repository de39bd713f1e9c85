#pragma once

// TocchiSulCorpo: what skin painting holds to turn the points of a stroke drawn over a body
// view into texture coordinates. prepara is awaited once when a stroke opens; mappa answers
// u, v, 1 for each point over the skin and 0, 0, 0 for a miss.

#include <qcoro/qcorotask.h>
#include <memory>
#include <vector>

#include "orv_design_core/src/gpu/corpo/atlante_isole.h"

namespace orv::ui {

class TocchiSulCorpo {
 public:
  virtual ~TocchiSulCorpo() = default;
  virtual QCoro::Task<bool> prepara() = 0;
  // x, y pairs in view pixels → three numbers per point.
  virtual std::vector<float> mappa(const std::vector<float>& punti) const = 0;
  virtual std::shared_ptr<const AtlanteIsole> atlante() const = 0;
};

}  // namespace orv::ui
