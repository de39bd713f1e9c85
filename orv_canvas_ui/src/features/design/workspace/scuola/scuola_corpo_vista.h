#pragma once

// The course's body plates: the 3D mannequin set up for one lesson (the zone map, ageing,
// flow, who sees which side, folds, sleeve surfaces) over the flat front-and-back figure it
// shows while loading, with the caption naming the zone tapped and its note; the zone tints
// and the sight lines of those lessons; and the size plate, the same rose at 3, 6 and 10 cm
// with a slider that adds years to the tattoo, thickening and blurring its lines.

#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_corpo_3d.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_corpo_avvolto_3d.h"
#include "orv_canvas_ui/src/features/design/workspace/scuola/scuola_tavole_corpo.h"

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
// How a tint looks on skin: the skin tone multiplied channel by channel by c·w + (1 − w).
std::uint32_t tintaSullaPelle(TintaZona tinta);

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
