#pragma once

// The built-in body of the body lesson tests, read from the source tree's assets.

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>
#include <filesystem>

#include "orv_canvas_ui/src/features/design/workspace/scuola/corpo/scuola_corpo_3d.h"
#include "orv_canvas_ui/src/services/bundled_mannequin_asset.h"
#include "orv_design_core/src/corpo/glb_maglia.h"
#include "platform/src/asset_store.h"
#include "platform/testing/test_support.h"

namespace orv::ui {

inline MagliaGlbPtr corpoDelBundle() {
  QFile file(
      QString::fromStdString((orv::testing::sourceDir() /
                              "assets/packages/orv_canvas_ui/assets/mannequin/meshy_human_body_neutral.glb")
                                 .string()));
  if (!file.open(QIODevice::ReadOnly)) return nullptr;
  return leggiMagliaGlb(file.readAll());
}

// The built-in body loads from the source tree's assets while a test runs.
struct ConIlCorpoDelBundle : ::testing::Test {
  void SetUp() override {
    radice = AssetStore::instance().root();
    AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
    BundledMannequinAsset::dimenticaLeCache();
  }
  void TearDown() override {
    AssetStore::instance().setRoot(radice);
    BundledMannequinAsset::dimenticaLeCache();
  }
  // Waits up to 5 s for the lesson view's load to end.
  static bool attendi(CorpoScuola3D& corpo) {
    for (int i = 0; i < 500 && corpo.caricando(); ++i) QTest::qWait(10);
    return !corpo.caricando();
  }
  std::filesystem::path radice;
};

}  // namespace orv::ui
