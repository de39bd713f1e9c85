#pragma once

// The process-wide holder of the storage namespace: the owner the storage bootstrap
// resolved. Until one is installed every question fails, so no store reads or writes an
// unnamed container; a namespace whose data was migrated into another (sealed) fails too,
// naming where its data went.

#include <QString>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>

#include "orv_canvas_ui/src/storage/canvas_tenancy.h"

namespace orv::ui {

class TenancyNotResolvedError : public std::logic_error {
 public:
  TenancyNotResolvedError();
};

class NamespaceSealedError : public std::logic_error {
 public:
  NamespaceSealedError(const QString& sealed, const QString& destination);
};

class PortfolioNamespace {
 public:
  PortfolioNamespace() = delete;

  // Throws TenancyNotResolvedError while none is installed, NamespaceSealedError when the
  // namespace's seal chain ends in another one. The seal check runs on every question, so a
  // seal registered later takes effect at once.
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

  // Says that the data of `from` now lives in `to`; empty names or from == to are ignored.
  static void registraSigillo(const QString& from, const QString& to);
  // One lookup, no chain following.
  static std::optional<QString> sigilloDi(const QString& ns);
  // A copy: seals registered later do not show in it.
  static std::map<QString, QString> sigilli();
  // The end of the seal chain from `ns` after at most 8 links; none when the chain comes
  // back to a namespace it passed.
  static std::optional<QString> ultimoAnello(const QString& ns);
  // Empties the seal table, before the storage start-up fills it again (and between tests).
  static void forgetSeals();

 private:
  static QString _controllaSigillo(const QString& ns);
};

}  // namespace orv::ui
