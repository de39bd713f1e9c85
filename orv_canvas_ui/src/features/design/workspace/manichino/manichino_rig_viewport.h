#pragma once

// The rig zone's viewport: a turning 28 × 28 spinner while the built-in body loads, then
// the lit body in its view on the dark ground, turned by a drag and zoomed by a pinch or
// the wheel. It owns the body's view model; the body loads the first time it is shown.

#include <QTimer>
#include <QWidget>
#include <memory>

#include "orv_canvas_ui/src/features/mannequin/maglia_interna.h"
#include "platform/src/base/alive_token.h"

class QLabel;

namespace orv::ui {

class MagliaInternaVista;

class ManichinoRigViewport : public QWidget {
  Q_OBJECT
 public:
  static constexpr std::uint32_t kAccento = 0xFF2563EB;
  static constexpr std::uint32_t kSfondo = 0xFF0B1220;
  static constexpr LuceMaglia kLuce{0.65, 0.85};

  explicit ManichinoRigViewport(TimerService& timers, QWidget* parent = nullptr);
  ~ManichinoRigViewport() override;

  MagliaInterna& corpo() { return *corpo_; }
  // The body's view once the body is loaded, else null.
  MagliaInternaVista* vista() const { return vista_; }
  bool inAttesa() const { return attesa_.isActive(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QCoro::Task<> apri();

  std::unique_ptr<MagliaInterna> corpo_;
  AliveFlag vivo_;
  MagliaInternaVista* vista_ = nullptr;
  QLabel* errore_ = nullptr;
  QTimer attesa_;
  int giro_ = 0;
  bool avviato_ = false;
};

}  // namespace orv::ui
