#pragma once

// The line check of the stencil print tab: measures the selected design at its real size,
// finds the lines thinner than a stencil transfer keeps, says how many there are and how
// thin the thinnest is, and lays those lines in red over the design on the canvas while
// the check is shown.

#include <qcoro/qcorotask.h>

#include <QImage>
#include <QSizeF>
#include <QWidget>
#include <memory>
#include <optional>

#include "orv_canvas_ui/src/features/design/stencil/linee_sottili.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"

class QLabel;

namespace orv::ui {

// The measured picture, the red picture of its thin lines and the finder's answer (none
// when the design cannot be measured at that resolution).
struct EsitoControlloLinee {
  QImage immagine;
  std::optional<QImage> rossa;
  std::optional<LineeSottili> linee;
};

// The thin lines of the mask in red, each pixel grown by raggioMascheraRossa.
QImage immagineRossa(const LineeSottili& linee);
// A design of `cm` resampled to 12 pixels a millimetre (at most 2400 pixels long), searched
// for thin lines and, when it has some, drawn in red. Pure: it runs on a worker.
EsitoControlloLinee controllaLinee(const QImage& design, QSizeF cm);

class StencilControlloLinee final : public QWidget {
  Q_OBJECT
 public:
  explicit StencilControlloLinee(std::shared_ptr<DesignScreenBridge> bridge, QWidget* parent = nullptr);
  ~StencilControlloLinee() override;

  bool lavora() const { return lavora_; }
  const std::optional<EsitoControlloLinee>& esito() const { return esito_; }
  // The check itself, started when the view is made; done when it ends.
  QCoro::Task<void> _controlla();

 private:
  void mostraVerdetto();
  void _mettiSulFoglio();

  std::shared_ptr<DesignScreenBridge> bridge_;
  std::optional<EsitoControlloLinee> esito_;
  bool lavora_ = true;
  std::shared_ptr<const DesignScreenBridge::VistaSopraSelezione> builder_;
  QWidget* verdetto_ = nullptr;
  std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
};

}  // namespace orv::ui
