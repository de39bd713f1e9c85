#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_libro_dati.h"

#include <initializer_list>

namespace orv::ui {

namespace {

TappaScuola tappaDi(int numero, const QString& id, std::initializer_list<ProvaPagina> prove) {
  TappaScuola tappa{id,
                    QStringLiteral("scuola_libro.t_") + id,
                    QStringLiteral("scuola_libro.t_") + id + QStringLiteral("_cosa"),
                    {}};
  int pagina = 0;
  for (const ProvaPagina prova : prove) {
    ++pagina;
    tappa.pagine.push_back(
        PaginaScuola::di(QString::number(numero) + QLatin1Char('.') + QString::number(pagina), prova));
  }
  return tappa;
}

}  // namespace

PaginaScuola PaginaScuola::di(const QString& chiave, ProvaPagina prova) {
  QString nome = chiave;
  nome.replace(QLatin1Char('.'), QLatin1Char('_'));
  const QString titolo = QStringLiteral("scuola_libro.p") + nome;
  return {chiave, titolo, titolo + QStringLiteral("_cosa"), prova};
}

const std::vector<TappaScuola>& corsoScuola() {
  using enum ProvaPagina;
  static const std::vector<TappaScuola> tappe = {
      tappaDi(1, QStringLiteral("disegno"),
              {ricalco, ricalco, disegnoCoach, ricalco, disegnoCoach, ricalco, ricalco, disegnoCoach,
               disegnoCoach, disegnoCoach, disegnoCoach, disegnoCoach}),
      tappaDi(2, QStringLiteral("corpo"),
              {domande, manichino, manichino, manichino, domande, domande, manichino, ricalco}),
      tappaDi(3, QStringLiteral("macchinetta"),
              {domande, domande, domande, domande, macchinetta, macchinetta, domande}),
      tappaDi(4, QStringLiteral("tecniche"),
              {macchinetta, macchinetta, macchinetta, macchinetta, macchinetta, macchinetta, macchinetta,
               macchinetta}),
      tappaDi(5, QStringLiteral("flussi"), {domande, domande, domande, domande, domande, domande}),
      tappaDi(6, QStringLiteral("mestiere"), {domande, domande, domande, domande, domande, domande}),
  };
  return tappe;
}

QString PosizioneLibro::testo() const {
  return QStringLiteral("PosizioneLibro(%1, %2)").arg(tappa).arg(pagina);
}

std::optional<PosizioneLibro> NavigazioneLibro::trova(const QString& chiave) const {
  for (std::size_t t = 0; t < tappe_.size(); ++t) {
    const std::vector<PaginaScuola>& pagine = tappe_[t].pagine;
    for (std::size_t p = 0; p < pagine.size(); ++p) {
      if (pagine[p].chiave == chiave) return PosizioneLibro{static_cast<int>(t), static_cast<int>(p)};
    }
  }
  return std::nullopt;
}

PosizioneLibro NavigazioneLibro::avanti(PosizioneLibro p) const {
  if (p.pagina + 1 < static_cast<int>(tappa(p).pagine.size())) return {p.tappa, p.pagina + 1};
  if (p.tappa + 1 < static_cast<int>(tappe_.size())) return {p.tappa + 1, 0};
  return p;
}

PosizioneLibro NavigazioneLibro::indietro(PosizioneLibro p) const {
  if (p.pagina > 0) return {p.tappa, p.pagina - 1};
  if (p.tappa > 0) {
    const int prima = p.tappa - 1;
    return {prima, static_cast<int>(tappe_.at(static_cast<std::size_t>(prima)).pagine.size()) - 1};
  }
  return p;
}

int NavigazioneLibro::totalePagine() const {
  int totale = 0;
  for (const TappaScuola& tappa : tappe_) totale += static_cast<int>(tappa.pagine.size());
  return totale;
}

int NavigazioneLibro::numeroPagina(PosizioneLibro p) const {
  int numero = 0;
  for (int t = 0; t < p.tappa; ++t)
    numero += static_cast<int>(tappe_.at(static_cast<std::size_t>(t)).pagine.size());
  return numero + p.pagina + 1;
}

const PaginaScuola& NavigazioneLibro::pagina(PosizioneLibro p) const {
  return tappa(p).pagine.at(static_cast<std::size_t>(p.pagina));
}

_StatoLibro _StatoLibro::vai(PosizioneLibro p) const {
  _StatoLibro nuovo = *this;
  nuovo.posizione = p;
  nuovo.aperte.insert(p.tappa);
  nuovo.scalaAperta = false;
  nuovo.quadernoAperto = false;
  return nuovo;
}

_StatoLibro _StatoLibro::apriChiudiTappa(int tappa) const {
  _StatoLibro nuovo = *this;
  if (!nuovo.aperte.erase(tappa)) nuovo.aperte.insert(tappa);
  return nuovo;
}

_StatoLibro _StatoLibro::conScala(bool v) const {
  _StatoLibro nuovo = *this;
  nuovo.scalaAperta = v;
  return nuovo;
}

_StatoLibro _StatoLibro::conQuaderno(bool v) const {
  _StatoLibro nuovo = *this;
  nuovo.quadernoAperto = v;
  nuovo.scalaAperta = false;
  return nuovo;
}

}  // namespace orv::ui
