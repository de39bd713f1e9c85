#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_coach.h"

#include <QBuffer>
#include <QImage>
#include <QPainterPath>
#include <QStringList>
#include <algorithm>
#include <stdexcept>

#include "orv_canvas_ui/src/features/design/ai/analizza_forme.h"
#include "orv_design_core/src/surface/qpainter_canvas.h"

namespace orv::ui {

int votoCoach(const EsitoAnalisiForme& esito) {
  if (esito.errori.empty()) return esito.corretto ? 100 : 70;
  int voto = 95;
  for (const ErroreForma& errore : esito.errori) {
    if (errore.gravita == QLatin1String("lieve")) {
      voto -= 8;
    } else if (errore.gravita == QLatin1String("grave")) {
      voto -= 25;
    } else {
      voto -= 15;
    }
  }
  return std::clamp(voto, 30, 95);
}

QString testoCoach(const EsitoAnalisiForme& esito) {
  QStringList righe;
  if (const QString sintesi = esito.sintesi.trimmed(); !sintesi.isEmpty()) righe << sintesi;
  for (size_t i = 0; i < esito.errori.size() && i < 3; ++i) {
    const ErroreForma& errore = esito.errori[i];
    const QString correzione = errore.correzione.trimmed();
    const QString consiglio = correzione.isEmpty() ? errore.problema.trimmed() : correzione;
    const QString zona = errore.zona.trimmed();
    const QString punto = QStringLiteral("\u2022 ");
    righe << (zona.isEmpty() ? punto + consiglio : punto + zona + QStringLiteral(": ") + consiglio);
  }
  return righe.join(QLatin1Char('\n'));
}

QByteArray pngFoglio(const std::vector<TrattoFoglio>& tratti, int lato) {
  QImage immagine(lato, lato, QImage::Format_ARGB32_Premultiplied);
  immagine.fill(Qt::white);
  {
    QPainterCanvas canvas(immagine);
    CanvasPaint inchiostro = CanvasPaint::stroke(0xFF111111, 0.006 * lato, Qt::RoundCap);
    inchiostro.strokeJoin = Qt::RoundJoin;
    for (const TrattoFoglio& tratto : tratti) {
      if (tratto.empty()) continue;
      QPainterPath path;
      path.moveTo(tratto.front() * lato);
      if (tratto.size() == 1) path.lineTo(tratto.front() * lato + QPointF(0.1, 0));
      for (size_t i = 1; i < tratto.size(); ++i) path.lineTo(tratto[i] * lato);
      canvas.drawPath(path, inchiostro);
    }
  }
  // The sheet is opaque: without its alpha channel the PNG is smaller and quicker to write.
  immagine = std::move(immagine).convertToFormat(QImage::Format_RGB32);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!immagine.save(&buffer, "PNG")) throw std::runtime_error("png_non_fatto");
  return png;
}

QCoro::Task<RispostaCoach> CoachScuolaAnalizza::guarda(QByteArray png, QString consegna) const {
  AnalizzaFormeService servizio(api_ ? api_() : nullptr);
  const EsitoAnalisiForme esito = co_await servizio.analizza(std::move(png), std::move(consegna));
  co_return RispostaCoach{testoCoach(esito), votoCoach(esito)};
}

}  // namespace orv::ui
