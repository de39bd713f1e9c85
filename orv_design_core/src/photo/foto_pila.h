#pragma once

// The rendering of a photo adjustment stack and its stored form. Each step renders on the
// GPU when the photo shaders are loaded and falls back to the CPU step by step, limited to
// its zone. Marks the images it produced, so an image element can tell whether its pixels
// are still the stack's output.

#include <qcoro/qcorotask.h>

#include <QImage>
#include <optional>
#include <vector>

#include "orv_design_core/src/photo/foto_regolazione.h"
#include "orv_design_core/src/photo/maschera_della_zona.h"
#include "platform/src/json/json_fwd.h"

namespace orv {

class FotoPila {
 public:
  // The mark follows the pixels, not the object: an edit of a marked image (which detaches
  // it) is unmarked. Marks never keep an image alive and are never cleared.
  static void segnaRisultato(const QImage& image);
  static bool eRisultato(const std::optional<QImage>& image);

  // The steps in order, as a list of step objects.
  static Json toJson(const std::vector<FotoRegolazione>& stack);
  // Anything but a list is the empty stack; entries that are not steps are dropped.
  static std::vector<FotoRegolazione> fromJson(const Json& value);

  // Every step switched on and not identity, in order; `scala` is how much smaller the image
  // is than the full base (it shrinks the unsharp radius). A new image even when no step
  // ran; none when a step fails on both paths. `gpu` false keeps every step off the GPU and
  // the copying and zone work on workers, for callers that must not hold the user-interface
  // thread where the GPU is a software one (`PhotoGpu::accelerated`).
  static QCoro::Task<std::optional<QImage>> rendi(QImage image, std::vector<FotoRegolazione> stack,
                                                  double scala = 1, bool gpu = true);
  // The same on the GPU only; none at the first step the GPU cannot render.
  static std::optional<QImage> rendiGpu(const QImage& image, const std::vector<FotoRegolazione>& stack,
                                        double scala);
  static QCoro::Task<std::optional<QImage>> passo(QImage image, FotoRegolazione step, double scala,
                                                  bool gpu = true);
  static std::optional<QImage> passoGpu(const QImage& image, const FotoRegolazione& step, double scala);

  // The adjusted image limited to the zone over the base (the adjusted image itself without
  // a zone).
  static QImage _zona(const QImage& base, const QImage& adjusted, const std::optional<ZonaMaschera>& zona,
                      MascheraDellaZona::Sfocatura sfocatura = MascheraDellaZona::Sfocatura::gpuSePuo);
};

}  // namespace orv
