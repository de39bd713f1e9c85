#include "orv_design_core/src/photo/foto_pila.h"

#include <QSet>
#include <algorithm>
#include <mutex>

#include "orv_design_core/src/photo/photo_adjustments_cpu.h"
#include "orv_design_core/src/photo/photo_gpu.h"
#include "orv_design_core/src/photo/photo_zona.h"
#include "platform/src/async.h"
#include "platform/src/json/json.h"

namespace orv {

namespace {

// QImage cache keys are never reused and change on every detach, so a key names one
// unchanged state of the pixels.
QSet<qint64>& segnati() {
  static QSet<qint64> chiavi;
  return chiavi;
}

// A project decodes (and marks its photos) on a worker while the editor reads and sets
// marks of its own.
std::mutex& segnatiMutex() {
  static std::mutex mutex;
  return mutex;
}

QImage freshCopy(const QImage& image) {
  return PhotoGpu::downscaled(image, std::max(image.width(), image.height()));
}

bool runs(const FotoRegolazione& step) {
  return step.attiva && !step.adjustments.isIdentity();
}

}  // namespace

void FotoPila::segnaRisultato(const QImage& image) {
  if (image.isNull()) return;
  const std::lock_guard lock(segnatiMutex());
  segnati().insert(image.cacheKey());
}

bool FotoPila::eRisultato(const std::optional<QImage>& image) {
  if (!image || image->isNull()) return false;
  const std::lock_guard lock(segnatiMutex());
  return segnati().contains(image->cacheKey());
}

Json FotoPila::toJson(const std::vector<FotoRegolazione>& stack) {
  Json out = Json::array();
  for (const FotoRegolazione& step : stack) out.push_back(step.toJson());
  return out;
}

std::vector<FotoRegolazione> FotoPila::fromJson(const Json& value) {
  std::vector<FotoRegolazione> out;
  if (!value.is_array()) return out;
  for (const Json& entry : value) {
    if (std::optional<FotoRegolazione> step = FotoRegolazione::fromJson(entry))
      out.push_back(std::move(*step));
  }
  return out;
}

QImage FotoPila::_zona(const QImage& base, const QImage& adjusted, const std::optional<ZonaMaschera>& zona,
                       MascheraDellaZona::Sfocatura sfocatura) {
  if (!zona) return adjusted;
  if (sfocatura == MascheraDellaZona::Sfocatura::cpu) {
    // Only the strokes' neighbourhood is blurred: the same pixels at a fraction of the work.
    MascheraDellaZona mask(base.size(), sfocatura);
    mask.aggiorna(*zona);
    return PhotoZona::componi(base, adjusted, mask.maschera(), 1);
  }
  const QImage mask = zona->rasterizza(base.width(), base.height());
  return PhotoZona::componi(base, adjusted, mask, 1);
}

std::optional<QImage> FotoPila::passoGpu(const QImage& image, const FotoRegolazione& step, double scala) {
  std::optional<QImage> adjusted = PhotoGpu::adjust(image, step.adjustments.scaledFor(scala));
  if (!adjusted) return std::nullopt;
  return _zona(image, *adjusted, step.zona);
}

QCoro::Task<std::optional<QImage>> FotoPila::passo(QImage image, FotoRegolazione step, double scala,
                                                   bool gpu) {
  if (gpu && PhotoGpu::ready())
    if (std::optional<QImage> done = passoGpu(image, step, scala)) co_return done;
  std::optional<QImage> adjusted =
      co_await PhotoAdjustmentsCpu::apply(image, step.adjustments.scaledFor(scala));
  if (!adjusted) co_return std::nullopt;
  if (gpu) {
    if (adjusted->cacheKey() == image.cacheKey()) adjusted = freshCopy(image);
    co_return _zona(image, *adjusted, step.zona);
  }
  auto zone = [image, adjusted = std::move(*adjusted), zona = std::move(step.zona)] {
    const QImage fresh = adjusted.cacheKey() == image.cacheKey() ? freshCopy(image) : adjusted;
    return _zona(image, fresh, zona, MascheraDellaZona::Sfocatura::cpu);
  };
  co_return co_await runOnWorker(std::move(zone));
}

QCoro::Task<std::optional<QImage>> FotoPila::rendi(QImage image, std::vector<FotoRegolazione> stack,
                                                   double scala, bool gpu) {
  QImage current;
  if (gpu) {
    current = freshCopy(image);
  } else {
    auto copy = [image] { return freshCopy(image); };
    current = co_await runOnWorker(std::move(copy));
  }
  for (const FotoRegolazione& step : stack) {
    if (!runs(step)) continue;
    std::optional<QImage> next = co_await passo(current, step, scala, gpu);
    if (!next) co_return std::nullopt;
    current = std::move(*next);
  }
  co_return current;
}

std::optional<QImage> FotoPila::rendiGpu(const QImage& image, const std::vector<FotoRegolazione>& stack,
                                         double scala) {
  QImage current = freshCopy(image);
  for (const FotoRegolazione& step : stack) {
    if (!runs(step)) continue;
    std::optional<QImage> next = passoGpu(current, step, scala);
    if (!next) return std::nullopt;
    current = std::move(*next);
  }
  return current;
}

}  // namespace orv
