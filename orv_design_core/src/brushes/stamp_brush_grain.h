#pragma once

// Paper grain of stamp brushes: the 256 x 256 luminance tile a brush lays its stamps
// through (from an asset picture, an imported picture, or made procedurally), and the
// grain opacity factor of one stamp.

#include <qcoro/qcorotask.h>
#include <QImage>
#include <QPointF>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "orv_design_core/src/brushes/brush_engine_config.h"
#include "orv_design_core/src/brushes/stamp_brush.h"

namespace orv {

inline constexpr int kGrainTileSide = 256;

// Luminance bytes (side x side, row by row) of a procedural tile; pure, same per seed.
std::vector<std::uint8_t> proceduralGrainTileBytes(int side, std::uint32_t seed);
// A 256 x 256 luminance tile resampled from a picture by nearest neighbour.
std::vector<std::uint8_t> _resizeToSquareLuma(const QImage& picture);

// The default seed of a brush's procedural tile.
std::uint32_t defaultGrainSeed(const StampBrush& brush);
// Grain asset ids name a picture in the grain folder: [A-Za-z0-9_.-] only, no "..".
bool isSafeGrainAssetId(const QString& trimmedId);
// The asset key of a grain picture.
QString grainAssetKey(const QString& trimmedId);

QCoro::Task<void> ensureGrainResourcesForBrush(StampBrushPtr brush);
QCoro::Task<void> refreshGrainResourcesForBrush(StampBrushPtr brush);
QCoro::Task<void> installProceduralGrainTile(StampBrushPtr brush,
                                             std::optional<std::uint32_t> seed = std::nullopt);
QCoro::Task<void> attachAssetGrainTile(StampBrushPtr brush);
// Imported brush archives: the tile of their grain picture, kept across rebuilds.
void attachGrainTileFromImage(StampBrush& brush, const QImage& picture);

namespace StampBrushGrain {
// Between 0.08 and 1: how much the paper lets through at a stamp centred at the point.
double grainOpacityMultiplier(const StampBrush& brush, QPointF point);
}  // namespace StampBrushGrain

// Value noise in 0..1 for grain brushes without a tile.
double stampBrushGrainHashNoise(QPointF point, std::int64_t seed, double rotation, double scale);

// Saved settings laid over the registered brushes; returns how many were applied.
int applyBrushEngineConfigsToRegistry(const std::vector<BrushEngineConfig>& configs);

}  // namespace orv
