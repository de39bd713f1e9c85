#pragma once

// The tattoo styles the reference library and the gallery know by id, with the fixed
// English label each shows under.

#include <QString>
#include <array>

namespace orv::ui {

struct TattooStyleCatalog {
  // The seven built-in style ids, in catalogue order.
  static const std::array<QString, 7>& ids();
  // The label of a built-in id; any other id, "oldschool" too, unchanged.
  static QString label(const QString& styleId);
};

}  // namespace orv::ui
