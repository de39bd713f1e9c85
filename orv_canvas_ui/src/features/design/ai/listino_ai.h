#pragma once

// The back end's price list of its AI actions, in euro cents: read from "/ai/listino", kept
// application-wide (the last good copy), turned into an action's price and into the euro
// text AI buttons show after their label. Prices inform only: nothing depends on them.

#include <qcoro/qcorotask.h>

#include <QString>
#include <functional>
#include <map>
#include <optional>

#include "platform/src/base/alive_token.h"
#include "platform/src/base/state_notifier.h"
#include "platform/src/json/json_fwd.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

enum class VoceAi {
  genera,
  componi,
  fontDaFoto,
  varianti,
  modifica,
  reference,
  analizzaForme,
  scomponi,
  stencil,
  fotoFinale
};

struct ListinoAi {
  // Price key to whole cents, at least 1 each.
  std::map<QString, int> voci;

  // Nothing without a "voci" object, or when one price is missing, null or below 1 cent
  // once rounded up; a price that is not a number throws.
  static std::optional<ListinoAi> daRisposta(const Json& answer);
  std::optional<int> centesimi(VoceAi voce) const;
  friend bool operator==(const ListinoAi&, const ListinoAi&) = default;
};

// "0,05 €", "1234,56 €": whole euros, a comma, two digits of cents.
QString euroDaCentesimi(int cents);
// The label, " · " and the "up to" price of the action; the label alone without a price.
QString conCosto(const QString& label, const std::optional<ListinoAi>& listino, VoceAi voce);
// The label with the price of one image ("immagine"), or alone without it.
QString conCostoUnaImmagine(const QString& label, const std::optional<ListinoAi>& listino);

struct StatoListinoAi {
  std::optional<ListinoAi> listino;
  bool caricamento = false;
  friend bool operator==(const StatoListinoAi&, const StatoListinoAi&) = default;
};

class ListinoAiNotifier : public StateNotifier<StatoListinoAi> {
 public:
  using Fetch = std::function<QCoro::Task<Json>()>;
  explicit ListinoAiNotifier(Fetch fetch) : StateNotifier(StatoListinoAi{}), fetch_(std::move(fetch)) {}
  ~ListinoAiNotifier() override { alive_.kill(); }

  // Reads the list again; a refresh already running makes this one do nothing. Never throws:
  // a failed or unusable answer keeps the list there was.
  QCoro::Task<> aggiorna();

 private:
  Fetch fetch_;
  AliveFlag alive_;
};

// Made with the back-end client, which it reads again when the client changes.
extern const NotifierProvider<ListinoAiNotifier> listinoAiProvider;

}  // namespace orv::ui
