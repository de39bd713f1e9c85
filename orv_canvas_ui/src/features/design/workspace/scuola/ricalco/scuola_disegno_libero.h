#pragma once

// The free-drawing sheet of a tracing page: one sheet of strokes that lives as long as its
// page and goes to the coach as a whole; it is never stored.

#include <qcoro/qcorotask.h>

#include <QPointF>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_coach.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_quaderno_dati.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/base/change_notifier.h"

namespace orv::ui {

class FoglioDaDisegnare;

class StatoDisegnoLibero : public ChangeNotifier {
 public:
  explicit StatoDisegnoLibero(std::optional<RispostaCoach> risposta = std::nullopt);
  ~StatoDisegnoLibero() override;

  const std::shared_ptr<const std::vector<TrattoFoglio>>& tratti() const { return tratti_; }
  const std::shared_ptr<TrattoFoglio>& vivo() const { return vivo_; }
  const std::optional<RispostaCoach>& risposta() const { return risposta_; }
  bool chiedendo() const { return chiedendo_; }
  bool errore() const { return errore_; }
  bool vuoto() const { return tratti_->empty(); }

  void inizia(QPointF punto);
  void aggiungi(QPointF punto);
  void finisci();
  void ricomincia();
  QCoro::Task<> chiedi(std::shared_ptr<const CoachScuolaAnalizza> coach, QString consegna,
                       std::function<void(const RispostaCoach&)> allaRisposta);
  void dispose();

 private:
  void avvisa();

  std::shared_ptr<const std::vector<TrattoFoglio>> tratti_;
  std::shared_ptr<TrattoFoglio> vivo_;
  std::optional<RispostaCoach> risposta_;
  bool chiedendo_ = false;
  bool errore_ = false;
  bool disposed_ = false;
  AliveFlag alive_;
};

// The drawing sheet over a free-drawing store; its page rebuilds it when the store changes.
class FoglioLibero : public QWidget {
  Q_OBJECT
 public:
  explicit FoglioLibero(StatoDisegnoLibero& stato, QWidget* parent = nullptr);
  // Shows the store's strokes as they are now.
  void aggiorna();
  FoglioDaDisegnare* foglio() const { return foglio_; }

 private:
  StatoDisegnoLibero& stato_;
  FoglioDaDisegnare* foglio_;
};

}  // namespace orv::ui
