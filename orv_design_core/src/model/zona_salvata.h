#pragma once

// A selection zone saved under a name on a sheet.

#include <QString>
#include <optional>
#include <vector>

#include "orv_design_core/src/model/zona_scelta.h"
#include "platform/src/json/json_fwd.h"

namespace orv {

struct ZonaSalvata {
  QString nome;
  ZonaScelta zona;

  Json toJson() const;
  // Nothing unless "nome" is a string and "zona" reads to a zone that is not empty.
  static std::optional<ZonaSalvata> fromJson(const Json& value);
  // The entries of a list that read, in order; anything but a list gives none.
  static std::vector<ZonaSalvata> listaDa(const Json& value);

  friend bool operator==(const ZonaSalvata&, const ZonaSalvata&) = default;
};

}  // namespace orv
