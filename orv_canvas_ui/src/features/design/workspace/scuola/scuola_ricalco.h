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

#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_disegno_libero.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_pagine_contenuto.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_ricalco_conti.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_ricalco_esito.h"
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
// rectangle and reports every pointer (the mouse is id −1) to its pane.
class _FoglioRicalco : public QWidget {
  Q_OBJECT
 public:
  struct Azioni {
    std::function<void(int, QPointF)> giu;
    std::function<void(int, QPointF)> muovi;
    std::function<void(int)> su;
    std::function<void(int)> annulla;
    // The guides follow the sheet's size.
    std::function<void()> ridimensiona;
  };
  static constexpr int kMouse = -1;
  // A cancel that names no touch point cancels whichever finger draws.
  static constexpr int kOgniTocco = -2;

  explicit _FoglioRicalco(Azioni azioni, QWidget* parent = nullptr);

  // Paints again only when the new painter says so.
  void mostra(_RicalcoPainter painter);
  int ridisegni() const { return ridisegni_; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  Azioni azioni_;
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

  // Pointer capture of the sheet, one pointer at a time.
  void giu(int id, QPointF punto);
  void muovi(int id, QPointF punto);
  void su(int id);
  void annulla(int id);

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
  std::optional<int> puntatore_;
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
