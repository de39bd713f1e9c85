#include "orv_canvas_ui/src/features/design/workspace/scuola/libro/scuola_libro.h"

#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "orv_canvas_ui/src/features/design/workspace/scuola/libro/scuola_pagina_vera.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/libro/scuola_percorso.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_pagine_contenuto.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_coach.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_quaderno.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/async.h"
#include "platform/src/base/logger.h"
#include "platform/src/preferences.h"

namespace orv::ui {

namespace {

constexpr QStringView kLogLibro = u"[scuola] ";
const QString kUltimaPagina = QStringLiteral("scuola_libro.ultima_pagina");

}  // namespace

ScuolaLibro::ScuolaLibro(std::uint32_t colore, std::vector<TappaScuola> tappe, ArchivioQuadernoFile quaderno,
                         ArchivioTestoFile progressi, std::shared_ptr<const CoachScuolaAnalizza> coach,
                         SincronizzaProgressi sincronizza, Servizi servizi, QWidget* parent)
    : QWidget(parent),
      colore_(colore),
      nav_(std::move(tappe)),
      quaderno_(std::move(quaderno)),
      coach_(std::move(coach)),
      sincronizza_(std::move(sincronizza)),
      servizi_(std::move(servizi)),
      progressi_(std::make_unique<StatoProgressi>(std::move(progressi), sincronizza_, servizi_.timers,
                                                  servizi_.contenuto)) {
  setObjectName(QStringLiteral("libro"));
  _riprendi();
  ascolto_ = ListenerSubscription(*progressi_, [this] { ricostruisci(false); });
  startUnawaited(kLogLibro, progressi_->carica());
  ricostruisci(true);
}

ScuolaLibro::~ScuolaLibro() {
  ascolto_.reset();
  progressi_->dispose();
}

void ScuolaLibro::_riprendi() {
  if (!servizi_.preferenze) return;
  const std::optional<QString> chiave = servizi_.preferenze->getString(kUltimaPagina);
  if (!chiave) return;
  if (const std::optional<PosizioneLibro> dove = nav_.trova(*chiave)) stato_ = stato_.vai(*dove);
}

void ScuolaLibro::_vai(PosizioneLibro posizione) {
  metti(stato_.vai(posizione));
  if (!servizi_.preferenze) return;
  if (const Status scritto = servizi_.preferenze->setString(kUltimaPagina, nav_.pagina(posizione).chiave);
      !scritto)
    logLine(kLogLibro, QStringLiteral("ultima pagina non ricordata: ") + scritto.error());
}

void ScuolaLibro::metti(_StatoLibro nuovo) {
  stato_ = std::move(nuovo);
  ricostruisci(false);
}

std::set<QString> ScuolaLibro::_fatte() const {
  std::set<QString> fatte;
  for (const TappaScuola& tappa : nav_.tappe()) {
    for (const PaginaScuola& pagina : tappa.pagine) {
      if (progressi_->fatta(pagina)) fatte.insert(pagina.chiave);
    }
  }
  return fatte;
}

QString ScuolaLibro::_consegna(const std::optional<QString>& chiave) const {
  const std::shared_ptr<const S> testi = S::current();
  const std::optional<PosizioneLibro> dove = chiave ? nav_.trova(*chiave) : std::nullopt;
  if (!dove) return testi->t(QStringLiteral("scuola_libro.coach_consegna_libera"));
  const PaginaScuola& pagina = nav_.pagina(*dove);
  return testi->t(QStringLiteral("scuola_libro.coach_consegna"),
                  {{QStringLiteral("pagina"), pagina.chiave},
                   {QStringLiteral("titolo"), testi->t(pagina.titolo)},
                   {QStringLiteral("cosa"), testi->t(pagina.cosa)}});
}

QString ScuolaLibro::_consegnaLibero(const PaginaScuola& pagina, const QString& consegna) const {
  const std::shared_ptr<const S> testi = S::current();
  return testi->t(QStringLiteral("scuola_libro.coach_consegna_libero"),
                  {{QStringLiteral("pagina"), pagina.chiave},
                   {QStringLiteral("titolo"), testi->t(pagina.titolo)},
                   {QStringLiteral("consegna"), consegna}});
}

void ScuolaLibro::lascia(QWidget* vecchio) {
  if (!vecchio) return;
  // It may be the sender of the click that brought us here.
  vecchio->hide();
  vecchio->setParent(nullptr);
  vecchio->deleteLater();
}

void ScuolaLibro::ricostruisci(bool anchePagina) {
  const bool largoOra = largo();
  const std::tuple<PosizioneLibro, bool, bool> per{stato_.posizione, stato_.quadernoAperto, largoOra};
  if (anchePagina || costruitoPer_ != per) {
    lascia(principale_);
    pagina_ = nullptr;
    aperto_ = nullptr;
    costruitoPer_ = per;
    const PaginaScuola& pagina = nav_.pagina(stato_.posizione);
    if (stato_.quadernoAperto) {
      aperto_ = new QuadernoScuola(
          {.colore = colore_,
           .archivio = quaderno_,
           .paginaCorrente = pagina.chiave,
           .titoloPagina = S::current()->t(pagina.titolo),
           .chiudi = [this] { metti(stato_.conQuaderno(false)); },
           .coach = coach_,
           .consegna = [this](const std::optional<QString>& chiave) { return _consegna(chiave); },
           .orologio = {}},
          this);
      aperto_->setContentsMargins(48, 0, 0, 0);
      principale_ = aperto_;
    } else {
      std::function<void()> apri;
      if (!largoOra) apri = [this] { metti(stato_.conScala(true)); };
      pagina_ =
          new _PaginaLibro({.nav = &nav_,
                            .posizione = stato_.posizione,
                            .colore = colore_,
                            .vai = [this](PosizioneLibro p) { _vai(p); },
                            .progressi = progressi_.get(),
                            .coach = coach_,
                            .consegnaLibero = [this](const PaginaScuola& p,
                                                     const QString& c) { return _consegnaLibero(p, c); },
                            .apriPercorso = std::move(apri),
                            .contenuto = servizi_.contenuto},
                           this);
      principale_ = pagina_;
    }
    principale_->show();
  }
  lascia(scala_);
  scala_ = nullptr;
  if (largoOra || stato_.scalaAperta) {
    std::function<void()> chiudi;
    if (!largoOra) chiudi = [this] { metti(stato_.conScala(false)); };
    StatoProgressi* progressi = progressi_.get();
    scala_ = new ScalaPercorso(
        {.tappe = &nav_.tappe(),
         .posizione = stato_.posizione,
         .colore = colore_,
         .aperte = stato_.aperte,
         .vai = [this](PosizioneLibro p) { _vai(p); },
         .apriChiudiTappa = [this](int tappa) { metti(stato_.apriChiudiTappa(tappa)); },
         .fatte = _fatte(),
         .percorso = calcolaPercorso(
             nav_.tappe(), [progressi](const PaginaScuola& p) { return progressi->fatta(p); },
             [progressi](const QString& chiave) -> const ProgressoPagina& {
               return progressi->progresso(chiave);
             },
             servizi_.contenuto),
         .apriQuaderno = [this] { metti(stato_.conQuaderno(true)); },
         .quadernoAperto = stato_.quadernoAperto,
         .chiudi = std::move(chiudi),
         .contenuto = servizi_.contenuto},
        this);
    scala_->show();
  }
  largoCostruito_ = largoOra;
  dispone();
}

void ScuolaLibro::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (largoCostruito_ != largo()) {
    ricostruisci(false);
  } else {
    dispone();
  }
}

void ScuolaLibro::dispone() {
  const int w = width();
  const int h = height();
  if (largo()) {
    if (principale_) principale_->setGeometry(0, 0, std::max(0, w - kScalaLarga), h);
    if (scala_) scala_->setGeometry(w - kScalaLarga, 0, kScalaLarga, h);
    return;
  }
  if (principale_) principale_->setGeometry(0, 0, w, h);
  if (scala_) {
    const int larga = std::min(320, static_cast<int>(std::lround(0.86 * w)));
    scala_->setGeometry(w - larga, 0, larga, h);
    scala_->raise();
  }
}

}  // namespace orv::ui
