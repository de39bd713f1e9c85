#pragma once

// The still page of the mannequin section: the 820 × 1080 design page scaled to fit the
// zone area left of the layer column, holding the card of the zone it lists (the rig zone
// alone), with the zone area, scale and column laid out from the available size. Its top
// row holds the zone switch and, on a narrow page, the layers button that shows and hides
// the layer column; on a wide page the column always shows.

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "orv_canvas_ui/src/features/design/workspace/manichino/manichino_workspace_modes.h"

class QScrollArea;

namespace orv::ui {

class _TastoLivelli;

// The zones the still page lists: the rig zone alone.
const std::vector<ManichinoMotherZone>& manichinoPageZones();

class ManichinoPaginaFerma : public QWidget {
  Q_OBJECT
 public:
  // The zone switch: one pill per listed zone, the active one filled with the accent colour;
  // a tap on another calls `onSelectZone`.
  class _Segmento : public QWidget {
   public:
    _Segmento(std::uint32_t accent, QWidget* parent = nullptr);
    void setZone(ManichinoMotherZone active, std::function<void(ManichinoMotherZone)> onSelectZone);
    ManichinoMotherZone active() const { return active_; }
    void tap(ManichinoMotherZone zone);
    QSize sizeHint() const override;

   protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

   private:
    QRectF pill(int index) const;

    std::uint32_t accent_;
    ManichinoMotherZone active_ = ManichinoMotherZone::rig;
    std::function<void(ManichinoMotherZone)> onSelectZone_;
  };

  explicit ManichinoPaginaFerma(std::uint32_t accent, QWidget* parent = nullptr);

  // The zone card the page shows, laid into the page box.
  void setZoneCard(QWidget* card);
  QWidget* zoneCard() const { return card_.data(); }
  // The active zone's layer panel, in the scrollable layer column.
  void setLayerPanel(QWidget* panel);
  QWidget* layerPanel() const { return panel_.data(); }
  // The column holding the layer panel (a scroll area), hidden on a narrow page until the
  // layers button opens it.
  QWidget* layerColumn() const;
  void setZone(ManichinoMotherZone active, std::function<void(ManichinoMotherZone)> onSelectZone);
  _Segmento* segmento() const { return segmento_; }
  _TastoLivelli* layersButton() const { return layersButton_; }
  bool layersOpen() const { return layersOpen_; }
  void toggleLayers();
  ManichinoPageLayout layout() const { return manichinoPageLayout(width(), height()); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void dispone();

  std::uint32_t accent_;
  QPointer<QWidget> card_;
  QPointer<QWidget> panel_;
  QScrollArea* column_ = nullptr;
  _Segmento* segmento_ = nullptr;
  _TastoLivelli* layersButton_ = nullptr;
  bool layersOpen_ = false;
};

}  // namespace orv::ui
