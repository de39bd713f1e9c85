#include "orv_design_core/src/brushes/brush_registry.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

StampBrushPtr brush(const QString& id, double flow = 1) {
  auto b = std::make_shared<StampBrush>();
  b->id = id;
  b->name = id;
  b->flow = flow;
  return b;
}

QStringList ids(const BrushRegistry& r) {
  QStringList out;
  for (const auto& b : r.all()) out << b->id;
  return out;
}

TEST(BrushRegistry, KeepsFirstInsertionOrderAcrossReplaceAndReAdd) {
  BrushRegistry r;
  r.registerBrush(brush("a"));
  r.registerBrush(brush("b"));
  r.registerBrush(brush("c"));
  r.registerBrush(brush("a", 0.5));
  EXPECT_EQ(ids(r), (QStringList{"a", "b", "c"}));
  EXPECT_EQ(r.byId(QStringLiteral("a"))->flow, 0.5);
  r.removeById("b");
  r.removeById("missing");
  r.registerBrush(brush("b"));
  EXPECT_EQ(ids(r), (QStringList{"a", "c", "b"}));
  EXPECT_EQ(r.byId(std::nullopt), nullptr);
  EXPECT_EQ(r.byId(QStringLiteral("zzz")), nullptr);
  r.registerBrush(nullptr);
  EXPECT_EQ(r.size(), 3);
}

TEST(BrushRegistry, ConfigsFollowRegistryOrder) {
  BrushRegistry r;
  r.registerBrush(brush("x", 0.2));
  r.registerBrush(brush("y", 0.3));
  auto configs = brushEngineConfigsFromRegistry(r);
  ASSERT_EQ(configs.size(), 2u);
  EXPECT_EQ(configs[0].id, "x");
  EXPECT_EQ(configs[1].flow, 0.3);
}

TEST(BrushRegistry, InstanceIsOneSharedRegistry) {
  EXPECT_EQ(&BrushRegistry::instance(), &BrushRegistry::instance());
}

TEST(StampBrush, CopyWithReplacesNamedFieldsAndSharesImages) {
  StampBrush b;
  b.id = "a";
  b.tipImage = QImage(2, 2, QImage::Format_ARGB32_Premultiplied);
  b.grainLuma = std::make_shared<std::vector<std::uint8_t>>(4, 1);
  b.grainLumaSize = 2;
  b.taperIn = 0.3;
  b.blendMode = CanvasBlendMode::multiply;
  StampBrush::Changes changes;
  changes.id = QStringLiteral("b");
  changes.flow = 0.25;
  changes.followDirection = false;
  auto c = b.copyWith(changes);
  EXPECT_EQ(c->id, "b");
  EXPECT_EQ(c->flow, 0.25);
  EXPECT_FALSE(c->followDirection);
  EXPECT_EQ(c->taperIn, 0.3);
  EXPECT_EQ(c->blendMode, CanvasBlendMode::multiply);
  EXPECT_EQ(c->grainLuma, b.grainLuma);
  EXPECT_EQ(c->tipImage->constBits(), b.tipImage->constBits());
}

}  // namespace
}  // namespace orv
