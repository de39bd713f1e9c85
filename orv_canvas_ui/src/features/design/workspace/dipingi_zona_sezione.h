#pragma once

// The zone painting of the AI edit panel: the section's switch, undo and clear, the brush
// size, and the overlay laid over the selected image that paints the zone where the finger
// goes, in coordinates of the image's box.

#include <QSizeF>
#include <QWidget>
#include <memory>

#include "orv_design_core/src/photo/zona_maschera.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

struct DesignScreenBridge;

// Paints the zone's strokes red-orange at 30 % with a solid outline; nothing without strokes.
class PittoreZona {
 public:
  static void paint(QPainter& painter, QSizeF size, const ZonaMaschera& zona);
};

// Over the selected image: draws the zone, and while painting is on takes the pointer, a
// press or tap starting a stroke and a drag growing it.
class ZonaSulFoglio : public QWidget {
  Q_OBJECT
 public:
  ZonaSulFoglio(ProviderContainer& container, QSizeF size, std::shared_ptr<DesignScreenBridge> bridge,
                QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool dipinge() const;

  ProviderContainer& container_;
  QSizeF size_;
  std::shared_ptr<DesignScreenBridge> bridge_;
  ProviderSubscription zonaSub_, accesoSub_;
};

class DipingiZonaSezione : public QWidget {
  Q_OBJECT
 public:
  DipingiZonaSezione(ProviderContainer& container, QWidget* parent = nullptr);
  ~DipingiZonaSezione() override;

  // Puts the overlay over the selected image after the first frame; takes it away after the
  // frame the section goes in, unless another panel's overlay took its place.
  void _mettiSulFoglio();
  void _togliDalFoglio();

 private:
  void aggiorna();

  ProviderContainer& container_;
  std::shared_ptr<DesignScreenBridge> bridge_;
  std::shared_ptr<const std::function<QWidget*(QSizeF)>> builder_;
  QWidget* righe_ = nullptr;
  ProviderSubscription zonaSub_, accesoSub_, pennelloSub_;
};

}  // namespace orv::ui
