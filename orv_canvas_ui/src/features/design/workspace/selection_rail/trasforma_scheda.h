#pragma once

// The transform card of a selection: its mode chips (free, uniform, distort, the grid, wrap
// and shaping of an image, and mirror when a flip is offered) with the controls of the lit
// mode under them (the typed measures for free and uniform scaling), a cancel and done row
// while a deformation is pending, else a button that turns the selected texts into images,
// and a close button that never leaves a deformation pending.

#include <QColor>
#include <QFuture>
#include <QWidget>
#include <functional>
#include <optional>

#include "orv_canvas_ui/src/features/design/selection/misure_selezione.h"
#include "orv_design_core/src/canvas/geometry/griglia_deformazione.h"

class QVBoxLayout;

namespace orv::ui {

class TrasformaMisure;

enum class ModoTrasforma { libera, uniforme, distorci, griglia, avvolgi, modella, specchia };

class TrasformaScheda : public QWidget {
  Q_OBJECT
 public:
  struct Inputs {
    QColor accent{};
    bool imageModes = false;
    bool distortOn = false;
    std::function<void()> onClose{};
    std::function<void(bool)> onUniform{};
    std::function<void(bool)> onDistort{};
    std::function<void()> onFlipX{};
    std::function<void()> onFlipY{};
    // The editor's transform is free; setting it free (absent: no free chip).
    bool libera = false;
    std::function<void(bool)> onLibera{};
    // The selection's measures and typed measures applied to it; without both no fields.
    std::function<std::optional<MisureSelezione>()> misure{};
    std::function<bool(std::optional<double>, std::optional<double>, std::optional<double>, bool)>
        impostaMisure{};
    // A grid, wrap or shaping of the selected image is pending; each operation may be absent.
    bool piegaInCorso = false;
    std::function<void()> onGrid{};
    std::function<void(ParteDelCorpo part, double curvature)> onWrap{};
    std::function<void(GestoModella gesture)> onModella{};
    std::function<void(std::optional<double> size, std::optional<double> strength)> onModellaBrush{};
    // Set while the shaping tool is on.
    std::optional<GestoModella> gestoModella{};
    double modellaSize = 60;
    double modellaStrength = 0.3;
    // Bakes the pending deformation into the image, or drops it.
    std::function<void()> onConfirmGrid{};
    std::function<void()> onCancelGrid{};
    // The rectangle selection holds texts, which the last row offers to turn into images.
    bool selezioneHaTesti = false;
    std::function<QFuture<int>()> testoInImmagine{};
  };

  explicit TrasformaScheda(Inputs inputs, QWidget* parent = nullptr);

  // The editor's state anew: the chosen mode and the wrap's settings are kept, and the card
  // is rebuilt only when the chips, controls or end row it shows change.
  void setInputs(Inputs inputs);
  // The chip shown lit: shaping while its tool is on, the wrap or the grid while one is
  // pending, else mirror when chosen, else the editor's mode (distort, free, uniform).
  ModoTrasforma highlighted() const;
  ParteDelCorpo bodyPart() const { return parte_; }
  // The measure fields of free and uniform scaling; none in other modes or without measures.
  TrasformaMisure* misure() const { return misure_; }
  double curvature() const { return curvatura_; }

 private:
  void rebuild();
  void scegli(ModoTrasforma mode);
  // Ends the pending deformation, baked or dropped.
  void fine(bool apply);
  void chiudi();
  void wrapNow();
  void addControls(QVBoxLayout* rows);
  void addEndRow(QVBoxLayout* rows);
  void addTestoInImmagine(QVBoxLayout* rows);
  void addMisure(QVBoxLayout* rows, bool libera);
  // What the measure fields are given now.
  std::optional<MisureSelezione> misureOra() const;

  Inputs inputs_;
  std::optional<ModoTrasforma> chosen_;
  ParteDelCorpo parte_ = ParteDelCorpo::avambraccio;
  double curvatura_ = 0.5;
  QWidget* body_ = nullptr;
  TrasformaMisure* misure_ = nullptr;
  QVBoxLayout* column_;
};

}  // namespace orv::ui
