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
//
// The engine's picture is composed again only when the engine, the box or the picture under
// it changed: a new picture over it, or a move of the hover ring, lays the kept one again.
// The widget keeps its pixels between paints, and a paint lays the pictures again only where
// they changed since the last one.

#include <QLabel>
#include <QOpenGLTextureBlitter>
#include <QOpenGLWidget>
#include <QRegion>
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
  // The hover ring, laid over everything with its top-left corner at `dove` (device pixels
  // of this widget); a null image draws none.
  void impostaAnello(QImage anello, QPoint dove);
  const QImage& sotto() const { return sotto_; }
  const QImage& sopra() const { return sopra_; }
  const QImage& anello() const { return anello_; }
  QPoint doveLAnello() const { return doveAnello_; }
  int dipinti() const { return dipinti_; }
  // Paints that composed the engine's picture again (the others laid the kept one).
  int composti() const { return composti_; }
  // The device pixels the last paint laid again.
  const QRegion& ultimoRidisegno() const { return ridisegnato_; }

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
  // Uploads the picture unless the upload holds it already; whether it uploaded.
  static bool caricaStrato(const QImage& immagine, GpuImage& caricata, qint64& chiave);
  // Lays an uploaded picture over the frame at `dove` (device pixels), blending.
  void posa(const GpuImage& immagine, QPoint dove, int w, int h);
  // The device pixels the engine's new picture differs in from the last one.
  QRegion dannoDelComposto(const GpuImage& nuovo, int w, int h) const;
  // The box of the widget's device pixels the hover ring takes.
  QRect boxDellAnello() const;
  // Asks for a paint that composes the engine's picture again.
  void ricomponi();

  std::unique_ptr<RenderTelaMotoreUnico> tela_;
  QOpenGLTextureBlitter blitter_;
  // The picture the last frame showed; released when the next one replaces it.
  GpuImage quadro_;
  std::vector<std::function<void()>> dopo_;
  std::optional<QSizeF> riquadro_;
  QImage sotto_;
  QImage sopra_;
  QImage anello_;
  QPoint doveAnello_;
  // The CPU pictures on the GPU, uploaded again only when their pixels change.
  GpuImage sottoCaricato_;
  GpuImage sopraCaricato_;
  GpuImage anelloCaricato_;
  qint64 chiaveSotto_ = 0;
  qint64 chiaveSopra_ = 0;
  qint64 chiaveAnello_ = 0;
  // Whether quadro_ must be composed again, and the figures it was composed with.
  bool daRicomporre_ = true;
  // The device pixels to lay again at the next paint; all of them when tutto_.
  QRegion danno_;
  bool tutto_ = true;
  QRegion ridisegnato_;
  std::optional<RenderTelaMotoreUnico::Passata> passataComposta_;
  QLabel* riga_ = nullptr;
  ChangeNotifier::ListenerId ascoltoRiga_ = 0;
  int dipinti_ = 0;
  int composti_ = 0;
};

}  // namespace orv::ui
