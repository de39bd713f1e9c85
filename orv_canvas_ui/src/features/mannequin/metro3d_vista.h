#pragma once

// What the 3D tape and the zone cut show over a body view: the tape's rings, length line
// and labels (`DisegnoMetro`, painted by `disegnaMetro`) with its sliding handle, the
// zone's two rings with a handle each, the readings card under the view, and the handle
// that slides a ring along the limb one section per step of screen movement.

#include <QLabel>
#include <QLineEdit>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/mannequin/metro3d_stato.h"
#include "orv_design_core/src/corpo/camera_maglia.h"

class QPainter;

namespace orv::ui {

struct EtichettaMetro {
  QPointF posizione;
  QString testo;
  std::optional<QString> seconda;
  // The box to the right of the position, else ending at it.
  bool aDestra = true;
};

// The view direction from one axis point to another, the pixels one section step covers
// between them (k steps apart) and the steps a drag offset makes along it, truncated.
struct PassiLungoAsse {
  QPointF direzione{0, -1};
  double pxPerPasso = 0;
  int segno = 1;

  static PassiLungoAsse tra(QPointF da, QPointF a, std::int64_t passi, int segno = 1);
  std::int64_t passiPer(QPointF offset) const;
};

struct DisegnoMetro {
  std::vector<QPointF> anelloBase;
  std::vector<QPointF> anelloManiglia;
  QPointF fronteBase;
  QPointF fronteManiglia;
  std::vector<EtichettaMetro> etichette;
  QPointF maniglia;
  PassiLungoAsse passi;

  // The geometry must have at least 2 sections.
  static DisegnoMetro di(const MagliaGlb& maglia, QSizeF vista, const CameraMaglia& camera,
                         const GeometriaMetro& geometria, const Metro3dStato& stato);
  std::int64_t passiPer(QPointF offset) const { return passi.passiPer(offset); }
};

// One decimal; a comma for the decimal point unless the language is English.
QString cmTesto(double valore);
// The 64 outline points of a section projected; an unprojectable point at (0, 0).
std::vector<QPointF> anelloSullaVista(const SezioneMetro& sezione, const MagliaGlb& maglia, QSizeF vista,
                                      const CameraMaglia& camera);
// The first point of largest x.
QPointF piuADestra(const std::vector<QPointF>& punti);
void disegnaMetro(QPainter& p, const DisegnoMetro& disegno);

// A 44 × 44 touch area with a light dot in a blue ring. A drag adds up its movement and asks
// for the steps of the whole sum; when they are not 0 the action gets them and the sum
// starts again (the part beyond whole steps is dropped).
class ManigliaLungoAsse : public QWidget {
 public:
  ManigliaLungoAsse(const QString& chiave, std::function<std::int64_t(QPointF)> passi,
                    std::function<void(std::int64_t)> azione, QWidget* parent);
  void impostaPassi(std::function<std::int64_t(QPointF)> passi) { passi_ = std::move(passi); }
  void centraSu(QPointF punto);
  // One drag update (the mouse handlers and tests call it).
  void trascina(QPointF movimento);
  void inizia() { somma_ = {}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  std::function<std::int64_t(QPointF)> passi_;
  std::function<void(std::int64_t)> azione_;
  QPointF somma_;
  QPointF ultimo_;
};

// The readings card: "computing" until the geometry came, "nothing to measure" without
// sections, else the three fields and the line that says whether they agree.
class Metro3dCampi : public QWidget {
 public:
  Metro3dCampi(Metro3dStato& stato, QWidget* parent = nullptr);
  ~Metro3dCampi() override;

 private:
  void aggiorna();

  Metro3dStato& stato_;
  ChangeNotifier::ListenerId ascolto_ = 0;
  QLabel* avviso_;
  QWidget* campi_;
  QLineEdit* giroBase_;
  QLineEdit* giroLargo_;
  QLineEdit* lunghezza_;
  QLabel* riga_;
};

// Over a body view: draws without taking touches; its handles are children of the same
// parent (above it), so touches elsewhere reach the view underneath.
class SopraLaVista : public QWidget {
 public:
  SopraLaVista(MagliaInterna& modello, ChangeNotifier& stato, QWidget* parent);
  ~SopraLaVista() override;

 protected:
  virtual void aggiorna() = 0;
  void resizeEvent(QResizeEvent* event) override;
  void ascolta();

  MagliaInterna& modello_;

 private:
  ChangeNotifier& stato_;
  ChangeNotifier::ListenerId ascoltoModello_ = 0;
  ChangeNotifier::ListenerId ascoltoStato_ = 0;
};

class Metro3dSopra : public SopraLaVista {
 public:
  Metro3dSopra(MagliaInterna& modello, Metro3dStato& stato, QWidget* parent);
  ~Metro3dSopra() override;
  const std::optional<DisegnoMetro>& disegno() const { return disegno_; }
  ManigliaLungoAsse* maniglia() const { return maniglia_; }

 protected:
  void aggiorna() override;
  void paintEvent(QPaintEvent* event) override;

 private:
  Metro3dStato& stato_;
  std::optional<DisegnoMetro> disegno_;
  // Siblings over the view: the parent may delete them first.
  QPointer<ManigliaLungoAsse> maniglia_;
};

class Corpo3dZonaSopra : public SopraLaVista {
 public:
  Corpo3dZonaSopra(MagliaInterna& modello, Corpo3dZonaStato& stato, QWidget* parent);
  ~Corpo3dZonaSopra() override;
  ManigliaLungoAsse* manigliaDa() const { return da_; }
  ManigliaLungoAsse* manigliaA() const { return a_; }
  const std::vector<QPointF>& anelloDa() const { return anelloDa_; }
  const std::vector<QPointF>& anelloA() const { return anelloA_; }

 protected:
  void aggiorna() override;
  void paintEvent(QPaintEvent* event) override;

 private:
  Corpo3dZonaStato& stato_;
  std::vector<QPointF> anelloDa_;
  std::vector<QPointF> anelloA_;
  PassiLungoAsse passi_;
  QPointer<ManigliaLungoAsse> da_;
  QPointer<ManigliaLungoAsse> a_;
};

}  // namespace orv::ui
