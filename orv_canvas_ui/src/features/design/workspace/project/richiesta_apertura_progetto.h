#pragma once

// A request to open a project in place: a finished portfolio project, a draft, or neither
// for a new blank project.

#include <QString>
#include <cstddef>
#include <optional>

namespace orv::ui {

struct RichiestaAperturaProgetto {
  std::optional<QString> portfolio{};
  std::optional<QString> bozza{};
  // No caller sets a style; kept so a request names everything a mount does.
  std::optional<QString> stile{};
  bool varianti = false;

  // Equal requests name the same project ids; style and variants do not take part.
  friend bool operator==(const RichiestaAperturaProgetto& a, const RichiestaAperturaProgetto& b) {
    return a.portfolio == b.portfolio && a.bozza == b.bozza;
  }
  // Over the two fields equality compares, so equal requests hash alike.
  std::size_t hash() const;
  // "RichiestaAperturaProgetto(portfolio: …, bozza: …, stile: …, varianti: …)", none as null.
  QString toString() const;
};

// An absent text as "null", as the records' text forms write it.
QString testoONull(const std::optional<QString>& value);

}  // namespace orv::ui
