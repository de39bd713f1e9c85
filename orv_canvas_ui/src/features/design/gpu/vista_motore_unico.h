#pragma once

// The screen element that shows one in-process engine: a widget whose box lays the engine's
// composed document over its area at the screen's resolution, repainting when the engine
// changes, when the zoom crosses the filtered view and once when a pan or zoom has come to
// rest. It takes no pointer input.
//
// A widget cannot be transformed, so the box need not be the widget: the owner may give it
// a box of its own size placed by a transform inside the widget (the canvas under the
// view's pan and zoom), and pictures the CPU paints under and over the engine, so one frame
// shows the whole stack and what the engine does not draw yet is not hidden by it.
//
// The engine composes in its own context; the widget reads back only the pixels that
// changed into the picture it keeps, lays the CPU's pictures over them there and is painted
// as any other widget, so the window stays a plain raster window and a frame sends only
// what changed to the screen. The engine's picture is composed again only when the engine,
// the box or the picture under it changed: a new picture over it, or a move of the hover
// ring, lays the kept one again.

#include <QImage>
#include <QLabel>
#include <QRegion>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "orv_canvas_ui/src/features/design/gpu/render_tela_motore_unico.h"
#include "orv_design_core/src/gpu/motore/gpu_image.h"

namespace orv::ui {

class VistaMotoreUnico : public QWidget {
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
  // (premultiplied); a null image draws nothing. The picture under is let go once the
  // engine's context holds its upload.
  void impostaStrati(QImage sotto, QImage sopra);
  // A new picture over the engine; the one under stays.
  void impostaSopra(QImage sopra);
  // The hover ring, laid over everything with its top-left corner at `dove` (device pixels
  // of this widget); a null image draws none.
  void impostaAnello(QImage anello, QPoint dove);
  // The cache key of the picture under the engine it was given (0 for none).
  qint64 chiaveDelSotto() const { return chiaveSotto_; }
  const QImage& sopra() const { return sopra_; }
  const QImage& anello() const { return anello_; }
  QPoint doveLAnello() const { return doveAnello_; }
  int dipinti() const { return dipinti_; }
  // Paints that composed the engine's picture again (the others laid the kept one).
  int composti() const { return composti_; }
  // The device pixels the last paint laid again.
  const QRegion& ultimoRidisegno() const { return ridisegnato_; }
  // What the widget shows now (device pixels, opaque): a frame still due is made first.
  QImage grabFramebuffer();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // Asks for a frame, made once this turn of the event loop is over.
  void chiediQuadro();
  // Makes the frame: composes the engine's picture where due, lays the pictures again where
  // they changed into the kept picture, and asks for those pixels to be painted.
  void faiIlQuadro();
  void dopoIlFotogramma();
  void mostraRiga();
  // The engine over the CPU's picture under it, as one picture of w × h device pixels.
  GpuImage componiIlQuadro(int w, int h, const std::optional<RenderTelaMotoreUnico::Passata>& passata);
  // The device pixels the engine's new picture differs in from the last one.
  QRegion dannoDelComposto(const GpuImage& nuovo, int w, int h) const;
  // The box of the widget's device pixels the hover ring takes.
  QRect boxDellAnello() const;
  // Asks for a frame that composes the engine's picture again.
  void ricomponi();

  std::unique_ptr<RenderTelaMotoreUnico> tela_;
  // The engine's picture the last frame laid; released when the next one replaces it.
  GpuImage quadro_;
  // What the widget shows, in device pixels.
  QImage schermo_;
  std::vector<std::function<void()>> dopo_;
  std::optional<QSizeF> riquadro_;
  // The picture under the engine until its upload; its key stays.
  QImage sotto_;
  qint64 chiaveSotto_ = 0;
  bool sottoDaCaricare_ = false;
  QImage sopra_;
  QImage anello_;
  QPoint doveAnello_;
  // The picture under the engine on the GPU, uploaded again only when it changes.
  GpuImage sottoCaricato_;
  // Whether quadro_ must be composed again, and the figures it was composed with.
  bool daRicomporre_ = true;
  std::optional<RenderTelaMotoreUnico::Passata> passataComposta_;
  // The device pixels to lay again at the next frame; all of them when tutto_.
  QRegion danno_;
  bool tutto_ = true;
  QRegion ridisegnato_;
  bool quadroInCoda_ = false;
  bool dopoInCoda_ = false;
  QLabel* riga_ = nullptr;
  ChangeNotifier::ListenerId ascoltoRiga_ = 0;
  int dipinti_ = 0;
  int composti_ = 0;
};

}  // namespace orv::ui
