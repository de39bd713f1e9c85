#pragma once

// The course's body plates: the 3D mannequin set up for one lesson (the zone map, ageing,
// flow, who sees which side, folds, sleeve surfaces) over the flat front-and-back figure it
// shows while loading, with the caption naming the zone tapped and its note; the zone tints
// and the sight lines of those lessons; and the size plate, the same rose at 3, 6 and 10 cm
// with a slider that adds years to the tattoo, thickening and blurring its lines.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_corpo_3d.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_corpo_avvolto_3d.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_tavole_corpo.h"

class QLabel;
class QSlider;

namespace orv {
class TimerService;
}

namespace orv::ui {

// "mappa", "flusso", ….
QString nomeModo(ModoCorpo modo);

// The lessons' zone tints; every zone they do not name is (colore, 0).
TintaDellaLezione tintaManica(std::uint32_t colore);
TintaDellaLezione tintaPieghe(std::uint32_t colore);
TintaZona tintaLato(ZonaCorpo zona, std::uint32_t colore);
TintaZona tintaInvecchia(Invecchia kind, std::uint32_t colore);
// How colour c at strength w looks on skin: the skin tone 0xFFE3B79D multiplied channel by
// channel by c·w + (1 − w); strength 0 is the skin itself.
std::uint32_t comeSullaPelle(std::uint32_t colore, double forza);

// The forearm skin of the sleeve arm in the sleeve stencil pose, or none.
std::optional<PelleDellArto> _pelleDellAvambraccio(const MagliaGlb& maglia);

// The sight lines of the side lesson over the body: an eye beside each upper arm looking at
// it, left out when the eye lies behind the body or too near its tip.
void disegnaChiGuarda(Canvas& canvas, QSizeF misura, const MagliaGlb& maglia, const CameraMaglia& camera,
                      std::uint32_t colore, const std::vector<SguardoSulBraccio>& sguardi);

// The sight lines of a mesh, computed once for as long as the mesh's positions live.
class SguardiInCache {
 public:
  const std::vector<SguardoSulBraccio>& per(const MagliaGlb& maglia);
  int calcolati() const { return calcolati_; }

 private:
  std::weak_ptr<const std::vector<float>> posizioni_;
  std::vector<SguardoSulBraccio> sguardi_;
  int calcolati_ = 0;
};

// Holds one child and lays it out as the child, but asks for a height of `altezza` (160
// unless set) and no width, whatever the child asks: the figure takes the free height it is
// given.
class FiguraDaDito : public QWidget {
  Q_OBJECT
 public:
  explicit FiguraDaDito(QWidget* figlio, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {0, altezza_}; }
  QSize minimumSizeHint() const override { return {0, altezza_}; }
  int altezza() const { return altezza_; }
  // Another height asks for a new layout; the same one does nothing.
  void setAltezza(int altezza);
  int layoutChiesti() const { return layoutChiesti_; }
  static constexpr int kAltezza = 160;

 private:
  int altezza_ = kAltezza;
  int layoutChiesti_ = 0;
};

// The area under the flat figure: shows `mostrato` but keeps the height of the largest of it
// and `riserva`, in a scroll view at least 96 high, so it does not jump when the message changes.
class SottoFigura : public QWidget {
  Q_OBJECT
 public:
  SottoFigura(QWidget* mostrato, const std::vector<QWidget*>& riserva, QWidget* parent = nullptr);
  QWidget* mostrato() const { return mostrato_; }
  // The tallest message at this width, never under 96; it may be squeezed down to 96.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {0, kMinima}; }
  static constexpr int kMinima = 96;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* mostrato_;
  QWidget* pila_ = nullptr;
  int larghezza_ = -1;
};

// Whether a pointer that went down at `da` and is now at `a` has started a drag: more than
// 1 logical pixel for a mouse, more than the touch slop (18) for a finger or a pen.
bool _trascinaDaDito(QPointF da, QPointF a, bool mouse);

// What a pose quiz area shows of its placements: the piece, the zone found right, the zone
// found wrong and the last result. A host that rebuilds the area of the same question (locked
// once it is answered) hands it the same state, so the lit zone and the piece stay.
struct PosaCorpoStato {
  using Esito = std::optional<std::pair<EsitoPosa, std::optional<ZonaCorpo>>>;
  PosaCorpoStato() = default;
  PosaCorpoStato(const PosaCorpoStato&) = delete;
  PosaCorpoStato& operator=(const PosaCorpoStato&) = delete;
  ~PosaCorpoStato();

  std::shared_ptr<OsservaPezzo> pezzo = std::make_shared<OsservaPezzo>();
  std::shared_ptr<OsservaZona> zonaAccesa = std::make_shared<OsservaZona>();
  std::shared_ptr<OsservaZona> sbagliata = std::make_shared<OsservaZona>();
  std::shared_ptr<ValueNotifier<Esito>> esito = std::make_shared<ValueNotifier<Esito>>();
};

// The pose quiz on the flat figure: a tap places a piece on a zone, a press and drag places
// it with a direction; each placement is judged at once and reported to `onEsito` (true
// when right, false for a wrong zone or direction, nothing when outside or without a
// direction). Once `risolta` the figure takes no input and the explanation shows below it.
class PosaCorpoArea : public QWidget {
  Q_OBJECT
 public:
  struct Ingressi {
    lezione::PosaCorpo bersaglio;
    std::uint32_t colore = 0xFF000000;
    std::function<void(bool)> onEsito;
    bool risolta = false;
    // Owned by the area.
    QWidget* spiegazione = nullptr;
    std::vector<QWidget*> testiRiserva;
    QString chiave;
    // None: the area keeps a state of its own.
    std::shared_ptr<PosaCorpoStato> stato;
  };
  using Esito = PosaCorpoStato::Esito;

  explicit PosaCorpoArea(Ingressi ingressi, QWidget* parent = nullptr);
  ~PosaCorpoArea() override;

  const OsservaPezzo& pezzo() const { return *stato_->pezzo; }
  const OsservaZona& zonaAccesa() const { return *stato_->zonaAccesa; }
  const OsservaZona& sbagliata() const { return *stato_->sbagliata; }
  const ValueNotifier<Esito>& esito() const { return *stato_->esito; }
  // The figure canvas, keyed "libro:posa.tocco".
  QWidget* figura() const { return figura_; }
  // The result text under the figure (none once solved).
  QLabel* risultato() const { return risultato_; }

  // The view and figure point of a position on the figure canvas; `vista` keeps the view.
  static std::optional<std::pair<VistaCorpo, QPointF>> _figura(
      QPointF posizione, QSizeF misura, std::optional<VistaCorpo> vista = std::nullopt);
  void _valuta(VistaCorpo vista, QPointF punto, std::optional<QPointF> direzione);
  // The pointer on the figure canvas.
  void _giu(QPointF posizione, bool mouse);
  void _muovi(QPointF posizione);
  void _su(QPointF posizione);

 private:
  QString testoDelRisultato(bool& enfatizzato, QString& chiave) const;
  void aggiornaRisultato();

  Ingressi in_;
  std::shared_ptr<PosaCorpoStato> stato_;
  std::optional<std::pair<VistaCorpo, QPointF>> inizioTrascinamento_;
  std::optional<QPointF> giu_;
  bool mouse_ = true;
  bool trascinando_ = false;
  QWidget* figura_ = nullptr;
  QLabel* risultato_ = nullptr;
  ListenerSubscription ascolto_;
};

// The wrapped stencil plate's flat drawing: the forearm seen from the front and the bracelet
// (two edges, a zigzag, two seam marks) bending round it with the wrap amount; the part that
// goes behind the arm is drawn faint.
class StencilAvvoltoPainter {
 public:
  StencilAvvoltoPainter(std::shared_ptr<ValueNotifier<double>> avvolgi, std::uint32_t colore)
      : avvolgi_(std::move(avvolgi)), colore_(colore) {}
  void paint(Canvas& canvas, QSizeF misura) const;
  bool shouldRepaint(const StencilAvvoltoPainter& vecchio) const {
    return vecchio.avvolgi_ != avvolgi_ || vecchio.colore_ != colore_;
  }
  const std::shared_ptr<ValueNotifier<double>>& avvolgi() const { return avvolgi_; }

 private:
  std::shared_ptr<ValueNotifier<double>> avvolgi_;
  std::uint32_t colore_;
};

// The plate where a bracelet stencil wraps round the forearm of the 3D body: a 16:9 view of
// the body close on the forearm (the flat drawing until the body is ready) and a slider from
// flat (0) to wrapped (1), 0.6 when the plate opens.
class TavolaStencilAvvolto : public QWidget {
  Q_OBJECT
 public:
  explicit TavolaStencilAvvolto(std::uint32_t colore, TimerService* timers = nullptr,
                                QWidget* parent = nullptr);
  ~TavolaStencilAvvolto() override;

  ValueNotifier<double>& avvolgi() const { return *avvolgi_; }
  QSlider* cursore() const { return cursore_; }
  CorpoScuola3D* corpo3d() const { return corpo3d_; }
  QWidget* disegno() const { return disegno_; }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::shared_ptr<ValueNotifier<double>> avvolgi_;
  // Mirrors the amount for the body view, which reads an optional progress.
  std::shared_ptr<ValueNotifier<std::optional<double>>> avanzamento_;
  CorpoScuola3D* corpo3d_ = nullptr;
  QWidget* disegno_ = nullptr;
  QSlider* cursore_ = nullptr;
  ListenerSubscription ascolto_;
};

// A body plate of the course in one mode. `prova` shows the flat figure alone.
class TavolaCorpo : public QWidget {
  Q_OBJECT
 public:
  TavolaCorpo(ModoCorpo modo, std::uint32_t colore, TimerService* timers = nullptr,
              QWidget* parent = nullptr);
  ~TavolaCorpo() override;

  ModoCorpo modo() const { return modo_; }
  OsservaZona& scelta() const { return *scelta_; }
  QLabel* testo() const { return testo_; }
  QWidget* figura() const { return figura_; }
  // None in `prova`.
  CorpoScuola3D* corpo3d() const { return corpo3d_; }
  // The caption's rich text for a selection.
  static QString didascalia(ModoCorpo modo, std::uint32_t colore, const ZonaDellaVista& scelta);

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* _conCorpo3D(QWidget* figura, TimerService* timers);

  ModoCorpo modo_;
  std::uint32_t colore_;
  std::shared_ptr<OsservaZona> scelta_;
  QWidget* figura_ = nullptr;
  CorpoScuola3D* corpo3d_ = nullptr;
  QLabel* testo_ = nullptr;
  ListenerSubscription ascolto_;
};

class TavolaDimensione : public QWidget {
  Q_OBJECT
 public:
  explicit TavolaDimensione(std::uint32_t colore, QWidget* parent = nullptr);
  ~TavolaDimensione() override;

  ValueNotifier<double>& anni() { return *anni_; }
  QLabel* testo() const { return testo_; }
  QSlider* cursore() const { return cursore_; }
  QWidget* disegno() const { return disegno_; }
  // The painter the drawing shows now.
  const DimensionePainter& painter() const { return painter_; }
  // The label's text for a number of years.
  static QString testoAnni(double anni);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::uint32_t colore_;
  std::shared_ptr<ValueNotifier<double>> anni_;
  DimensionePainter painter_;
  ListenerSubscription ascolto_;
  QWidget* disegno_ = nullptr;
  QLabel* testo_ = nullptr;
  QSlider* cursore_ = nullptr;
};

}  // namespace orv::ui
