#pragma once

// The settings of the perspective guides: the mode, its vanishing points in the active
// sheet's coordinates and whether strokes snap to the guides. An immutable value.

#include <QPointF>
#include <optional>
#include <utility>
#include <vector>

#include "orv_design_core/src/canvas/geometry/prospettiva_guide.h"

namespace orv::ui {

class GuideProspettiva {
 public:
  GuideProspettiva(ModoProspettiva modo, std::vector<QPointF> punti, bool aggancia)
      : modo_(modo), punti_(std::move(punti)), aggancia_(aggancia) {}

  ModoProspettiva modo() const { return modo_; }
  const std::vector<QPointF>& punti() const { return punti_; }
  bool aggancia() const { return aggancia_; }

  // The mode stays for the life of the guides.
  GuideProspettiva copyWith(std::optional<std::vector<QPointF>> punti = std::nullopt,
                            std::optional<bool> aggancia = std::nullopt) const {
    return GuideProspettiva(modo_, punti ? std::move(*punti) : punti_, aggancia.value_or(aggancia_));
  }

  friend bool operator==(const GuideProspettiva&, const GuideProspettiva&) = default;

 private:
  ModoProspettiva modo_;
  std::vector<QPointF> punti_;
  bool aggancia_;
};

}  // namespace orv::ui
