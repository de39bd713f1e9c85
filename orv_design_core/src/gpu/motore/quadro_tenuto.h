#pragma once

// The engine's last frame at screen resolution, kept with the composite of the layers under
// the active one. A frame redraws only where layers changed since the last one (their
// tiles tell where), and there only the active layer and those above it, laid over that
// composite: a stroke costs its own area, whatever the number of layers. The pixels are
// those of the document drawn layer by layer on the same canvas.

#include <QRect>
#include <QSizeF>
#include <QTransform>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orv_design_core/src/gpu/motore/documento_gpu.h"

namespace orv {

// The settings of a layer that decide how its pixels show, besides the pixels themselves.
struct ImpostazioniDelQuadro {
  std::vector<std::uint64_t> numeri;
  std::vector<std::string> nomi;
  // The colour of the stroke's coverage, kept only while the layer holds coverage.
  std::optional<std::array<double, 4>> coloreCopertura;
  bool operator==(const ImpostazioniDelQuadro&) const = default;
};
ImpostazioniDelQuadro impostazioniDelQuadro(const LivelloGpu& livello);
// Whether a layer seen with `prima` shows its pixels as with `ora`: a coverage colour set with
// a stroke's first coverage, or gone with its last, changes only the coverage's own pixels,
// which its tiles tell; only a colour changed under coverage both hold changes them all.
bool stessoQuadro(const ImpostazioniDelQuadro& prima, const ImpostazioniDelQuadro& ora);

class QuadroTenuto {
 public:
  // The frame of a canvas of `canvas` device pixels that shows the document through `t`
  // over `sotto` (a picture of the canvas's size, or none for a clear one). The image is the
  // kept frame itself: valid until the next call.
  GpuImage aggiorna(QSize canvas, const QTransform& t, const DocumentoGpu& documento, QSizeF misura,
                    double scala, const GpuImage& sotto);
  void butta();
  std::vector<GpuImage> immagini() const;

  // What the last frame redrew, in device pixels of the canvas (empty when nothing), and
  // whether it redrew the whole of it.
  const QRect& ultimoRidisegno() const { return ridisegnato_; }
  bool ultimoIntero() const { return intero_; }

 private:
  // What a frame saw of one layer of the document.
  struct Visto {
    std::weak_ptr<LivelloGpu> livello;
    ImpostazioniDelQuadro impostazioni;
    LivelloGpu::FotoPixel pixel;
  };
  static std::size_t divisione(const DocumentoGpu& documento);
  // The device pixels of the canvas that a change of these document pixels can reach.
  static QRect nelDispositivo(const QRectF& documento, const QTransform& t, QSize canvas);
  void rifai(const DocumentoGpu& documento, std::size_t divisione);
  void aggiorna(const DocumentoGpu& documento, const QRect& area, const QRect& areaSotto);
  // Inside `area` of the image: the base's pixels (clear without one), then the layers at
  // positions da to a.
  void ridisegna(const GpuImage& dove, const QRect& area, const GpuImage& base, const DocumentoGpu& documento,
                 std::size_t da, std::size_t a);
  void ricorda(const DocumentoGpu& documento);

  QSize canvas_;
  QTransform trasformazione_;
  double scala_ = 0;
  QSizeF misura_;
  // Layers at positions under it are in the composite.
  std::size_t divisione_ = 0;
  std::vector<Visto> visti_;
  // The picture under the document (held only while a frame is made; between frames its
  // serial, 0 for none, so it goes when its owner lets it go), the layers under the
  // division composed over it, and the whole frame.
  GpuImage sottofondo_;
  std::uint64_t serialeDelSottofondo_ = 0;
  GpuImage sotto_;
  GpuImage quadro_;
  QRect ridisegnato_;
  bool intero_ = false;
};

}  // namespace orv
