#pragma once

// The merged-layer cache of a zoomed-out view: runs of quiet layers are composed once into
// pieces at screen resolution and blitted while nothing in them changes; layers a stroke
// is changing (without a stroke the active layer, where the next one goes), or that need
// effects a piece cannot hold, are drawn directly in their place.
// The view's frame is kept too, and drawn again only where layers' pixels changed while the
// view, the picture under it and the plan of pieces stand.

#include <QSize>
#include <QSizeF>
#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <vector>

#include "orv_design_core/src/gpu/motore/documento_gpu.h"
#include "orv_design_core/src/gpu/motore/quadro_tenuto.h"
#include "orv_design_core/src/gpu/motore/records/vista_sullo_schermo.h"

namespace orv {

// What a piece remembers of a layer to know whether it still shows it: visibility,
// opacity, blend, transform, images by identity, stroke state, tile counts, the mask's
// own state and the placed images.
std::vector<std::uint64_t> statoDiDisegno(const LivelloGpu& livello);

class LivelliUniti {
 public:
  static constexpr std::int64_t tettoByte = 134'217'728;
  static constexpr std::int64_t riposoDopoAvvisoMicros = 30'000'000;
  // A steady clock in microseconds: a change of the wall clock must not stretch the rest.
  using Orologio = std::function<std::int64_t()>;

  explicit LivelliUniti(Orologio adesso = {});
  ~LivelliUniti() { butta(); }

  void disegna(TelaGpu& tela, const DocumentoGpu& documento, QSizeF misura, bool inMovimento,
               const VistaSulloSchermo& vista, double scala, const LivelloGpuPtr& dalVivo);
  // The engine view's picture of a canvas of `canvas` device pixels: `sotto` (a picture of
  // that size, or none for a clear canvas) under the document drawn through `t`. Zoomed out
  // the pieces draw it into a new image; otherwise the kept frame, redrawn only where the
  // document changed, is the picture (valid until the next call). A document that draws
  // nothing gives `sotto` itself, when it is of the canvas's size, and keeps no frame.
  GpuImage quadroDellaVista(QSize canvas, const QTransform& t, const DocumentoGpu& documento, QSizeF misura,
                            bool inMovimento, const VistaSulloSchermo& vista, double scala,
                            const LivelloGpuPtr& dalVivo, const GpuImage& sotto);
  void butta();
  // Off for 30 seconds after the system warned of memory pressure.
  void riposa();
  bool aRiposo() const { return finoA_ && adesso_() < *finoA_; }
  int tenuti() const { return static_cast<int>(pezzi_.size()); }
  // The pieces' images, then the kept frame's.
  std::vector<GpuImage> immagini() const;
  const QuadroTenuto& quadro() const { return quadro_; }
  // Where the last quadroDellaVista drew in the picture it returned, in its device pixels,
  // when that picture is the one the call before returned, drawn again in place; none when
  // it was drawn whole or is a new picture.
  const std::optional<QRect>& ridisegnoInPosto() const { return inPosto_; }
  // How many pieces of this size the byte budget allows.
  static int pezziConsentiti(QSize misura);

 private:
  struct Pezzo {
    std::vector<LivelloGpuPtr> livelli;
    std::vector<std::vector<std::uint64_t>> stati;
    GpuImage immagine;
    QPoint offset;
    VistaSulloSchermo vista;
    bool usato = false;
    bool stessoContenuto(const std::vector<LivelloGpuPtr>& run,
                         const std::vector<std::vector<std::uint64_t>>& s) const {
      return livelli == run && stati == s;
    }
  };
  void _posa(TelaGpu& tela, const std::vector<LivelloGpuPtr>& run, const QRectF& r,
             const VistaSulloSchermo& vista, bool inMovimento, double scala);
  Pezzo& _componi(const std::vector<LivelloGpuPtr>& run, std::vector<std::vector<std::uint64_t>> stati,
                  const QRectF& r, const VistaSulloSchermo& vista, double scala);
  // The zoomed-out frame: the kept one, drawn again where it must be, or a new one.
  GpuImage _quadroDeiPezzi(QSize canvas, const QTransform& t, const DocumentoGpu& documento, QSizeF misura,
                           bool inMovimento, const VistaSulloSchermo& vista, double scala,
                           const LivelloGpuPtr& dalVivo, const GpuImage& sotto);
  // The shape of the plan a frame draws by: which layers are drawn directly (also set in
  // `diretti`, by position in the document), which runs are laid from pieces.
  std::vector<std::uint64_t> _piano(const DocumentoGpu& documento, QSizeF misura,
                                    const VistaSulloSchermo& vista, const LivelloGpuPtr& dalVivo,
                                    std::vector<bool>& diretti) const;

  // What the kept zoomed-out frame was drawn from.
  struct Tenuto {
    struct Visto {
      std::weak_ptr<LivelloGpu> livello;
      ImpostazioniDelQuadro impostazioni;
      LivelloGpu::FotoPixel pixel;
    };
    GpuImage immagine;
    QSize canvas;
    QTransform t;
    QSizeF misura;
    bool inMovimento = false;
    VistaSulloSchermo vista;
    std::uint64_t scala = 0;
    // The picture under's serial (0 for none): the picture goes when its owner lets it go.
    std::uint64_t sotto = 0;
    std::vector<std::uint64_t> piano;
    std::vector<Visto> visti;
  };
  Tenuto tenuto_;
  std::optional<QRect> inPosto_;

  Orologio adesso_;
  std::optional<std::int64_t> finoA_;
  std::list<Pezzo> pezzi_;
  QuadroTenuto quadro_;
};

}  // namespace orv
