#pragma once

// The photo shaders on the GPU: a registry of the seven photo programs (loaded once per
// run from "shaders/<name>.frag"), shader passes drawn into new images, the image filters
// the photo paths use (Gaussian blur, erode, dilate, colour matrix), and a whole adjustment
// set rendered pass by pass as its CPU twin (PhotoAdjustmentsCpu) would. Everything runs on
// the user-interface thread in the photo engine's own off-screen OpenGL context; the
// context current before a call is current again after it. Images go in and come out as
// QImage; the passes of one operation stay on the GPU between each other.

#include <QFuture>
#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "orv_design_core/src/photo/photo_adjustments.h"

namespace orv {

// An image filter of `PhotoGpu::filtered`.
struct FiltroImmagine {
  enum class Tipo { sfocatura, erosione, dilatazione, matrice };
  Tipo tipo = Tipo::sfocatura;
  // The blur's sigma, or the morphology radius, in pixels.
  double raggio = 0;
  // The blur reads transparent pixels beyond the edges instead of repeating the edge.
  bool bordiTrasparenti = false;
  // Rows red, green, blue, alpha of (red, green, blue, alpha, offset on 0..255), applied to
  // straight colour.
  std::array<double, 20> matrice{};

  static FiltroImmagine sfocatura(double sigma, bool bordiTrasparenti = false);
  // Each channel the minimum of its neighbourhood: dark ink widens.
  static FiltroImmagine erosione(double raggio);
  static FiltroImmagine dilatazione(double raggio);
  static FiltroImmagine colori(const std::array<double, 20>& matrice);
};

// One use of a registered program: its float values by index and its two image samplers.
class FotoShader {
 public:
  const QString& nome() const { return nome_; }
  int floats() const { return int(valori_.size()); }
  void setFloat(int index, double value);
  void setImageSampler(int index, const QImage& image);

 private:
  friend class PhotoGpu;
  QString nome_;
  std::vector<float> valori_;
  std::array<QImage, 2> campioni_;
};

class PhotoGpu {
 public:
  // In loading order, each with the number of floats it declares.
  static const std::vector<std::pair<QString, int>>& shaders();

  // The one loading of the run: the first call tries every shader; later calls give the
  // same (finished) future and load nothing.
  static QFuture<void> ensureLoaded();
  static bool ready();
  // `ready`, and the context draws on a graphics processor: a software rasteriser
  // (llvmpipe and its kin) runs a photo pass on the user-interface thread for as long as the
  // CPU road takes on its workers, so callers that must stay responsive take that road.
  static bool accelerated();
  // Whether a renderer of this name draws in software.
  static bool _rendererSoftware(const QString& renderer);
  // Makes `accelerated` answer as for this kind of renderer (none: the context's own), so a
  // test on a software rasteriser can take the GPU road.
  static void _fingiRenderer(std::optional<bool> software);
  static bool stencilReady();
  static bool registered(const QString& name);

  static std::optional<FotoShader> shader(const QString& name);
  // The program drawn over (0, 0, width, height); none when its program is gone or there is
  // no GPU.
  static std::optional<QImage> drawShader(const FotoShader& shader, int width, int height);
  // On the GPU when there is one, else on the CPU (slower, same result).
  static QImage filtered(const QImage& image, const FiltroImmagine& filter);
  // The same filter on the CPU only, on any thread.
  static QImage filteredCpu(const QImage& image, const FiltroImmagine& filter);
  // At most `side` on the long side (halves away from zero, at least 1 px); always a new image.
  static QImage downscaled(const QImage& image, int side);
  // 256 x 1, opaque: column x is (table[x], table[256 + x], table[512 + x]).
  static QImage lutImage(const std::array<std::uint8_t, 768>& table);
  // Noise, base, colour and sharpening passes; none when a needed shader is missing. Where
  // the shaders allow, the colour filters run inside the base pass, the blur of the sharpening
  // ends inside its unsharp pass, and a base pass that sharpens reads its sliders from a pass
  // of their own instead of working them out nine times a pixel (the same pixels, less work).
  static std::optional<QImage> adjust(const QImage& image, const PhotoAdjustments& adjustments);

  // The 18 floats of "photo_adjust".
  static std::array<float, 18> _baseFloats(int width, int height, const PhotoAdjustments& adjustments);
  // Forgets the registry and the loading, so a test can load from another asset root.
  static void _ricomincia();
};

class PhotoFiltersGpu {
 public:
  static std::optional<QImage> rumore(const QImage& image, double strength);
  static std::optional<QImage> colore(const QImage& image, const PhotoFilters& filters);
  static std::optional<QImage> nitidezza(const QImage& image, const PhotoFilters& filters);

  // The 50 floats of "photo_color".
  static std::array<float, 50> _coloreFloats(int width, int height, const PhotoFilters& filters);
};

}  // namespace orv
