#pragma once

// The state of the social-photo and skin-ageing sections saved with the project.

#include <QString>
#include <optional>

#include "platform/src/json/json_fwd.h"

namespace orv::ui {

struct DesignSectionUiRecord {
  std::optional<qint64> instagramFormatIndex;
  std::optional<QString> agingBodyPartId;
  std::optional<double> agingYearsAfter;
  std::optional<QString> lastInstagramResultUrl;
  std::optional<QString> lastAgingResultUrl;
  std::optional<double> anniPelle;

  // Nothing for a missing or empty object.
  static std::optional<DesignSectionUiRecord> fromJson(const Json* value);
  Json toJson() const;
};

}  // namespace orv::ui
