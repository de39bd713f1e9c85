#include "orv_canvas_ui/src/services/bundled_mannequin_asset.h"

#include <gtest/gtest.h>

#include <QFile>
#include <fstream>

#include "orv_canvas_ui/src/services/file_della_maglia.h"
#include "platform/src/asset_store.h"
#include "platform/src/base/logger.h"
#include "platform/src/files/path_text.h"
#include "platform/testing/test_support.h"
#include "platform/testing/wait_task.h"

namespace orv::ui {
namespace {

class BundledMannequinAssetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    before_ = AssetStore::instance().root();
    BundledMannequinAsset::dimenticaLeCache();
    BundledMannequinAsset::impostaCartellaDiSupporto(supporto.path());
  }
  void TearDown() override {
    AssetStore::instance().setRoot(before_);
    BundledMannequinAsset::dimenticaLeCache();
    BundledMannequinAsset::impostaCartellaDiSupporto(std::nullopt);
    Logger::instance().setSink({});
  }
  void asset(const QString& chiave, const QByteArray& bytes) {
    const std::filesystem::path p = assets.path() / fsPath(chiave);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(bytes.constData(), bytes.size());
  }

  std::filesystem::path before_;
  orv::testing::TempDir assets;
  orv::testing::TempDir supporto;
};

TEST_F(BundledMannequinAssetTest, TheShippedBodyIsNeutralOnly) {
  AssetStore::instance().setRoot(orv::testing::sourceDir() / "assets");
  EXPECT_EQ(orv::testing::waitTask(BundledMannequinAsset::corpiDisponibili()),
            std::vector<BodySex>{BodySex::neutral});
  EXPECT_EQ(BundledMannequinAsset::ultimiCorpi(), std::vector<BodySex>{BodySex::neutral});
  const auto glb = orv::testing::waitTask(BundledMannequinAsset::glbDelCorpo(BodySex::female));
  ASSERT_TRUE(glb);
  EXPECT_EQ(glb->chiave, "packages/orv_canvas_ui/assets/mannequin/meshy_human_body_neutral.glb");
  EXPECT_TRUE(glb->byte.startsWith("glTF"));
  const auto usdz = orv::testing::waitTask(BundledMannequinAsset::resolveLocalPath(BodySex::female));
  ASSERT_TRUE(usdz);
  EXPECT_EQ(fsPath(*usdz), supporto.path() / "mannequin" / "meshy_human_body_neutral.usdz");
}

TEST_F(BundledMannequinAssetTest, FemaleWhenPackagedAndCopiesWrittenAgain) {
  AssetStore::instance().setRoot(assets.path());
  asset(BundledMannequinAsset::glbAssetKey(BodySex::female), "glTF female");
  asset(BundledMannequinAsset::assetKey(BodySex::female), "PK female");
  EXPECT_EQ(BundledMannequinAsset::ultimiCorpi(), std::nullopt);
  EXPECT_EQ(orv::testing::waitTask(BundledMannequinAsset::corpiDisponibili()),
            (std::vector<BodySex>{BodySex::neutral, BodySex::female}));
  EXPECT_EQ(orv::testing::waitTask(BundledMannequinAsset::glbDelCorpo(BodySex::female))->byte, "glTF female");
  const std::optional<QString> copia =
      orv::testing::waitTask(BundledMannequinAsset::resolveLocalPath(BodySex::female));
  ASSERT_TRUE(copia);
  EXPECT_EQ(orv::testing::waitTask(FileDellaMaglia::leggi(*copia)), "PK female");
  std::filesystem::remove(fsPath(*copia));
  EXPECT_EQ(orv::testing::waitTask(BundledMannequinAsset::resolveLocalPath(BodySex::female)), copia);
  EXPECT_TRUE(QFile::exists(*copia));
  // A missing neutral body: logged, none.
  QStringList righe;
  Logger::instance().setSink([&righe](const QString& line) { righe << line; });
  EXPECT_EQ(orv::testing::waitTask(BundledMannequinAsset::glbDelCorpo(BodySex::neutral)), std::nullopt);
  ASSERT_EQ(righe.size(), 1);
  EXPECT_TRUE(righe[0].startsWith("BundledMannequinAsset: "));
}

TEST_F(BundledMannequinAssetTest, AnUnreadableManifestOffersTheNeutralBody) {
  AssetStore::instance().setRoot(assets.path() / "non_c_e");
  QStringList righe;
  Logger::instance().setSink([&righe](const QString& line) { righe << line; });
  EXPECT_EQ(orv::testing::waitTask(BundledMannequinAsset::corpiDisponibili()),
            std::vector<BodySex>{BodySex::neutral});
  ASSERT_EQ(righe.size(), 1);
  EXPECT_TRUE(righe[0].startsWith("BundledMannequinAsset: elenco asset non letto ("));
}

}  // namespace
}  // namespace orv::ui
