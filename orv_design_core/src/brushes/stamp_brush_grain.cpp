#include "orv_design_core/src/brushes/stamp_brush_grain.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/deterministic_random.h"
#include "orv_design_core/src/plane_math.h"
#include "orv_design_core/src/surface/calcola_fuori_dal_filo.h"
#include "platform/src/asset_store.h"
#include "platform/src/base/logger.h"

namespace orv {
namespace {

constexpr std::uint32_t kSeedMask = 0x13579ADF;

std::optional<QString> trimmedAssetId(const StampBrush& b) {
  if (!b.grainAssetId) return std::nullopt;
  QString id = b.grainAssetId->trimmed();
  if (id.isEmpty()) return std::nullopt;
  return id;
}

void setTile(StampBrush& b, std::vector<std::uint8_t> luma, bool fromImage) {
  b.grainLuma = std::make_shared<const std::vector<std::uint8_t>>(std::move(luma));
  b.grainLumaSize = kGrainTileSide;
  b.grainTileFromImage = fromImage;
}

std::uint8_t luminance(int r, int g, int b) {
  return static_cast<std::uint8_t>(std::clamp((54 * r + 183 * g + 19 * b) >> 8, 0, 255));
}

}  // namespace

std::vector<std::uint8_t> proceduralGrainTileBytes(int side, std::uint32_t seed) {
  if (side <= 0) return {};
  const auto N = static_cast<std::uint32_t>(side);
  // The tile stays grey (red, green and blue move together), so one channel is kept.
  std::vector<int> grey(static_cast<size_t>(N) * N, 140);
  auto add = [&](std::uint32_t x, std::uint32_t y, int delta) {
    int& v = grey[x + static_cast<size_t>(N) * y];
    v = std::clamp(v + delta, 0, 255);
  };
  DeterministicRandom rng(seed);
  const auto speckles = static_cast<long>(std::lround(double(N) * N * 2.2));
  for (long i = 0; i < speckles; ++i) {
    const std::uint32_t x = rng.nextInt(N), y = rng.nextInt(N);
    add(x, y, static_cast<int>(rng.nextInt(95)) - 40);
  }
  const auto scratches = static_cast<long>(std::lround(N * 14.0));
  for (long i = 0; i < scratches; ++i) {
    const std::uint32_t k = rng.nextInt(18);
    std::uint32_t x = rng.nextInt(N), y = rng.nextInt(N);
    const std::uint32_t sx = rng.nextInt(2) == 0 ? 1 : N - 1;  // +1 or -1, modulo N
    const std::uint32_t sy = rng.nextInt(2) == 0 ? 1 : 0;
    const int shade = static_cast<int>(rng.nextInt(38)) - 18;
    for (std::uint32_t j = 0; j < k + 2; ++j) {
      x = (x + sx) % N;
      y = (y + sy) % N;
      add(x, y, shade);
    }
  }
  std::vector<std::uint8_t> out(grey.size());
  for (size_t i = 0; i < grey.size(); ++i) out[i] = luminance(grey[i], grey[i], grey[i]);
  return out;
}

std::vector<std::uint8_t> _resizeToSquareLuma(const QImage& picture) {
  const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
  if (rgba.isNull() || rgba.width() <= 0 || rgba.height() <= 0)
    return proceduralGrainTileBytes(kGrainTileSide, static_cast<std::uint32_t>(picture.cacheKey()));
  std::vector<std::uint8_t> out(static_cast<size_t>(kGrainTileSide) * kGrainTileSide);
  const int w = rgba.width(), h = rgba.height();
  for (int i = 0; i < kGrainTileSide; ++i) {
    const int y = std::clamp(static_cast<int>(std::floor(double(h) * i / kGrainTileSide)), 0, h - 1);
    const uchar* row = rgba.constScanLine(y);
    for (int j = 0; j < kGrainTileSide; ++j) {
      const int x = std::clamp(static_cast<int>(std::floor(double(w) * j / kGrainTileSide)), 0, w - 1);
      const uchar* p = row + 4 * x;
      out[static_cast<size_t>(i) * kGrainTileSide + j] = luminance(p[0], p[1], p[2]);
    }
  }
  return out;
}

std::uint32_t defaultGrainSeed(const StampBrush& brush) {
  return stableTextHash(brush.id) ^ kSeedMask;
}

bool isSafeGrainAssetId(const QString& id) {
  static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_.-]+$"));
  return allowed.match(id).hasMatch() && !id.contains(QLatin1String(".."));
}

QString grainAssetKey(const QString& id) {
  return QStringLiteral("packages/orv_design_core/assets/grain/") + id + ".png";
}

QCoro::Task<void> installProceduralGrainTile(StampBrushPtr brush, std::optional<std::uint32_t> seed) {
  if (!brush || !brush->grainEnabled) co_return;
  const std::uint32_t s = seed.value_or(defaultGrainSeed(*brush));
  auto luma = co_await calcolaFuoriDalFilo(
      std::pair{kGrainTileSide, s},
      [](std::pair<int, std::uint32_t> job) { return proceduralGrainTileBytes(job.first, job.second); });
  setTile(*brush, std::move(luma), false);
}

QCoro::Task<void> attachAssetGrainTile(StampBrushPtr brush) {
  if (!brush) co_return;
  const std::optional<QString> id = trimmedAssetId(*brush);
  if (!id) {
    co_await installProceduralGrainTile(brush);
    co_return;
  }
  const QString key = grainAssetKey(*id);
  QString error;
  // A pack's asset id must not reach outside the grain folder.
  if (!isSafeGrainAssetId(*id)) {
    error = QStringLiteral("asset id not allowed");
  } else if (auto bytes = AssetStore::instance().load(key); !bytes) {
    error = QStringLiteral("asset not found");
  } else if (QImage picture = QImage::fromData(*bytes); picture.isNull()) {
    error = QStringLiteral("not a decodable image");
  } else {
    setTile(*brush, _resizeToSquareLuma(picture), false);
    co_return;
  }
  Logger::instance().print(QStringLiteral("orv_design_core: grain asset \"") + key +
                           QStringLiteral("\" failed (") + error + ")");
  co_await installProceduralGrainTile(brush, stableTextHash(brush->id) ^ stableTextHash(*id));
}

void attachGrainTileFromImage(StampBrush& brush, const QImage& picture) {
  if (!brush.grainEnabled) return;
  setTile(brush, _resizeToSquareLuma(picture), true);
}

QCoro::Task<void> ensureGrainResourcesForBrush(StampBrushPtr brush) {
  if (!brush || brush->grainTileFromImage) co_return;
  const bool hasAsset = trimmedAssetId(*brush).has_value();
  if (!brush->grainEnabled && !hasAsset) co_return;
  if (hasAsset)
    co_await attachAssetGrainTile(brush);
  else
    co_await installProceduralGrainTile(brush);
}

QCoro::Task<void> refreshGrainResourcesForBrush(StampBrushPtr brush) {
  if (!brush) co_return;
  if (!brush->grainEnabled) {
    brush->grainLuma = nullptr;
    brush->grainLumaSize = 0;
    brush->grainTileFromImage = false;
    co_return;
  }
  if (brush->grainTileFromImage) co_return;
  if (trimmedAssetId(*brush))
    co_await attachAssetGrainTile(brush);
  else
    co_await installProceduralGrainTile(brush);
}

double stampBrushGrainHashNoise(QPointF point, std::int64_t seed, double rotation, double scale) {
  auto octave = [&](double size) {
    const double cell = std::clamp(scale, 0.12, 9.0) * 5.4 * size;
    const double fx = std::floor((point.x() * std::cos(rotation) - point.y() * std::sin(rotation)) / cell);
    const double fy = std::floor((point.x() * std::sin(rotation) + point.y() * std::cos(rotation)) / cell);
    if (!std::isfinite(fx) || !std::isfinite(fy)) return 0.5;
    // Wrapping integer arithmetic; cells far outside any canvas are folded into range first.
    const auto ix = static_cast<std::uint64_t>(static_cast<std::int64_t>(std::fmod(fx, 9.0e15)));
    const auto iy = static_cast<std::uint64_t>(static_cast<std::int64_t>(std::fmod(fy, 9.0e15)));
    const std::uint64_t h =
        (ix * 374761393ull + iy * 668265263ull + static_cast<std::uint64_t>(seed)) & 0x7FFFFFFFull;
    return static_cast<double>(h % 10001) / 10000;
  };
  return std::clamp(0.52 * octave(1) + 0.48 * octave(2.31), 0.0, 1.0);
}

double StampBrushGrain::grainOpacityMultiplier(const StampBrush& b, QPointF point) {
  const double D = b.grainDepth;
  if (!b.grainEnabled || !(D >= 0.0001)) return 1;
  double n;
  const int S = b.grainLumaSize;
  if (b.grainLuma && S >= 1 && b.grainLuma->size() >= static_cast<size_t>(S) * S) {
    const double cell = std::clamp(b.grainScale, 0.12, 9.0) * 4.15;
    const double r = b.grainRotationRad;
    const double fu = std::floor((point.x() * std::cos(r) - point.y() * std::sin(r)) / cell);
    const double fv = std::floor((point.x() * std::sin(r) + point.y() * std::cos(r)) / cell);
    if (std::isfinite(fu) && std::isfinite(fv)) {
      const auto u = static_cast<size_t>(positiveMod(fu, S));
      const auto v = static_cast<size_t>(positiveMod(fv, S));
      n = (*b.grainLuma)[u + static_cast<size_t>(S) * v] / 255.0;
    } else {
      n = 0.5;
    }
  } else {
    n = stampBrushGrainHashNoise(point, stableTextHash(b.id), b.grainRotationRad, b.grainScale);
  }
  const double c = std::clamp(b.grainBrightness + (n - 0.5) * 2 * b.grainContrast, 0.0, 1.0);
  return std::clamp(1 - D + D * (c * 0.72 + 0.28), 0.08, 1.0);
}

int applyBrushEngineConfigsToRegistry(const std::vector<BrushEngineConfig>& configs) {
  BrushRegistry& registry = BrushRegistry::instance();
  int applied = 0;
  for (const BrushEngineConfig& config : configs) {
    const StampBrushPtr old = registry.byId(config.id);
    if (!old) continue;
    StampBrushPtr fresh = config.toStampBrush(old->tipImage);
    const bool handOver = old->grainTileFromImage;
    if (handOver) {
      // The imported grain survives any saved grain setting, and keeps one owner.
      fresh->grainEnabled = old->grainEnabled;
      fresh->grainAssetId = old->grainAssetId;
      fresh->grainLuma = old->grainLuma;
      fresh->grainLumaSize = old->grainLumaSize;
      fresh->grainTileFromImage = true;
      old->grainTileFromImage = false;
      old->grainLuma = nullptr;
      old->grainLumaSize = 0;
    }
    registry.registerBrush(fresh);
    // The tile arrives later; the task holds the brush it fills and touches nothing else.
    if (!handOver) refreshGrainResourcesForBrush(fresh);
    ++applied;
  }
  return applied;
}

}  // namespace orv
