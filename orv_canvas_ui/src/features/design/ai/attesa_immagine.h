#pragma once

// The one request to tap an image on the sheet: which panel waits for it (and which compose
// slot). At most one is armed at a time; arming replaces the previous one.

#include <QString>

#include "platform/src/base/state_notifier.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

// In declaration order.
enum class DestinatarioImmagine { nessuno, stima, componi, modifica, artoBersaglio };

QString destinatarioImmagineName(DestinatarioImmagine destinatario);

struct AttesaImmagine {
  DestinatarioImmagine destinatario = DestinatarioImmagine::nessuno;
  int slot = 0;

  // "AttesaImmagine(" target ", slot: " slot ")".
  QString toString() const;
  friend bool operator==(const AttesaImmagine&, const AttesaImmagine&) = default;
};

extern const NotifierProvider<StateNotifier<AttesaImmagine>> attesaImmagineProvider;

}  // namespace orv::ui
