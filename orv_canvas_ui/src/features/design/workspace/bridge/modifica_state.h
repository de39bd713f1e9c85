#pragma once

// What the AI edit panel shows and edits: the image it works on and where that image came
// from (its job, its session and last result, the prompt that made it), the session's
// references and the ticked ones, one extra reference picture, the tier, where the result
// goes, the session read, the running turn and its last failure.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "orv_canvas_ui/src/features/design/records/ai_compose_ref.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/componi_state.h"
#include "platform/src/base/state_notifier.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

// In this order: replace the edited image, or put the result on a layer of its own.
enum class EsitoModifica { sostituisci, accanto };

struct ModificaState {
  bool aperto = false;
  std::optional<QString> immagineId;
  std::optional<QString> lavoroId;
  std::optional<QString> sessionId;
  std::optional<QString> ultimoRisultato;
  QString promptOriginale;
  std::vector<AiComposeRef> refs;
  QStringList refsSpuntati;
  std::optional<ComponiSlot> slotNuovo;
  ImageGenTier tier = ImageGenTier::draft;
  EsitoModifica esito = EsitoModifica::sostituisci;
  bool caricamentoSessione = false;
  bool sessioneScaduta = false;
  bool inCorso = false;
  std::optional<QString> errore;
  std::optional<QString> erroreKind;

  struct Cambio {
    std::optional<bool> caricamentoSessione{};
    std::optional<QString> errore{};
    std::optional<QString> erroreKind{};
    std::optional<EsitoModifica> esito{};
    std::optional<bool> inCorso{};
    std::optional<std::vector<AiComposeRef>> refs{};
    std::optional<QStringList> refsSpuntati{};
    std::optional<bool> sessioneScaduta{};
    std::optional<ComponiSlot> slotNuovo{};
    std::optional<ImageGenTier> tier{};
    bool pulisciErrore = false;
    bool pulisciSlot = false;
  };
  // The image, its job, session, last result and prompt are kept: only opening and closing
  // set them.
  ModificaState copyWith(const Cambio& cambio) const;

  // A session that can go on: not expired, with an id and a last result.
  bool puoContinuareLaSessione() const;

  friend bool operator==(const ModificaState&, const ModificaState&) = default;
};

class ModificaNotifier : public StateNotifier<ModificaState> {
 public:
  ModificaNotifier() : StateNotifier(ModificaState{}) {}

  void apri(const std::optional<QString>& ultimoRisultato, const QString& immagineId, const QString& lavoroId,
            const QString& promptOriginale, const std::vector<AiComposeRef>& refs,
            const std::optional<QString>& sessionId, ImageGenTier tier);
  void chiudi() { setState(ModificaState{}); }
  // An empty list keeps the references there were.
  void sessioneLetta(const std::vector<AiComposeRef>& refs);
  void sessionePersa();
  void avviaTurno();
  void turnoFallito(const std::optional<QString>& code, const std::optional<QString>& kind = std::nullopt);
  void turnoSospeso();
  // The role and name of the slot replaced, else `dettaglio` and "Ref"; ignored without bytes.
  void riempiSlot(const QByteArray& bytes);
  void svuotaSlot();

  // The panel's choices; each answers the new state.
  ModificaState impostaEsito(EsitoModifica esito);
  ModificaState impostaTier(ImageGenTier tier);
  ModificaState alternaRef(const QString& id);
};

extern const NotifierProvider<ModificaNotifier> modificaProvider;

}  // namespace orv::ui
