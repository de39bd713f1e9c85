#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_coach.h"

#include <qcoro/qcorofuture.h>

#include <QBuffer>
#include <QImage>
#include <QStringList>
#include <QtConcurrent>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "orv_canvas_ui/src/features/design/ai/analizza_forme.h"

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
  // A stroke with round caps and joins is the union of the round-ended segments between its
  // points: every pixel takes the ink of the segment that covers it most. Drawn straight into
  // an opaque image, it takes a fraction of the time of the general path rasteriser.
  const float raggio = 0.003f * float(lato);
  // Coverage in 255ths: the pixels take 8 bits in the end, and a quarter of the memory of floats.
  std::vector<std::uint8_t> inchiostro(size_t(std::max(lato, 0)) * size_t(std::max(lato, 0)), 0);
  // Each pixel centre's distance from the segment against the half width, eased over one
  // pixel, so a line's coverage across it adds up to its width.
  const float bordo = raggio + 0.5f;
  const auto segmento = [&](QPointF a, QPointF b) {
    const int x0 = std::max(0, int(std::floor(std::min(a.x(), b.x()) - bordo)));
    const int x1 = std::min(lato - 1, int(std::ceil(std::max(a.x(), b.x()) + bordo)));
    const int y0 = std::max(0, int(std::floor(std::min(a.y(), b.y()) - bordo)));
    const int y1 = std::min(lato - 1, int(std::ceil(std::max(a.y(), b.y()) + bordo)));
    const float ax = float(a.x());
    const float ay = float(a.y());
    const float abx = float(b.x() - a.x());
    const float aby = float(b.y() - a.y());
    const float lunghezza2 = abx * abx + aby * aby;
    const float inverso = lunghezza2 > 0 ? 1 / lunghezza2 : 0;
    for (int y = y0; y <= y1; ++y) {
      std::uint8_t* riga = inchiostro.data() + size_t(y) * size_t(lato);
      const float py = float(y) + 0.5f - ay;
      for (int x = x0; x <= x1; ++x) {
        const float px = float(x) + 0.5f - ax;
        const float t = std::clamp((px * abx + py * aby) * inverso, 0.0f, 1.0f);
        const float dx = px - t * abx;
        const float dy = py - t * aby;
        const float c = std::clamp(bordo - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        riga[x] = std::max(riga[x], std::uint8_t(c * 255 + 0.5f));
      }
    }
  };
  for (const TrattoFoglio& tratto : tratti) {
    if (tratto.empty()) continue;
    const QPointF primo = tratto.front() * lato;
    if (tratto.size() == 1) segmento(primo, primo + QPointF(0.1, 0));
    for (size_t i = 1; i < tratto.size(); ++i) segmento(tratto[i - 1] * lato, tratto[i] * lato);
  }
  QImage immagine(lato, lato, QImage::Format_RGB32);
  immagine.fill(Qt::white);
  constexpr int kScuro = 0xFF - 0x11;
  for (int y = 0; y < lato; ++y) {
    auto* pixel = reinterpret_cast<QRgb*>(immagine.scanLine(y));
    const std::uint8_t* riga = inchiostro.data() + size_t(y) * size_t(lato);
    for (int x = 0; x < lato; ++x) {
      if (!riga[x]) continue;
      const int v = 0xFF - (kScuro * riga[x] + 127) / 255;
      pixel[x] = qRgb(v, v, v);
    }
  }
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  if (!immagine.save(&buffer, "PNG")) throw std::runtime_error("png_non_fatto");
  return png;
}

QCoro::Task<QByteArray> pngFoglioAParte(std::vector<TrattoFoglio> tratti) {
  QFuture<QByteArray> fatto =
      QtConcurrent::run([tratti = std::move(tratti)] { return pngFoglio(tratti, 768); });
  QFuture<void> finito(fatto);
  co_await qCoro(finito).waitForFinished();
  // A failed encoding comes back here as the exception it threw.
  co_return fatto.result();
}

QCoro::Task<RispostaCoach> CoachScuolaAnalizza::guarda(QByteArray png, QString consegna) const {
  AnalizzaFormeService servizio(api_ ? api_() : nullptr);
  const EsitoAnalisiForme esito = co_await servizio.analizza(std::move(png), std::move(consegna));
  co_return RispostaCoach{testoCoach(esito), votoCoach(esito)};
}

}  // namespace orv::ui
