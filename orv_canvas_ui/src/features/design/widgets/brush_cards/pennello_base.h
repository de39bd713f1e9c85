#pragma once

// The two sections of the brush card that set a brush's base settings: `PennelloBase` (pen
// size, opacity, line correction, hand weight and saved sizes) and `PennelloPressione` (the
// pressure curve and how speed and tilt change the width), with the labelled slider row and
// the pill chip they share, and the one millimetre formatter of the editor. Both follow
// every change of the base settings in place, so a slider keeps its drag.

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "platform/src/base/change_notifier.h"

class QLabel;

namespace orv::ui {

class CambioAnimato;

class CurvaManoEditor;
class CursoreContinuo;
class RigaACapo;

// Millimetres without unit: one decimal from 1 mm up, else two with one trailing zero
// dropped; a decimal comma unless the language code, up to its first "-" or "_", is "en".
QString scriviMm(const QString& languageCode, double mm);
// The logarithmic size slider over 0.5..200 px: 10 px is its middle.
double penna01DaPx(double px);
double pennaPxDa01(double position);
// The value, or 0 when its magnitude is below 0.03.
double _aZero(double value);

// A label and a value text over a slider 0..1, with an optional help line under it.
class PennelloRiga final : public QWidget {
  Q_OBJECT

 public:
  PennelloRiga(const QString& chiave, const QString& etichetta, std::function<void(double)> onMove,
               QWidget* parent = nullptr);
  // Position clamped to 0..1; no help hides the help line.
  void mostra(const QString& valore, double posizione, const std::optional<QString>& aiuto);
  QString valore() const;
  std::optional<QString> aiuto() const;
  CursoreContinuo* cursore() const { return cursore_; }

 private:
  QLabel* valore_;
  QLabel* aiuto_;
  CursoreContinuo* cursore_;
};

// A pill-shaped choice: filled in the accent colour when selected.
class PennelloChip final : public QWidget {
  Q_OBJECT

 public:
  PennelloChip(const QString& etichetta, bool selezionato, std::function<void()> onTap,
               QWidget* parent = nullptr);
  void setSelezionato(bool selezionato);
  bool selezionato() const { return selezionato_; }
  const QString& etichetta() const { return etichetta_; }
  QSize sizeHint() const override;
  // A change of selection takes this long to show.
  static constexpr int kCambioMs = 100;
  // How selected the chip looks: 0 not, 1 fully, between while it changes.
  double aspetto() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QString etichetta_;
  bool selezionato_;
  std::function<void()> onTap_;
  CambioAnimato* cambio_;
};

class PennelloBase final : public QWidget {
  Q_OBJECT

 public:
  struct Input {
    QString brushId;
    // Pixels.
    double penWidth = 10;
    std::optional<double> pxPerMm;
    std::function<void(double)> onPenWidth;
    double penOpacity = 1;
    std::function<void(double)> onOpacity;
    // 0..0.95 in use.
    double correzione = 0.35;
    std::function<void(double)> onCorrezione;
    bool showSize = true;
  };

  explicit PennelloBase(Input input, QWidget* parent = nullptr);
  // New values from the card; the rows follow them in place.
  void aggiorna(Input input);
  // The current size in millimetres; none without a scale.
  std::optional<double> mmCorrenti() const;

 private:
  void _aggiorna();
  void _misure();

  Input input_;
  PennelloRiga* dimensione_;
  PennelloRiga* opacita_;
  PennelloRiga* correzione_;
  std::vector<PennelloChip*> mani_;
  QWidget* misureBlocco_;
  QWidget* misure_ = nullptr;
  std::vector<double> misureMostrate_;
  std::optional<double> mmMostrati_;
  ListenerSubscription ascolto_;
};

class PennelloPressione final : public QWidget {
  Q_OBJECT

 public:
  explicit PennelloPressione(const QString& brushId, QWidget* parent = nullptr);
  CurvaManoEditor* editor() const { return editor_; }

 private:
  void _aggiorna();

  QString brushId_;
  QWidget* dritta_;
  CurvaManoEditor* editor_;
  PennelloRiga* velocita_;
  PennelloRiga* inclinazione_;
  ListenerSubscription ascolto_;
};

}  // namespace orv::ui
