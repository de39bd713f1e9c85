#pragma once

// The screen element that shows one in-process engine: an OpenGL widget whose box lays the
// engine's composed document over its area at the screen's resolution, repainting when
// the engine changes, when the zoom crosses the filtered view and once when a pan or zoom
// has come to rest. It takes no pointer input.
//
// A widget cannot be transformed, so the box need not be the widget: the owner may give it
// a box of its own size placed by a transform inside the widget (the canvas under the
// view's pan and zoom), and pictures the CPU paints under and over the engine, so one frame
// shows the whole stack and what the engine does not draw yet is not hidden by it.

#include <QLabel>
#include <QOpenGLTextureBlitter>
#include <QOpenGLWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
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
  // The box's logical size and its transform into this widget (column-major, logical
  // pixels). Until it is set the box is the widget itself.
  void impostaRiquadro(QSizeF dimensione, const std::array<double, 16>& m);
  // What the CPU paints under and over the engine, at this widget's device pixels
  // (premultiplied); a null image draws nothing.
  void impostaStrati(QImage sotto, QImage sopra);
  const QImage& sotto() const { return sotto_; }
  const QImage& sopra() const { return sopra_; }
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
  // The engine, then the CPU pictures around it, into one picture of w × h device pixels.
  GpuImage componiIlQuadro(int w, int h, const std::optional<RenderTelaMotoreUnico::Passata>& passata);
  static void caricaStrato(const QImage& immagine, GpuImage& caricata, qint64& chiave);

  std::unique_ptr<RenderTelaMotoreUnico> tela_;
  QOpenGLTextureBlitter blitter_;
  // The picture the last frame showed; released when the next one replaces it.
  GpuImage quadro_;
  std::vector<std::function<void()>> dopo_;
  std::optional<QSizeF> riquadro_;
  QImage sotto_;
  QImage sopra_;
  // The CPU pictures on the GPU, uploaded again only when their pixels change.
  GpuImage sottoCaricato_;
  GpuImage sopraCaricato_;
  qint64 chiaveSotto_ = 0;
  qint64 chiaveSopra_ = 0;
  QLabel* riga_ = nullptr;
  ChangeNotifier::ListenerId ascoltoRiga_ = 0;
  int dipinti_ = 0;
};

}  // namespace orv::ui
