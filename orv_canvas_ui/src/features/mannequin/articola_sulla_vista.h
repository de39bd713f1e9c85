#pragma once

// ArticolaSullaVista: the overlay that poses a body view by its joints: a handle on every
// joint of the skinned mesh, projected into the view; dragging one bends (up and down) or
// twists (left and right) that joint within its limits and hands the pose to the view. It
// takes every pointer on the view while shown, so the view does not turn meanwhile. The
// articulation belongs to the view (one at a time, gone with it) and starts at rest for
// each new mesh.

#include <QPointF>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/mannequin/maglia_interna.h"
#include "orv_design_core/src/corpo/articola_interno.h"
#include "orv_design_core/src/surface/canvas.h"

namespace orv::ui {

struct Maniglia {
  QString osso;
  QPointF punto;
  friend bool operator==(const Maniglia&, const Maniglia&) = default;
};

// The painter of the handles: filled circles (the selected joint larger, in yellow) with a
// white outline.
class Maniglie {
 public:
  static constexpr double kRaggio = 7;
  static constexpr double kRaggioScelta = 9;

  Maniglie(std::vector<Maniglia> maniglie, std::optional<QString> scelta)
      : maniglie_(std::move(maniglie)), scelta_(std::move(scelta)) {}
  void paint(Canvas& canvas) const;
  bool shouldRepaint(const Maniglie& precedente) const;

 private:
  std::vector<Maniglia> maniglie_;
  std::optional<QString> scelta_;
};

class ArticolaSullaVista : public QWidget {
  Q_OBJECT
 public:
  static constexpr double kPresa = 72;

  explicit ArticolaSullaVista(MagliaInterna& vista, QWidget* parent = nullptr);
  ~ArticolaSullaVista() override;

  // The view's articulation, built at rest when it has none or one for another mesh; none
  // without a mesh or without a usable skin.
  static std::shared_ptr<ArticolaInterno> di(MagliaInterna& vista);
  // All angles back to 0 when there is an articulation, and the view at rest in any case.
  static void azzera(MagliaInterna& vista);
  // The handles of the view's joints, those that do not project left out.
  static std::vector<Maniglia> maniglie(MagliaInterna& vista);
  // The nearest handle within 72 px (the later one on equal distance), or none.
  static std::optional<QString> vicina(const std::vector<Maniglia>& maniglie, QPointF punto);

  const std::optional<QString>& scelta() const { return scelta_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void scegli(QPointF punto);
  void trascina(QPointF punto);
  void lascia();

  MagliaInterna& vista_;
  ChangeNotifier::ListenerId ascolto_ = 0;
  std::optional<QString> scelta_;
  QPointF ultimo_;
};

}  // namespace orv::ui
