#pragma once

// The shape analysis: the back end looks at one image of the drawing and lists the errors
// of its shapes (where, what is wrong, how to correct it, how serious), with a summary and
// sometimes a ready correction prompt. The state of its panel lives application-wide: open
// on one image, the phase of its work, the last result and the last failure. Every change
// but opening and closing is dropped while the panel is closed, so late answers never land.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QPointF>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "platform/src/base/state_notifier.h"
#include "platform/src/json/json_fwd.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

class CanvasApi;

struct ErroreForma {
  QString zona;
  QString problema;
  QString correzione;
  QString gravita = QStringLiteral("media");
  // 0.5 for each coordinate that is missing, not a number or not finite.
  QPointF punto{0.5, 0.5};

  static ErroreForma fromJson(const Json& json);
  Json toJson() const;
  friend bool operator==(const ErroreForma&, const ErroreForma&) = default;
};

struct EsitoAnalisiForme {
  // False whenever there are errors; otherwise true unless the answer says exactly false.
  bool corretto = true;
  QString sintesi;
  std::vector<ErroreForma> errori;
  QString promptCorrezione;

  // Missing keys take their defaults; an "errori" that is not a list throws.
  static EsitoAnalisiForme fromJson(const Json& json);
  // The trimmed correction prompt when there is one; else a sentence asking to redraw with
  // every error's correction (or its problem); empty without errors.
  QString promptPerModifica() const;
  friend bool operator==(const EsitoAnalisiForme&, const EsitoAnalisiForme&) = default;
};

// The first six errors as lines "zone: problem → correction" joined with "; "; empty
// without a result or errors.
QString promptAnalisiDisegnata(const std::optional<EsitoAnalisiForme>& esito);

enum class FaseAnalizzaForme { pronta, analisi, linee };

struct AnalizzaFormeState {
  bool aperto = false;
  std::optional<QString> idImmagine;
  FaseAnalizzaForme fase = FaseAnalizzaForme::pronta;
  std::optional<EsitoAnalisiForme> esito;
  std::optional<QString> errore;
  bool disegnoInviato = false;
  // Which opening this is: each has a number of its own; 0 while closed.
  int apertura = 0;
  friend bool operator==(const AnalizzaFormeState&, const AnalizzaFormeState&) = default;
};

class AnalizzaFormeNotifier : public StateNotifier<AnalizzaFormeState> {
 public:
  AnalizzaFormeNotifier() : StateNotifier(AnalizzaFormeState{}) {}

  // Open on the image; a previous result is dropped.
  void apri(const QString& idImmagine);
  void chiudi();
  // True when it started: only while open and ready.
  bool avvia(FaseAnalizzaForme fase);
  void disegnoPartito();
  void analisiFatta(EsitoAnalisiForme esito);
  void fallita(const QString& codice);
  void annullata();

 private:
  int aperture_ = 0;
};

extern const NotifierProvider<AnalizzaFormeNotifier> analizzaFormeProvider;

// The back end's analysis of one PNG, with an optional brief ("consegna").
class AnalizzaFormeService {
 public:
  explicit AnalizzaFormeService(std::shared_ptr<CanvasApi> api) : api_(std::move(api)) {}
  QCoro::Task<EsitoAnalisiForme> analizza(QByteArray png, std::optional<QString> consegna = std::nullopt);

 private:
  std::shared_ptr<CanvasApi> api_;
};

}  // namespace orv::ui
