#pragma once

// The photo panel's more controls ("edita_piu_aperto"), shown while the session's
// `piuControlli` is on: highlights, shadows and warmth; hue, colourise and selective
// colour; the tone curve with its channel and presets; black and white; noise reduction;
// on an image the one-part zone tools, the fill of a spot and the light/dark map; and the
// invert button. Every control writes through the session; `aggiorna` shows the session
// again without taking a slider from under a dragging finger.

#include <QWidget>
#include <functional>
#include <vector>

#include "orv_design_core/src/photo/photo_adjustments.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace orv::ui {

class FotoCurvaGrafico;
class FotoParte;
class FotoProSession;
class FotoRegolaColore;
class FotoSlider;

// Fixed curves and mixes of the controls.
extern const MonoMix kMonoNeutro;
extern const MonoMix kMonoPelle;
extern const MonoMix kMonoRosso;
extern const MonoMix kMonoBlu;
extern const ToneKnots kCurvaS;
extern const ToneKnots kCurvaContrasto;
extern const ToneKnots kCurvaSbiadita;
extern const ToneKnots kCurvaInvertita;

// The master curve after the invert button: the identity when it is exactly the inverted
// line, otherwise the inverted line.
ToneKnots masterInvertito(const ToneKnots& master);
// The filters after the colourise switch: on puts in a hue of 30 when the hue is under
// 0.5 degrees either way; off keeps the hue.
PhotoFilters conColora(const PhotoFilters& filters, bool on);

// A compact action chip with a label and no icon; disabled without an action.
QPushButton* fotoChip(const char* labelKey, std::function<void()> action, QWidget* parent);
// Chips wrapping in rows, 6 px apart: three side by side at most, two when there are four.
QWidget* rigaChip(QWidget* parent, const std::vector<QPushButton*>& chips);

// The fill of a spot ("foto_riempi_buco"): enabled on a zone that selects something,
// while nothing runs and every change is applied.
class FotoRiempiBuco : public QWidget {
 public:
  FotoRiempiBuco(FotoProSession& session, std::function<void()> alRiempiBuco, QWidget* parent);
  void aggiorna();

 private:
  FotoProSession& session_;
  std::function<void()> alRiempiBuco_;
  QLabel* spiegazione_ = nullptr;
  QPushButton* riempi_ = nullptr;
};

class FotoPiuControlli : public QWidget {
 public:
  struct Props {
    FotoProSession* sessione = nullptr;
    // The lasso into the zone and the fill of a spot; none offers neither.
    std::function<void()> alLazo{};
    std::function<void()> alRiempiBuco{};
  };

  explicit FotoPiuControlli(Props props, QWidget* parent = nullptr);
  void aggiorna();
  // The lasso offered now, or none: its chip comes and goes with it.
  void setAlLazo(std::function<void()> alLazo);

 private:
  // A slider and how it reads the session.
  struct Cursore {
    FotoSlider* slider;
    std::function<void(FotoSlider&, const FotoProSession&)> mostra;
  };
  void titolo(const char* key);
  void cursoreParametro(const char* key, const char* label, const char* help, double PhotoEditParams::*value);
  void curva();
  void biancoNero();

  Props props_;
  std::vector<Cursore> cursori_;
  FotoRegolaColore* colore_ = nullptr;
  std::vector<QPushButton*> canali_;
  FotoCurvaGrafico* grafico_ = nullptr;
  QCheckBox* bn_ = nullptr;
  QWidget* bnPreset_ = nullptr;
  FotoParte* parte_ = nullptr;
  FotoRiempiBuco* riempi_ = nullptr;
  QCheckBox* mappa_ = nullptr;
};

}  // namespace orv::ui
