#pragma once

// The zone painting of the AI edit panel: the section's switch, undo and clear, the brush
// size, and the overlay laid over the selected image that paints the zone where the finger
// goes, in coordinates of the image's box.

#include <QImage>
#include <QSizeF>
#include <QWidget>
#include <memory>

#include "orv_design_core/src/photo/zona_maschera.h"
#include "platform/src/provider_container.h"

namespace orv::ui {

struct DesignScreenBridge;

// Paints the zone's strokes red-orange at 30 % with a solid outline round their union;
// nothing without strokes. It keeps the picture it painted: when the zone has only grown
// since (a point added to the last stroke, or a stroke added), only the new piece is painted
// onto it, so a drag move costs the new segment rather than every stroke.
class PittoreZona {
 public:
  void paint(QPainter& painter, QSizeF size, const ZonaMaschera& zona);

 private:
  // Paints strokes from `primo`, the first of them from point `punto`, onto the kept images.
  void aggiungi(const ZonaMaschera& zona, std::size_t primo, std::size_t punto);
  void ricomponi(const QRect& where);

  QSize size_;
  double larghezza_ = 0;
  ZonaMaschera dipinta_;
  // The union of the strokes grown by half the outline, and shrunk by it: solid colour.
  QImage fuori_, dentro_;
  // The outline (`fuori_` less `dentro_`) with the translucent inside: what is shown.
  QImage quadro_;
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
  PittoreZona pittore_;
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

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void aggiorna();
  void tieniLAiuto();

  ProviderContainer& container_;
  std::shared_ptr<DesignScreenBridge> bridge_;
  std::shared_ptr<const std::function<QWidget*(QSizeF)>> builder_;
  QWidget* righe_ = nullptr;
  ProviderSubscription zonaSub_, accesoSub_, pennelloSub_;
};

}  // namespace orv::ui
