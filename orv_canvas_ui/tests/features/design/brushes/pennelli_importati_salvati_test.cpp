#include "orv_canvas_ui/src/features/design/brushes/pennelli_importati_salvati.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <filesystem>

#include "orv_canvas_ui/src/storage/portfolio_namespace.h"
#include "orv_canvas_ui/tests/features/design/brush_registry_restore.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "platform/src/base/logger.h"
#include "platform/testing/test_support.h"

namespace orv::ui {
namespace {

QByteArray png() {
  return testing::pngOf(testing::filled(4, 4, Qt::black));
}

class KeptImportsTest : public ::testing::Test {
 protected:
  KeptImportsTest() {
    PortfolioNamespace::install({QStringLiteral("dev:prova"), CanvasPrincipalKind::device});
    Logger::instance().setSink([this](const QString& line) { log += line + QLatin1Char('\n'); });
  }
  ~KeptImportsTest() override {
    Logger::instance().setSink({});
    PortfolioNamespace::clear();
  }
  PennelliImportatiSalvati store() { return *PennelliImportatiSalvati::delloStudio(root.path()); }

  BrushRegistryRestore restore;
  ::orv::testing::TempDir root;
  QString log;
};

TEST_F(KeptImportsTest, AStoreNotMadeYetHoldsNothing) {
  EXPECT_EQ(QCoro::waitFor(ricaricaPennelliImportati(root.path() / "elsewhere")), 0);
  std::filesystem::remove_all(store().folder());
  EXPECT_TRUE(store().leggiTutti().empty());
}

TEST_F(KeptImportsTest, KeptBrushesComeBackOnceAndAnUnreadableOneIsSkippedAlone) {
  const PennelliImportatiSalvati kept = store();
  kept.salva(QStringLiteral("brush.import.1"),
             {QStringLiteral("Liner"), png(), std::nullopt, QByteArray("{}")});
  kept.salva(QStringLiteral("brush.import.2"), {QStringLiteral("Broken"), png(), std::nullopt, std::nullopt});
  kept.salva(QStringLiteral("imported.3"), {QStringLiteral("Old"), png(), png(), std::nullopt});
  std::filesystem::remove(kept.folder() / "brush.import.2" / "forma.png");
  std::filesystem::remove(kept.folder() / "imported.3" / "nome.txt");
  std::filesystem::create_directories(kept.folder() / "notes");

  const auto all = kept.leggiTutti();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].first, QStringLiteral("brush.import.1"));
  EXPECT_EQ(all[0].second.nome, QStringLiteral("Liner"));
  EXPECT_EQ(all[0].second.impostazioni, QByteArray("{}"));
  EXPECT_FALSE(all[0].second.grana);
  EXPECT_EQ(all[1].second.nome, QStringLiteral("imported.3")) << "no name file: the id";
  EXPECT_TRUE(all[1].second.grana);
  EXPECT_TRUE(log.contains(QStringLiteral("ZR Design: pennello importato brush.import.2 illeggibile: ")));

  EXPECT_EQ(QCoro::waitFor(ricaricaPennelliImportati(root.path())), 2);
  const StampBrushPtr liner = BrushRegistry::instance().byId(QStringLiteral("brush.import.1"));
  ASSERT_TRUE(liner);
  EXPECT_EQ(liner->name, QStringLiteral("Liner"));
  EXPECT_DOUBLE_EQ(liner->flow, 1.0) << "the name's words choose the starting values, as the import did";
  // A second editor of the same process finds them registered.
  EXPECT_EQ(QCoro::waitFor(ricaricaPennelliImportati(root.path())), 0);
}

}  // namespace
}  // namespace orv::ui
