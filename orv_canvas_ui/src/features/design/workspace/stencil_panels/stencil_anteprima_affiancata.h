#pragma once

// The before-and-after preview of the stencil tool: the selected design's photo left of a
// divider the artist drags, and the hand stencil of it with the current parameters right
// of it, drawn at most 360 pixels on the long side.

#include <qcoro/qcorotask.h>

#include <QImage>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "orv_design_core/src/photo/stencil_manuale_params.h"

class QLabel;

namespace orv::ui {

struct DesignScreenBridge;

class StencilAnteprimaAffiancata final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kLatoMassimo = 360;

  StencilAnteprimaAffiancata(std::shared_ptr<DesignScreenBridge> bridge, StencilManualeParams parametri,
                             std::optional<QString> nota, QWidget* parent = nullptr);
  ~StencilAnteprimaAffiancata() override;

  // New parameters render at once.
  void setParametri(const StencilManualeParams& parametri);
  void setNota(const std::optional<QString>& nota);
  double split() const { return split_; }
  double scala() const { return scala_; }
  const std::optional<QImage>& sorgente() const { return sorgente_; }
  const std::optional<QImage>& stencil() const { return stencil_; }
  // Whether the source has been asked for and answered.
  bool cercata() const { return cercata_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QCoro::Task<void> _prendi();
  void _ridisegna();
  void dividiA(double x);

  std::shared_ptr<DesignScreenBridge> bridge_;
  StencilManualeParams parametri_;
  std::optional<QImage> sorgente_;
  std::optional<QImage> stencil_;
  double split_ = 0.5;
  double scala_ = 1;
  bool cercata_ = false;
  QWidget* riquadro_;
  QLabel* nota_;
  std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
};

}  // namespace orv::ui
