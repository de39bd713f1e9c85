#pragma once

// The course's coach: a sheet drawn by the learner goes to the back end's shape analysis as
// a PNG with a brief, and comes back as a short text and a vote.

#include <qcoro/qcorotask.h>

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_quaderno_dati.h"

namespace orv::ui {

class CanvasApi;
struct EsitoAnalisiForme;

struct RispostaCoach {
  QString testo;
  int voto = 0;
  friend bool operator==(const RispostaCoach&, const RispostaCoach&) = default;
};

// 100 or 70 without errors (by `corretto`); otherwise 95 less 8, 25 or 15 an error by its
// seriousness, kept to 30..95.
int votoCoach(const EsitoAnalisiForme& esito);
// The summary, then one line for each of the first three errors.
QString testoCoach(const EsitoAnalisiForme& esito);
// The strokes on a white square `lato` px wide, as PNG.
QByteArray pngFoglio(const std::vector<TrattoFoglio>& tratti, int lato = 768);
// pngFoglio at 768 on a worker, so the screen keeps answering while the sheet is encoded.
QCoro::Task<QByteArray> pngFoglioAParte(std::vector<TrattoFoglio> tratti);

class CoachScuolaAnalizza {
 public:
  // `api` is asked for the back-end client at each request.
  explicit CoachScuolaAnalizza(std::function<std::shared_ptr<CanvasApi>()> api) : api_(std::move(api)) {}

  // Failures of the analysis reach the caller.
  QCoro::Task<RispostaCoach> guarda(QByteArray png, QString consegna) const;

 private:
  std::function<std::shared_ptr<CanvasApi>()> api_;
};

}  // namespace orv::ui
