#pragma once

// The machine-practice pane of a lesson page: the learner picks one of the four school
// needles and a voltage and pulls strokes with the simulated tattoo machine on a patch of
// practice skin; each finished stroke is judged against the current mission, and a
// completed mission keeps the vote 100 in the page's progress.

#include <qcoro/qcorotask.h>
#include <QAbstractButton>
#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/comune/scuola_foglio_un_puntatore.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/macchinetta/scuola_macchinetta_pelle.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/macchinetta/scuola_macchinetta_stato.h"
#include "orv_design_core/src/painter_rules/tattoo_machine_sampler.h"
#include "orv_design_core/src/pen_input/pointer_event.h"
#include "platform/src/base/alive_token.h"
#include "platform/src/base/change_notifier.h"

class QLabel;
class QSlider;
class QToolButton;
class QVariantAnimation;

namespace orv {
class Clock;
}

namespace orv::ui {

class StatoProgressi;

// The event's pressure; none (≤ 0) or out of range (> 1.2) reads 0.5; 0.08..1.
double _pressione(double pressione);

// What the pane registers before its strokes take the machine brush: the built-in
// brushes, then the machine brush of each needle. The factory's unless given.
struct PennelliMacchinetta {
  std::function<QCoro::Task<void>()> predefiniti;
  std::function<QCoro::Task<void>(TattooNeedlePreset)> macchina;

  static PennelliMacchinetta diFabbrica();
};

// The course's own name for a chip; the portfolio's detail panel has a `_Scelta` of its
// own in this namespace.
namespace lezione {

// A selectable chip: small bold label, accent border on an accent tint when selected.
class _Scelta : public QAbstractButton {
  Q_OBJECT
 public:
  _Scelta(const QString& etichetta, std::uint32_t colore, QWidget* parent = nullptr);

  void setScelta(bool scelta);
  bool scelta() const { return scelta_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::uint32_t colore_;
  bool scelta_ = false;
  // 0 unselected .. 1 selected, animated over 200 ms.
  double fondo_ = 0;
  QVariantAnimation* animazione_ = nullptr;
};

}  // namespace lezione

// The practice skin: it paints the skin and the practice layer once into an image kept
// until the layer changes, and over it the stroke being drawn; the one pointer drawing
// reaches its pane with its time stamp and pressure.
class _PelleMacchinetta : public FoglioUnPuntatore {
  Q_OBJECT
 public:
  _PelleMacchinetta(std::shared_ptr<StatoMacchinetta> stato, std::uint32_t colore, Azioni azioni,
                    QWidget* parent = nullptr);
  ~_PelleMacchinetta() override;

  // How often the skin and the layer were painted into the kept image.
  int fondiDipinti() const { return fondiDipinti_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::shared_ptr<StatoMacchinetta> stato_;
  _PellePainter painter_;
  ListenerSubscription ascolto_;
  QImage fondo_;
  int versioneFondo_ = -1;
  int fondiDipinti_ = 0;
};

class ScuolaMacchinetta : public QWidget {
  Q_OBJECT
 public:
  struct Ingressi {
    std::vector<MissioneMacchinetta> missioni{};
    std::uint32_t colore = 0;
    QString pagina{};
    StatoProgressi* progressi = nullptr;
    // The factory's brushes unless given.
    std::optional<PennelliMacchinetta> pennelli{};
    // The system clock unless given.
    const Clock* orologio = nullptr;
  };

  explicit ScuolaMacchinetta(Ingressi ingressi, QWidget* parent = nullptr);
  ~ScuolaMacchinetta() override;

  StatoMacchinetta& stato() { return *stato_; }
  const std::shared_ptr<StatoMacchinetta>& statoCondiviso() const { return stato_; }
  // The machine brushes are registered: strokes take them from the next pointer down.
  ValueNotifier<bool>& pronti() { return pronti_; }
  _PelleMacchinetta* pelle() const { return pelle_; }

  // The stroke of the skin's one pointer.
  void _giu(const PointerEvent& e);
  void _muovi(const PointerEvent& e);
  void _su(const PointerEvent& e);
  void _annulla();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QCoro::Task<void> _caricaPennelli();
  std::int64_t _adesso() const;
  void aggiorna();

  Ingressi in_;
  std::shared_ptr<StatoMacchinetta> stato_;
  TattooMachineSampler campionatore_;
  std::vector<MachineDot> colpi_;
  ValueNotifier<bool> pronti_{false};
  QPointF posizione_;
  QPointF ultima_;
  double lunghezza_ = 0;
  std::int64_t inizio_ = 0;

  AliveFlag vivo_;
  AliveToken progressiVivi_;
  ChangeNotifier::ListenerId ascoltoProgressi_ = 0;
  ListenerSubscription ascoltoStato_;

  QLabel* titolo_ = nullptr;
  QLabel* consegna_ = nullptr;
  std::vector<lezione::_Scelta*> aghi_;
  QSlider* volt_ = nullptr;
  QLabel* voltTesto_ = nullptr;
  _PelleMacchinetta* pelle_ = nullptr;
  QLabel* riuscita_ = nullptr;
  QLabel* manca_ = nullptr;
  QLabel* aiuto_ = nullptr;
  QLabel* ancora_ = nullptr;
  QLabel* fatte_ = nullptr;
  QToolButton* prima_ = nullptr;
  QToolButton* dopo_ = nullptr;
};

}  // namespace orv::ui
