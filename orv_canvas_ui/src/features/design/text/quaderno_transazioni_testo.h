#pragma once

// The book of in-canvas text edit transactions: at most one transaction is open at a
// time. One per editor, made empty with it.

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

#include "orv_design_core/src/text/text_element.h"

namespace orv::ui {

struct TransazioneTesto;
struct EsitoTransazione;

class QuadernoTransazioniTesto {
 public:
  // The open transaction, none when nothing is being edited.
  const TransazioneTesto* aperta() const { return aperta_.get(); }

  // Closes the open transaction (its outcome, if any, is answered), then opens one on the
  // live text.
  std::optional<EsitoTransazione> apri(const TextElement* base, const TextElementPtr& vivo, int indice,
                                       const QString& layerId, MotivoTransazione motivo, std::int64_t tempo);
  // Extends an open property transaction of the same text, else opens a property one.
  std::optional<EsitoTransazione> apriOProlunga(const TextElementPtr& vivo, int indice,
                                                const QString& layerId, std::int64_t tempo);
  // Closes the open transaction only once its burst has expired at the time.
  std::optional<EsitoTransazione> chiudiSeRafficaScaduta(std::int64_t tempo);
  std::optional<EsitoTransazione> chiudi();
  // Takes the open transaction away and puts its text back as it was at the opening.
  std::shared_ptr<TransazioneTesto> annulla();

 private:
  std::shared_ptr<TransazioneTesto> aperta_;
};

}  // namespace orv::ui
