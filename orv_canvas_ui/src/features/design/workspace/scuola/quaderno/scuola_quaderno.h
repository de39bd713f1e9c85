#pragma once

// The notebook of the course: a stack of square sheets drawn on with one finger, pen or
// mouse, kept on the device in "scuola_quaderno.json", each tagged with the book page it
// was started from and open to the coach's comment. Its store, the drawing sheet it shares
// with the free drawing, and its screen.

#include <qcoro/qcorotask.h>

#include <QPointF>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_foglio_un_puntatore.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_foglio_painter.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/quaderno/scuola_quaderno_dati.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/base/change_notifier.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace orv::ui {

class CoachScuolaAnalizza;

// A live stroke appends a point only this far (unit distance) from its last one.
inline constexpr double kPassoMinimoTratto = 0.002;

class StatoQuaderno : public ChangeNotifier {
 public:
  // Milliseconds since the epoch, for new sheets.
  using Orologio = std::function<qint64()>;

  explicit StatoQuaderno(ArchivioQuadernoFile archivio, Orologio orologio = {});
  ~StatoQuaderno() override;

  const std::vector<FoglioQuaderno>& fogli() const { return fogli_; }
  int indice() const { return indice_; }
  bool caricato() const { return caricato_; }
  // The current sheet; none without sheets.
  const FoglioQuaderno* foglio() const;
  // The current sheet's strokes, one shared list until they change.
  const std::shared_ptr<const std::vector<TrattoFoglio>>& trattiOra() const { return trattiOra_; }
  // The stroke being drawn; it grows in place.
  const std::shared_ptr<TrattoFoglio>& vivo() const { return vivo_; }
  const std::optional<QString>& coachInCorso() const { return coachInCorso_; }
  const std::optional<QString>& coachFallito() const { return coachFallito_; }

  void carica(const std::optional<QString>& pagina);
  void nuovo(const std::optional<QString>& pagina);
  void vai(int indice);
  void annulla();
  void pulisci();
  void inizia(QPointF punto);
  void aggiungi(QPointF punto);
  void finisci();
  QCoro::Task<> chiediCoach(std::shared_ptr<const CoachScuolaAnalizza> coach, QString consegna);
  // The writes started so far, for callers that must see them on disk.
  const std::vector<QFuture<void>>& scritture() const { return scritture_; }
  void dispose();

 private:
  void _sostituisci(FoglioQuaderno foglio);
  void _salva();
  void installa(std::vector<FoglioQuaderno> fogli, int indice);
  void avvisa();

  ArchivioQuadernoFile archivio_;
  Orologio orologio_;
  std::vector<FoglioQuaderno> fogli_;
  int indice_ = 0;
  bool caricato_ = false;
  // The file held a text that did not read: it is moved aside at the first write.
  bool daSpostare_ = false;
  std::shared_ptr<const std::vector<TrattoFoglio>> trattiOra_;
  std::shared_ptr<TrattoFoglio> vivo_;
  std::optional<QString> coachInCorso_;
  std::optional<QString> coachFallito_;
  std::vector<QFuture<void>> scritture_;
  bool disposed_ = false;
  AliveFlag alive_;
};

// A 36-px glyph button of the course's sheets, with its tooltip from the string table.
QToolButton* bottoneIconaScuola(const QString& nome, const QString& glifo, const QString& chiaveSuggerimento,
                                QWidget* parent);

// The square sheet the learner draws on: the largest centred square of the widget, with
// rounded corners. One pointer draws at a time, from a press on the square; positions
// become unit points clamped to the sheet, and a cancelled stroke is kept as it is.
class FoglioDaDisegnare : public FoglioUnPuntatore {
  Q_OBJECT
 public:
  struct Tratto {
    std::function<void(QPointF)> inizia;
    std::function<void(QPointF)> aggiungi;
    std::function<void()> finisci;
  };

  explicit FoglioDaDisegnare(Tratto tratto, QWidget* parent = nullptr);

  // Paints again only when the new painter says so.
  void mostra(FoglioPainter painter);
  QRectF quadrato() const;
  // The unit point of a widget position.
  QPointF puntoDi(QPointF posizione) const;
  int ridisegni() const { return ridisegni_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void finisci() const {
    if (tratto_.finisci) tratto_.finisci();
  }

  Tratto tratto_;
  std::optional<FoglioPainter> painter_;
  int ridisegni_ = 0;
};

// The coach panel under a sheet: the sheet's comment, an error line after a failed
// request, and the button that asks.
class _Coach : public QWidget {
  Q_OBJECT
 public:
  _Coach(std::uint32_t colore, std::function<void()> chiedi, QWidget* parent = nullptr);
  void aggiorna(const std::optional<QString>& testo, bool fallito, bool inCorso, bool haTratti);

 private:
  QLabel* testo_;
  QLabel* errore_;
  QPushButton* bottone_;
  std::function<void()> chiedi_;
};

class QuadernoScuola : public QWidget {
  Q_OBJECT
 public:
  struct Ingressi {
    std::uint32_t colore = 0xFF2563EB;
    ArchivioQuadernoFile archivio{nullptr};
    std::optional<QString> paginaCorrente{};
    QString titoloPagina{};
    // None hides the back control.
    std::function<void()> chiudi{};
    std::shared_ptr<const CoachScuolaAnalizza> coach{};
    // The coach's brief for a page key, or for none.
    std::function<QString(const std::optional<QString>&)> consegna{};
    StatoQuaderno::Orologio orologio{};
  };

  explicit QuadernoScuola(Ingressi ingressi, QWidget* parent = nullptr);
  ~QuadernoScuola() override;

  StatoQuaderno& stato() { return *stato_; }
  FoglioDaDisegnare* foglio() const { return foglio_; }
  // "Sheet n of tot" for a store: 0 of 0 while it has no sheets.
  static QString contatore(const StatoQuaderno& stato);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void aggiorna();
  // The text button from 560 px wide, the icon below; neither without a close callback.
  void mostraTorna();

  Ingressi ingressi_;
  std::unique_ptr<StatoQuaderno> stato_;
  ListenerSubscription ascolto_;
  FoglioDaDisegnare* foglio_ = nullptr;
  QWidget* attesa_ = nullptr;
  QPushButton* tornaTesto_ = nullptr;
  QToolButton* tornaIcona_ = nullptr;
  QLabel* pagina_ = nullptr;
  QToolButton* prima_ = nullptr;
  QLabel* numero_ = nullptr;
  QToolButton* dopo_ = nullptr;
  QToolButton* annulla_ = nullptr;
  QToolButton* pulisci_ = nullptr;
  QPushButton* nuovo_ = nullptr;
  _Coach* coach_ = nullptr;
};

}  // namespace orv::ui
