#pragma once

// What the workspace has mounted; a new record replaces the old one on every mount, the
// start of a take-down and every switch.

#include <QString>
#include <cstddef>
#include <optional>
#include <tuple>

#include "orv_canvas_ui/src/features/design/workspace/project/richiesta_apertura_progetto.h"

namespace orv::ui {

struct ProgettoMontato {
  std::optional<QString> portfolio{};
  std::optional<QString> bozza{};
  std::optional<QString> stile{};  // always none for a mount
  bool varianti = false;           // always false for a mount
  int generazione = 0;
  // The mounted editor is being taken down for a switch.
  bool inCorso = false;
  // Nothing is mounted.
  bool vuoto = false;

  using Chiave =
      std::tuple<std::optional<QString>, std::optional<QString>, bool, std::optional<QString>, int>;
  // The editor subtree is built again only when this changes.
  Chiave chiave() const { return {portfolio, bozza, varianti, stile, generazione}; }

  static ProgettoMontato nienteMontato() { return {.vuoto = true}; }

  // Whether the request names this very project; a request for a new project never does.
  bool coincideCon(const RichiestaAperturaProgetto& richiesta) const;
  // The request's project under the next generation.
  ProgettoMontato applica(const RichiestaAperturaProgetto& richiesta) const;
  // The same record while its editor is taken down.
  ProgettoMontato inSmontaggio() const;

  friend bool operator==(const ProgettoMontato& a, const ProgettoMontato& b) {
    return a.chiave() == b.chiave() && a.inCorso == b.inCorso && a.vuoto == b.vuoto;
  }
  std::size_t hash() const;
  // "ProgettoMontato((portfolio, bozza, varianti, stile, generazione), inCorso: …, vuoto: …)".
  QString toString() const;
};

}  // namespace orv::ui
