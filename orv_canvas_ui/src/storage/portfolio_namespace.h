#pragma once

// The process-wide holder of the storage namespace: the owner the storage bootstrap
// resolved. Until one is installed every question fails, so no store reads or writes an
// unnamed container.

#include <QString>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "orv_canvas_ui/src/storage/canvas_tenancy.h"

namespace orv::ui {

class TenancyNotResolvedError : public std::logic_error {
 public:
  TenancyNotResolvedError();
};

class PortfolioNamespace {
 public:
  PortfolioNamespace() = delete;

  // Throws TenancyNotResolvedError while none is installed.
  static QString current();
  // key + "::" + current().
  static QString scopedPrefKey(const QString& key);
  // The data root (the chosen provider's, Cloud::dataRoot), the folder, "namespaces" and
  // current(), made when missing.
  static std::filesystem::path namespaceSubdir(const std::filesystem::path& dataRoot, const QString& folder);
  // The current namespace, or nothing while none is installed.
  static std::optional<QString> currentOrNone();

  // A different tenancy replaces the installed one; an equal one changes nothing.
  static void install(const CanvasTenancy& tenancy);
  // Forgets the installed tenancy (a reset or a failed resolution of the bootstrap).
  static void clear();
  static const std::optional<CanvasTenancy>& installed();
};

}  // namespace orv::ui
