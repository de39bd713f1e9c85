#pragma once

// What the compose panel shows and edits: four input caselle, the quality tier, the back
// end's session with its references and which of them the next turn reuses, the running
// turn and its last failure, and the limb a turn may target.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/ai/compose_payload.h"
#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "orv_canvas_ui/src/features/design/records/ai_compose_ref.h"
#include "orv_design_core/src/model/motivo_arto.h"
#include "platform/src/base/state_notifier.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

// One input image: the bytes as picked, dropped or rendered.
struct ComponiSlot {
  QByteArray bytes;
  AiComposeRole role = AiComposeRole::soggetto;
  QString name;

  ComponiSlot copyWith(std::optional<QString> name_ = std::nullopt,
                       std::optional<AiComposeRole> role_ = std::nullopt) const;
  friend bool operator==(const ComponiSlot&, const ComponiSlot&) = default;
};

// The flattened limb image a turn makes a motif for.
struct ArtoBersaglio {
  QString id;
  MotivoArto motivo;

  ArtoBersaglio conMotivo(const MotivoArto& m) const { return ArtoBersaglio{id, m}; }
  friend bool operator==(const ArtoBersaglio&, const ArtoBersaglio&) = default;
};

// A name of at most `max` UTF-16 code units, cut before a surrogate pair it would split.
QString tagliaNome(const QString& text, int max);

struct ComponiState {
  static constexpr int kSlots = 4;
  static constexpr int kMaxNome = 60;

  // The four slots ("slots" is a word Qt keeps for itself).
  std::array<std::optional<ComponiSlot>, kSlots> caselle{};
  ImageGenTier tier = ImageGenTier::draft;
  std::optional<QString> sessionId;
  std::vector<AiComposeRef> refs;
  // Ticked reference ids, in the order they were ticked.
  QStringList refsSpuntati;
  bool inCorso = false;
  std::optional<QString> errore;
  std::optional<QString> erroreKind;
  std::optional<ArtoBersaglio> arto;

  struct Cambio {
    std::optional<ArtoBersaglio> arto{};
    std::optional<bool> inCorso{};
    std::optional<QStringList> refsSpuntati{};
    std::optional<std::array<std::optional<ComponiSlot>, kSlots>> caselle{};
    std::optional<ImageGenTier> tier{};
    bool pulisciErrore = false;
    bool togliArto = false;
  };
  // The session and its references are never changed by it.
  ComponiState copyWith(const Cambio& cambio) const;

  // A limb target whose motif has a positive girth and height and a repetition.
  bool motivoSulBraccio() const;
  std::vector<ComponiSlot> slotPieni() const;

  friend bool operator==(const ComponiState&, const ComponiState&) = default;
};

class ComponiNotifier : public StateNotifier<ComponiState> {
 public:
  ComponiNotifier() : StateNotifier(ComponiState{}) {}

  // Ignored outside 0..3 or with no bytes. The role of the slot replaced, else the index's
  // default; the name given, else the replaced slot's, else "Ref " and the index plus one.
  void riempiSlot(int index, const QByteArray& bytes, const std::optional<QString>& name = std::nullopt);
  // `stile` when another slot holds a subject, else `soggetto`.
  AiComposeRole _ruoloDiDefault(int index) const;
  void scegliArto(const QString& imageId, double altezzaCm, double giroCm);
  void avviaTurno();
  void turnoFallito(const std::optional<QString>& code, const std::optional<QString>& kind = std::nullopt);
  void turnoSospeso();
  // Empty caselle and a new session: an empty list keeps the old references, no id the old id.
  void turnoRiuscito(const std::vector<AiComposeRef>& refs, const std::optional<QString>& sessionId);

  // The panel's edits.
  void svuotaSlot(int slot);
  // Trimmed and cut to 60; a blank name gives "Ref " and the slot number.
  void impostaNome(int slot, const QString& text);
  void impostaRuolo(int slot, AiComposeRole role);
  void impostaTier(ImageGenTier tier);
  void alternaRef(const QString& id);
  void impostaSpecchiatura(bool on);
  void impostaRipetizioni(int n);
  void togliArto();
};

extern const NotifierProvider<ComponiNotifier> componiProvider;
extern const NotifierProvider<StateNotifier<bool>> componiApertoProvider;

// A turn of either panel's state: started (running, no error), or ended, with the code and
// kind of its failure when it failed.
template <typename State>
State turnoAvviato(State s) {
  s.inCorso = true;
  s.errore.reset();
  s.erroreKind.reset();
  return s;
}
template <typename State>
State turnoFinito(State s, std::optional<QString> errore = std::nullopt,
                  std::optional<QString> kind = std::nullopt) {
  s.inCorso = false;
  if (errore) {
    s.errore = std::move(errore);
    s.erroreKind = std::move(kind);
  }
  return s;
}

// The id removed when present, else appended; the others keep their order.
QStringList alternato(const QStringList& ticks, const QString& id);

}  // namespace orv::ui
