#pragma once

// LatiDelTratto: the edges of one stroke painted on a body. For each view sample it probes
// view points across the stroke on both sides out to the brush width, measures how many UV
// units a view pixel spans there, and where a probe line jumps in UV (a seam) it carries the
// far island's chart back to the stroke's centre, so the stitcher can paint the part of the
// brush that lies on that island. One mapper call for the probes of a batch, one for the
// refinements of its jumps.

#include <QPointF>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/mannequin/tocchi_sul_corpo.h"
#include "orv_design_core/src/gpu/corpo/atlante_isole.h"

namespace orv::ui {

// The stroke's centre placed in a neighbouring island's chart.
struct OltreLaCucitura {
  double densita = 0;
  int isola = 0;
  QPointF uv;
  friend bool operator==(const OltreLaCucitura&, const OltreLaCucitura&) = default;
};

// The edges of one sample.
struct BordiDelCampione {
  // UV units per view pixel across the stroke; none when not measured.
  std::optional<double> densita;
  // The island under the sample (0 off the body).
  int isola = 0;
  std::vector<OltreLaCucitura> oltre;
  friend bool operator==(const BordiDelCampione&, const BordiDelCampione&) = default;
};

class LatiDelTratto {
 public:
  // densitaAttesa: the expected UV units per view pixel (texel width / view width / 2048).
  LatiDelTratto(const TocchiSulCorpo& tocchi, std::shared_ptr<const AtlanteIsole> atlante,
                double larghezzaVista, double densitaAttesa, bool ritaglio)
      : tocchi_(tocchi),
        atlante_(std::move(atlante)),
        larghezzaVista_(larghezzaVista),
        densitaAttesa_(densitaAttesa),
        ritaglio_(ritaglio) {}

  double larghezzaVista() const { return larghezzaVista_; }
  double densitaAttesa() const { return densitaAttesa_; }
  bool ritaglio() const { return ritaglio_; }

  // x, y pairs of the batch's view points and their u, v, hit answer → one record per point.
  std::vector<BordiDelCampione> bordi(const std::vector<float>& punti, const std::vector<float>& uv);
  // The largest UV step between probes still on continuous skin.
  double salto(double passo) const { return passo * densitaAttesa_ * 4 + 0.002; }

 private:
  int isolaSotto(QPointF uv) const { return atlante_ ? atlante_->isolaIn(uv) : 0; }

  const TocchiSulCorpo& tocchi_;
  std::shared_ptr<const AtlanteIsole> atlante_;
  double larghezzaVista_;
  double densitaAttesa_;
  bool ritaglio_;
  std::optional<QPointF> ultimoPunto_;
  QPointF direzione_;
};

}  // namespace orv::ui
