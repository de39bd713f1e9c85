#pragma once

// The shaping brush of the grid sculpt tool: its last position and radius in sheet units.

#include <QPointF>

namespace orv {

struct CerchioModella {
  QPointF centro;
  double raggio = 0;

  friend bool operator==(const CerchioModella&, const CerchioModella&) = default;
};

}  // namespace orv
