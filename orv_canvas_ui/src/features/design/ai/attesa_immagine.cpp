#include "orv_canvas_ui/src/features/design/ai/attesa_immagine.h"

#include "orv_canvas_ui/src/host/canvas_host_providers.h"

namespace orv::ui {

QString destinatarioImmagineName(DestinatarioImmagine destinatario) {
  switch (destinatario) {
    case DestinatarioImmagine::nessuno:
      return QStringLiteral("nessuno");
    case DestinatarioImmagine::stima:
      return QStringLiteral("stima");
    case DestinatarioImmagine::componi:
      return QStringLiteral("componi");
    case DestinatarioImmagine::modifica:
      return QStringLiteral("modifica");
    case DestinatarioImmagine::artoBersaglio:
      return QStringLiteral("artoBersaglio");
  }
  return {};
}

QString AttesaImmagine::toString() const {
  return QStringLiteral("AttesaImmagine(DestinatarioImmagine.%1, slot: %2)")
      .arg(destinatarioImmagineName(destinatario))
      .arg(slot);
}

const NotifierProvider<StateNotifier<AttesaImmagine>> attesaImmagineProvider = scopedState(AttesaImmagine{});

}  // namespace orv::ui
