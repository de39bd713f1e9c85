#pragma once

// The still page of the mannequin section: the 820 × 1080 design page scaled to fit the
// zone area left of the layer column, holding the card of the zone it lists (the rig zone
// alone), with the zone area, scale and column laid out from the available size.

#include <QPointer>
#include <QWidget>
#include <cstdint>

#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_workspace_modes.h"

namespace orv::ui {

class ManichinoPaginaFerma : public QWidget {
  Q_OBJECT
 public:
  explicit ManichinoPaginaFerma(std::uint32_t accent, QWidget* parent = nullptr);

  // The zone card the page shows, laid into the page box.
  void setZoneCard(QWidget* card);
  QWidget* zoneCard() const { return card_.data(); }
  ManichinoPageLayout layout() const { return manichinoPageLayout(width(), height()); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void dispone();

  std::uint32_t accent_;
  QPointer<QWidget> card_;
};

}  // namespace orv::ui
