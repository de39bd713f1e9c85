#pragma once

// The session providers that belong to one mounted project: a project switch resets most
// of them, the editor host's dispose all of them.

#include <QString>
#include <functional>
#include <vector>

#include "platform/src/provider_container.h"

namespace orv::ui {

// One provider of the list: its name, whether a switch resets it, and its reset (none
// while that provider is not in the studio).
struct CanvasTeardownVoce {
  QString nome;
  bool cambioProgetto = true;
  std::function<void(ProviderContainer&)> reset;
};

class CanvasSessionTeardown {
 public:
  CanvasSessionTeardown() = delete;

  // The 37 entries in their order.
  static const std::vector<CanvasTeardownVoce>& _lista();
  // Resets the entries a switch resets.
  static void runCambioProgetto(ProviderContainer& container);
  // Resets every entry, when the host configuration can be read in the container.
  static void run(ProviderContainer& container);
  static bool _abilitato(ProviderContainer& container);
  // Runs the resets in order; one that throws is logged and the others still run.
  static void _azzera(ProviderContainer& container, const std::vector<CanvasTeardownVoce>& voci);
};

}  // namespace orv::ui
