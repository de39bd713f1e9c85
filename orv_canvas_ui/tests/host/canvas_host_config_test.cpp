#include "orv_canvas_ui/src/host/canvas_host_config.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/host/canvas_host_providers.h"

namespace orv::ui {
namespace {

TEST(CanvasHostConfigTest, ReadingWithoutAnOverrideNamesTheProviderAndTheFix) {
  ProviderContainer container;
  try {
    (void)container.read(canvasHostConfigProvider);
    FAIL() << "expected a state error";
  } catch (const std::logic_error& error) {
    const QString text = QString::fromUtf8(error.what());
    EXPECT_TRUE(text.contains("canvasHostConfigProvider"));
    EXPECT_TRUE(text.contains("must override"));
    EXPECT_TRUE(text.contains("overrides"));
  }
}

TEST(CanvasHostConfigTest, StandaloneTurnsEverythingOnAndScopedStatesFollowTheContract) {
  CanvasHostConfig config = CanvasHostConfig::standalone(nullptr, QStringLiteral("en"), {}, {}, {}, true);
  EXPECT_EQ(config.lang, "en");
  EXPECT_TRUE(config.chrome.showUsageRow && config.chrome.preferNeedlePen && config.chrome.devTools);
  EXPECT_FALSE(config.isEmbedded());
  EXPECT_EQ(canvasEmbeddingText(config.embedding), "CanvasEmbedding.standalone");
  EXPECT_TRUE(config.callbacks.driveOAuthClientId.startsWith("81736052914-"));
  EXPECT_TRUE(config.flags.ai && config.flags.biometricLock);

  ProviderContainer container({canvasHostConfigProvider.overrideWithValue(config)});
  EXPECT_EQ(container.read(designSelectedStyleProvider), "fineline");
  container.notifier(designSelectedStyleProvider)->setState(QStringLiteral("dotwork"));
  container.invalidate(canvasHostConfigProvider);  // a new contract
  EXPECT_EQ(container.read(designSelectedStyleProvider), "fineline");
  EXPECT_FALSE(container.read(canvasTenancyProvider).has_value());
}

}  // namespace
}  // namespace orv::ui
