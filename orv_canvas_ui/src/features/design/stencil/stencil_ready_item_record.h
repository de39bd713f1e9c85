#pragma once

// Finished stencils waiting in the stencil queue, and cover-up variants of a layer.

#include <QString>
#include <optional>

#include "platform/src/json/json_fwd.h"

namespace orv::ui {

struct StencilReadyItemRecord {
  QString id;
  QString label = QStringLiteral("Stencil");
  QString imageUrl;
  std::optional<QString> sourceLayerId;
  std::optional<QString> sourceLayerName;
  std::optional<qint64> sheetIndex;
  std::optional<qint64> readyAtMs;

  static std::optional<StencilReadyItemRecord> fromJson(const Json& object);
  Json toJson() const;
};

struct CoverVariantRecord {
  QString id;
  QString label = QStringLiteral("Cover");
  QString imageUrl;
  std::optional<QString> sourceLayerId;
  std::optional<QString> sourceLayerName;
  std::optional<qint64> variantIndex;
  std::optional<qint64> readyAtMs;

  static std::optional<CoverVariantRecord> fromJson(const Json& object);
  Json toJson() const;
};

}  // namespace orv::ui
