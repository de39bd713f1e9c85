#pragma once

// The screen element that shows one in-process engine: an OpenGL widget whose box lays the
// engine's composed document over its area at the screen's resolution, repainting when
// the engine changes, when the zoom crosses the filtered view and once when a pan or zoom
// has come to rest. It takes no pointer input.

#include <QLabel>
#include <QOpenGLTextureBlitter>
#include <QOpenGLWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "orv_canvas_ui/src/features/design/gpu/render_tela_motore_unico.h"
#include "orv_design_core/src/gpu/motore/gpu_image.h"

namespace orv::ui {

class VistaMotoreUnico : public QOpenGLWidget {
 public:
  // rigaDeiFotogrammi: show the last stroke's frame timing over the canvas.
  explicit VistaMotoreUnico(std::shared_ptr<MotoreGpu> motore, bool rigaDeiFotogrammi = false,
                            QWidget* parent = nullptr);
  ~VistaMotoreUnico() override;

  RenderTelaMotoreUnico& tela() { return *tela_; }
  void setMotore(std::shared_ptr<MotoreGpu> motore) { tela_->setMotore(std::move(motore)); }
  // The owner's transform from this widget to the screen (column-major, logical pixels),
  // without its own position; widgets know no render transform of their own.
  void impostaTrasformazione(const std::array<double, 16>& m) { tela_->setTrasformazione(m); }
  int dipinti() const { return dipinti_; }

 protected:
  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void dopoIlFotogramma();
  void mostraRiga();

  std::unique_ptr<RenderTelaMotoreUnico> tela_;
  QOpenGLTextureBlitter blitter_;
  // The picture the last frame showed; released when the next one replaces it.
  GpuImage quadro_;
  std::vector<std::function<void()>> dopo_;
  QLabel* riga_ = nullptr;
  ChangeNotifier::ListenerId ascoltoRiga_ = 0;
  int dipinti_ = 0;
};

}  // namespace orv::ui
