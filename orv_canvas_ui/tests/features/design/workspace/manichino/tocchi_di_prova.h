#pragma once

// A touch-to-skin mapper for the skin painting tests: a 400 × 100 view whose left part (x
// below `confine`) maps onto island 1 of the texture and whose right part maps onto island
// 2, far away, the right chart stretched `scalaDestra` times across x. Every call is kept.

#include <QPointF>
#include <memory>
#include <vector>

#include "orv_canvas_ui/src/features/mannequin/tocchi_sul_corpo.h"
#include "orv_design_core/src/corpo/maglia_glb.h"
#include "orv_design_core/src/gpu/corpo/atlante_isole.h"

namespace orv::ui {

class TocchiDueIsole : public TocchiSulCorpo {
 public:
  // UV units per view pixel on the left chart.
  static constexpr double kDensita = 0.001;

  double confine = 100;
  double scalaDestra = 1;
  // The left chart stretched this many times down the view.
  double scalaSinistraY = 1;
  bool pronto = true;
  mutable std::vector<std::vector<float>> chiamate;

  QCoro::Task<bool> prepara() override { co_return pronto; }
  std::vector<float> mappa(const std::vector<float>& punti) const override {
    chiamate.push_back(punti);
    std::vector<float> uv;
    for (std::size_t i = 0; i + 1 < punti.size(); i += 2) {
      const double x = punti[i], y = punti[i + 1];
      const bool sopra = x >= 0 && x < 400 && y >= 0 && y < 100;
      const QPointF p = !sopra ? QPointF() : x < confine ? uvSinistra(x, y) : uvDestra(x, y);
      uv.insert(uv.end(), {float(p.x()), float(p.y()), sopra ? 1.0f : 0.0f});
    }
    return uv;
  }
  std::shared_ptr<const AtlanteIsole> atlante() const override { return AtlanteIsole::di(*maglia_); }

  QPointF uvSinistra(double x, double y) const {
    return {0.05 + x * kDensita, 0.05 + y * kDensita * scalaSinistraY};
  }
  QPointF uvDestra(double x, double y) const {
    return {0.62 + (x - confine) * kDensita * scalaDestra, 0.55 + y * kDensita};
  }
  std::size_t puntiMappati() const {
    std::size_t n = 0;
    for (const auto& c : chiamate) n += c.size() / 2;
    return n;
  }

 private:
  // Two quads of the texture: [0.04, 0.46]² is island 1, [0.58, 0.98] × [0.5, 0.98] island 2.
  MagliaGlbPtr maglia_ = MagliaGlb::crea(std::vector<float>(24), {},
                                         {0.04f, 0.04f, 0.46f, 0.04f, 0.04f, 0.46f, 0.46f, 0.46f, 0.58f, 0.5f,
                                          0.98f, 0.5f, 0.58f, 0.98f, 0.98f, 0.98f},
                                         {0, 1, 2, 1, 3, 2, 4, 5, 6, 5, 7, 6}, {}, {}, true);
};

}  // namespace orv::ui
