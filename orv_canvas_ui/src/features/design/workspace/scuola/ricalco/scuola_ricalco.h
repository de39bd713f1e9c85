#pragma once

// The tracing pane of a drawing lesson: one exercise at a time, its dashed guides on a
// sheet the learner draws over with one pointer, the vote of all the strokes after each
// stroke ends (the best one kept in the page's progress), and on a page with a free brief
// one more step, a free sheet judged by the coach.

#include <QPointF>
#include <QSize>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_foglio_un_puntatore.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/pagine/scuola_pagine_contenuto.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/ricalco/scuola_disegno_libero.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/ricalco/scuola_ricalco_conti.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/ricalco/scuola_ricalco_esito.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/base/change_notifier.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace orv::ui {

class CoachScuolaAnalizza;
class StatoProgressi;
struct ProgressoPagina;

// The sheet of a tracing: it paints the guides under the ink clipped to a rounded
// rectangle, its one pointer drawing for its pane.
class _FoglioRicalco : public FoglioUnPuntatore {
  Q_OBJECT
 public:
  // The guides follow the sheet's size through `ridimensiona`.
  _FoglioRicalco(Azioni azioni, std::function<void()> ridimensiona, QWidget* parent = nullptr);

  // Paints again only when the new painter says so.
  void mostra(_RicalcoPainter painter);
  int ridisegni() const { return ridisegni_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::function<void()> ridimensiona_;
  std::optional<_RicalcoPainter> painter_;
  int ridisegni_ = 0;
};

// The answer line under the free sheet: the coach at work, its failure, the hint, or the
// vote and the answer.
class RispostaLibero : public QWidget {
  Q_OBJECT
 public:
  RispostaLibero(const StatoDisegnoLibero& stato, std::uint32_t colore, QWidget* parent = nullptr);
  void aggiorna();

 private:
  const StatoDisegnoLibero& stato_;
  QLabel* attesa_;
  QLabel* errore_;
  QLabel* aiuto_;
  QLabel* voto_;
  QLabel* risposta_;
};

class ScuolaRicalco : public QWidget {
  Q_OBJECT
 public:
  struct Ingressi {
    std::vector<EsercizioRicalco> esercizi{};
    std::uint32_t colore = 0;
    QString pagina{};
    StatoProgressi* progressi = nullptr;
    std::optional<QString> libero{};
    std::shared_ptr<const CoachScuolaAnalizza> coach{};
    std::optional<QString> consegna{};
  };

  explicit ScuolaRicalco(Ingressi ingressi, QWidget* parent = nullptr);
  ~ScuolaRicalco() override;

  _StatoRicalco& ricalco() { return ricalco_; }
  StatoDisegnoLibero& libero() { return *libero_; }
  _FoglioRicalco* foglio() const { return foglio_; }
  // The current exercise's guides on the sheet as it is now (one list while the step and
  // the size stay, so the sheet repaints only for new ink).
  const std::shared_ptr<const std::vector<TrattoPx>>& guideInPixel();
  bool suLibero() const { return _conLibero() && ricalco_.indice() == numeroEsercizi(); }
  int numeroEsercizi() const { return static_cast<int>(ingressi_.esercizi.size()); }

  // The stroke of the sheet's one pointer; a cancelled one stays and waits for the next end.
  void giu(QPointF punto);
  void muovi(QPointF punto);
  void su();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool _conLibero() const { return ingressi_.libero.has_value(); }
  const ProgressoPagina* _progresso() const;
  void _segnaVoto(int indice, int voto);
  void _chiediCoach();
  void aggiorna();

  Ingressi ingressi_;
  _StatoRicalco ricalco_;
  std::shared_ptr<const std::vector<TrattoPx>> guide_;
  int guideIndice_ = -1;
  QSize guideTaglia_;
  std::unique_ptr<StatoDisegnoLibero> libero_;
  ListenerSubscription ascoltoRicalco_;
  ListenerSubscription ascoltoLibero_;
  // The book may let its store go before its pages: the listener is removed only while the
  // store is alive.
  ChangeNotifier::ListenerId ascoltoProgressi_ = 0;
  AliveToken progressiVivi_;

  QLabel* titolo_ = nullptr;
  QLabel* consegna_ = nullptr;
  _FoglioRicalco* foglio_ = nullptr;
  FoglioLibero* foglioLibero_ = nullptr;
  RispostaLibero* risposta_ = nullptr;
  QWidget* esito_ = nullptr;
  QLabel* aiuto_ = nullptr;
  QLabel* voto_ = nullptr;
  QLabel* giudizio_ = nullptr;
  QToolButton* prima_ = nullptr;
  QToolButton* dopo_ = nullptr;
  QPushButton* ricomincia_ = nullptr;
  QToolButton* liberoRicomincia_ = nullptr;
  QPushButton* coach_ = nullptr;
};

}  // namespace orv::ui
