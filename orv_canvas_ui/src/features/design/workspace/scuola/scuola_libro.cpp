#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_libro.h"

#include <QVBoxLayout>

#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_coach.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_quaderno.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/async.h"

namespace orv::ui {

PaginaScuola PaginaScuola::di(const QString& chiave) {
  QString nome = chiave;
  nome.replace(QLatin1Char('.'), QLatin1Char('_'));
  const QString titolo = QStringLiteral("scuola_libro.p") + nome;
  return {chiave, titolo, titolo + QStringLiteral("_cosa")};
}

const std::vector<TappaScuola>& corsoScuola() {
  static const std::vector<TappaScuola> tappe = {
      {QStringLiteral("disegno"),
       QStringLiteral("scuola_libro.t_disegno"),
       QStringLiteral("scuola_libro.t_disegno_cosa"),
       {PaginaScuola::di(QStringLiteral("1.1"))}},
  };
  return tappe;
}

const PaginaScuola* paginaDi(const std::vector<TappaScuola>& tappe, const QString& chiave) {
  for (const TappaScuola& tappa : tappe) {
    for (const PaginaScuola& pagina : tappa.pagine) {
      if (pagina.chiave == chiave) return &pagina;
    }
  }
  return nullptr;
}

ScuolaLibro::ScuolaLibro(std::uint32_t colore, std::vector<TappaScuola> tappe, ArchivioQuadernoFile quaderno,
                         ArchivioTestoFile progressi, std::shared_ptr<const CoachScuolaAnalizza> coach,
                         SincronizzaProgressi sincronizza, QWidget* parent)
    : QWidget(parent),
      colore_(colore),
      tappe_(std::move(tappe)),
      quaderno_(std::move(quaderno)),
      progressi_(std::make_unique<StatoProgressi>(std::move(progressi), sincronizza)),
      coach_(std::move(coach)),
      sincronizza_(std::move(sincronizza)),
      pagina_(QStringLiteral("1.1")) {
  setObjectName(QStringLiteral("libro"));
  auto* colonna = new QVBoxLayout(this);
  // The learning strip floats over the left edge.
  colonna->setContentsMargins(48, 0, 0, 0);
  const PaginaScuola* pagina = paginaDi(tappe_, pagina_);
  aperto_ = new QuadernoScuola(
      {.colore = colore_,
       .archivio = quaderno_,
       .paginaCorrente = pagina_,
       .titoloPagina = pagina ? S::current()->t(pagina->titolo) : QString(),
       .chiudi = {},
       .coach = coach_,
       .consegna = [this](const std::optional<QString>& chiave) { return _consegna(chiave); },
       .orologio = {}},
      this);
  colonna->addWidget(aperto_);
  startUnawaited(u"[scuola] ", progressi_->carica());
}

ScuolaLibro::~ScuolaLibro() {
  progressi_->dispose();
}

QString ScuolaLibro::_consegna(const std::optional<QString>& chiave) const {
  const std::shared_ptr<const S> testi = S::current();
  const PaginaScuola* pagina = chiave ? paginaDi(tappe_, *chiave) : nullptr;
  if (!pagina) return testi->t(QStringLiteral("scuola_libro.coach_consegna_libera"));
  return testi->t(QStringLiteral("scuola_libro.coach_consegna"),
                  {{QStringLiteral("pagina"), pagina->chiave},
                   {QStringLiteral("titolo"), testi->t(pagina->titolo)},
                   {QStringLiteral("cosa"), testi->t(pagina->cosa)}});
}

}  // namespace orv::ui
