#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_portfolio.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPromise>
#include <QPushButton>
#include <QTest>

#include "orv_canvas_ui/src/features/design/design_screen.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/editor_stores_test_support.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "platform/src/files/atomic_file.h"
#include "platform/src/files/path_text.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

using testing::waitDone;

QString t(const char* key) {
  return S::current()->t(QString::fromLatin1(key));
}

const QByteArray kMaglia("glTF la maglia del braccio");

// A mounted editor on a draft, its stores in a temporary data root, notices in a pill.
class PortfolioSaveTest : public ::testing::Test, public testing::EditorStores {
 protected:
  PortfolioSaveTest() {
    DesignScreenServices services = designScreenServicesOf(app.container);
    services.timers = &timers;
    screen = new DesignScreen(std::move(services), DesignScreen::Ids{}, nullptr,
                              [this](DesignScreenState& s) { attach(s); });
    host.setChild(screen);
    host.resize(900, 700);
    host.show();
    s()._draftId = QStringLiteral("1700000000000000");
    s()._exportThumbnail = [this](int side) {
      previewSides.push_back(side);
      return QtFuture::makeReadyFuture(testing::pngOf(testing::filled(side, side / 2, Qt::black)));
    };
  }
  DesignScreenState& s() { return screen->state(); }
  void draw() {
    auto stroke = std::make_shared<DrawStroke>();
    stroke->points = {StrokePoint(QPointF(1, 2), 0.5), StrokePoint(QPointF(30, 40), 1)};
    (*s()._doc().activeSheetLayers())[0]->strokes.push_back(stroke);
  }
  QWidget* dialog() { return host.findChild<QWidget*>(QStringLiteral("portfolio_save_dialog")); }
  QFuture<void> save() { return DesignScreenSettingsPortfolio(s())._saveToPortfolio(); }
  // A body layer whose mesh lies in the draft's folder; answers the mesh's file.
  std::filesystem::path bodyWithItsMesh() {
    const std::filesystem::path file =
        drafts.draftDirectory(*s()._draftId) / "images" / "corpo3d-0123456789ab-braccio.glb";
    std::filesystem::create_directories(file.parent_path());
    EXPECT_TRUE(writeFileAtomic(file, kMaglia).ok());
    auto corpo = std::make_shared<ImageElement>();
    corpo->image = testing::filled(40, 20, Qt::gray);
    corpo->size = QSizeF(40, 20);
    corpo->corpo3d = std::make_shared<const Corpo3d>(
        Corpo3d{.file = QStringLiteral("images/corpo3d-0123456789ab-braccio.glb"),
                .cmPerUnita = 2,
                .pxPerUnita = 10});
    (*s()._doc().activeSheetLayers())[0]->images.push_back(corpo);
    return file;
  }

  // The screen's final save on teardown still reaches the members before the host.
  std::vector<int> previewSides;
  AppContainer app;
  ManualTimerService timers{1'700'000'000'123'456};
  PortaAvvisi host;
  DesignScreen* screen = nullptr;
};

TEST_F(PortfolioSaveTest, AnEmptyEditorIsNeverSaved) {
  const QFuture<void> saved = save();
  EXPECT_TRUE(saved.isFinished());
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(host.testo(), t("design.portfolio_save_empty"));
  EXPECT_TRUE(portfolio.loadEntries().empty());
}

TEST_F(PortfolioSaveTest, ADraftIsPublishedOnceThroughTheDialogThenUpdatedWithoutIt) {
  ASSERT_TRUE(prefs
                  .setString(QStringLiteral("orv_canvas_portfolio_categories_v1::ns"),
                             QStringLiteral(R"(["general","fineline"])"))
                  .ok());
  draw();
  QFuture<void> first = save();
  ASSERT_NE(dialog(), nullptr);
  auto* title = dialog()->findChild<QLineEdit*>(QStringLiteral("portfolio_title_field"));
  auto* category = dialog()->findChild<QComboBox*>(QStringLiteral("portfolio_category"));
  ASSERT_TRUE(title && category);
  EXPECT_EQ(title->text(), t("design.portfolio_default_title"));
  EXPECT_EQ(category->currentData().toString(), QStringLiteral("general"));
  // An empty title falls back to the default one.
  title->setText(QStringLiteral("   "));
  category->setCurrentIndex(1);
  emit category->activated(1);
  QTest::mouseClick(dialog()->findChild<QPushButton*>(QStringLiteral("portfolio_save")), Qt::LeftButton);
  waitDone(first);
  std::vector<Json> rows = portfolio.loadEntries();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["title"], t("design.portfolio_default_title").toStdString());
  EXPECT_EQ(rows[0]["galleryCategory"], "fineline");
  EXPECT_EQ(rows[0]["origineBozza"], s()._draftId->toStdString());
  EXPECT_EQ(rows[0]["id"], "1700000000123456");
  EXPECT_EQ(host.testo(), t("design.portfolio_saved"));
  EXPECT_EQ(previewSides, std::vector<int>{2048});
  const auto projectDir = portfolio.projectDirectory(QStringLiteral("1700000000123456"));
  EXPECT_TRUE(std::filesystem::exists(projectDir / "manifest.json"));

  // The same draft again: its work is rewritten, no dialog and no second row.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  waitDone(save());
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(portfolio.loadEntries().size(), 1u);
  EXPECT_EQ(host.testo(), t("design.portfolio_updated"));
}

TEST_F(PortfolioSaveTest, APublishedDraftTakesTheMeshesOfItsBodyLayersAlong) {
  bodyWithItsMesh();
  QFuture<void> published = save();
  ASSERT_NE(dialog(), nullptr);
  QTest::mouseClick(dialog()->findChild<QPushButton*>(QStringLiteral("portfolio_save")), Qt::LeftButton);
  waitDone(published);
  const auto projectDir = portfolio.projectDirectory(QStringLiteral("1700000000123456"));
  ASSERT_TRUE(std::filesystem::exists(projectDir / "manifest.json"));
  EXPECT_EQ(readWholeFile(projectDir / "images" / "corpo3d-0123456789ab-braccio.glb"), kMaglia);
  EXPECT_EQ(host.testo(), t("design.portfolio_saved"));
}

TEST_F(PortfolioSaveTest, AMeshThatCannotBeCopiedFailsThePublishAndAddsNoWork) {
  const std::filesystem::path mesh = bodyWithItsMesh();
  // Held by the screen's own final save at teardown too.
  auto preview = std::make_shared<QPromise<QByteArray>>();
  preview->start();
  s()._exportThumbnail = [preview](int) { return preview->future(); };
  QFuture<void> published = save();
  ASSERT_NE(dialog(), nullptr);
  QTest::mouseClick(dialog()->findChild<QPushButton*>(QStringLiteral("portfolio_save")), Qt::LeftButton);
  // The mesh is gone by the time the save copies it.
  std::filesystem::remove(mesh);
  preview->addResult(testing::pngOf(testing::filled(64, 32, Qt::black)));
  preview->finish();
  waitDone(published);
  EXPECT_TRUE(host.errore()) << "the failure is told";
  EXPECT_TRUE(portfolio.loadEntries().empty());
  EXPECT_FALSE(std::filesystem::exists(portfolio.projectDirectory(QStringLiteral("1700000000123456")) /
                                       "manifest.json"))
      << "no work that names a mesh it lacks";
}

TEST_F(PortfolioSaveTest, CancellingTheDialogWritesNothing) {
  draw();
  QFuture<void> saved = save();
  ASSERT_NE(dialog(), nullptr);
  QTest::mouseClick(dialog()->findChild<QPushButton*>(QStringLiteral("portfolio_cancel")), Qt::LeftButton);
  waitDone(saved);
  EXPECT_TRUE(portfolio.loadEntries().empty());
  EXPECT_TRUE(previewSides.empty());
}

TEST_F(PortfolioSaveTest, AnOpenPortfolioProjectIsWrittenAtOnceButNeverWhileItsLoadIsUnfinished) {
  draw();
  s().portfolioProjectId = QStringLiteral("p1");
  const auto projectDir = portfolio.projectDirectory(QStringLiteral("p1"));
  // A failed or running load leaves a document that is not the project's: no write.
  for (const bool suspended : {true, false}) {
    s()._autosaveSuspended = suspended;
    s()._loadPending = !suspended;
    waitDone(save());
    EXPECT_FALSE(std::filesystem::exists(projectDir)) << suspended;
  }
  s()._autosaveSuspended = false;
  s()._loadPending = false;
  waitDone(save());
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_TRUE(std::filesystem::exists(projectDir / "manifest.json"));
  EXPECT_EQ(host.testo(), t("design.portfolio_disk_saved"));
  EXPECT_FALSE(host.errore());
}

}  // namespace
}  // namespace orv::ui
