// A draft holding one imported picture, saved, opened again and worked on from every road
// that once lost the picture: it is still in the document and on disk afterwards.
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <QKeyEvent>
#include <chrono>
#include <filesystem>
#include <functional>

#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_import.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_memory_evict.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_portfolio.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/shell/workspace_lifecycle_controller.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "orv_canvas_ui/tests/features/design/workspace/studio_fixture.h"

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

QByteArray pictureBytes() {
  return testing::pngOf(testing::filled(64, 48, QColor(200, 40, 60)));
}

// The studio with a new draft holding one picture from the gallery.
struct PictureStudio {
  Studio studio;

  DesignScreenState& s() { return studio.editor()->state(); }
  std::vector<ImageElementPtr> images() {
    std::vector<ImageElementPtr> out;
    if (!studio.editor()) return out;
    for (const DesignLayerPtr& layer : *CanvasStateAccessors(s())._layers())
      out.insert(out.end(), layer->images.begin(), layer->images.end());
    return out;
  }
  std::size_t strokes() {
    std::size_t n = 0;
    for (const DesignLayerPtr& layer : *CanvasStateAccessors(s())._layers()) n += layer->strokes.size();
    return n;
  }
  fs::path draftFolder() { return s()._draftsStore->draftDirectory(*s()._draftId); }
  // The blobs of the draft's "images" folder.
  std::vector<QString> imageBlobs(const fs::path& folder) {
    std::vector<QString> out;
    std::error_code ignored;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder / "images", ignored))
      out.push_back(QString::fromStdString(entry.path().filename().string()));
    return out;
  }

  ::testing::AssertionResult importOne() {
    if (auto started = studio.openNewProject(); !started) return started;
    studio.picker.imageAnswers.push_back(
        {PickedFile{QStringLiteral("rosa.png"), std::nullopt, pictureBytes()}});
    QCoro::waitFor(DesignScreenImageImport(s())._addImagesFromGallery());
    if (images().size() != 1) return ::testing::AssertionFailure() << "the picture was not placed";
    return ::testing::AssertionSuccess();
  }
  // Lets the autosave run until the draft is written and no save waits or runs.
  ::testing::AssertionResult saved() {
    const fs::path manifest = draftFolder() / "manifest.json";
    const auto done = [&] { return fs::exists(manifest) && !s()._runningSave; };
    for (int i = 0; i < 10 && !(done() && !s()._autosaveTimer.isActive()); ++i) {
      studio.timers.advance(5'000'000);
      studio.settle(done, 5000);
    }
    if (!done() || s()._autosaveTimer.isActive())
      return ::testing::AssertionFailure() << "the draft was never saved";
    return ::testing::AssertionSuccess();
  }
  // The draft opened again from the portfolio, loaded.
  ::testing::AssertionResult reopened(const QString& draft) {
    const int generation = studio.s()._progettoMontato.value().generazione;
    studio.openPortfolio();
    studio.workspace->portfolio()->apri({.bozza = draft});
    const bool loaded = studio.settle([&] {
      return studio.s()._progettoMontato.value().generazione > generation && studio.editor() &&
             !s()._loadPending && s()._draftId == draft;
    });
    if (!loaded) return ::testing::AssertionFailure() << "the draft did not open again";
    studio.settle([] { return false; }, 200);
    return ::testing::AssertionSuccess();
  }
};

bool pressed(Studio& studio, Qt::KeyboardModifiers modifiers, Qt::Key key = Qt::Key_Z) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers);
  return WorkspaceLifecycleController(studio.s())._onGlobalKey(press);
}

TEST(ImportedPicture, UndoAndRedoPressedOverASectionLeaveTheHiddenEditorAloneAndOnTheMannequinReachItsBody) {
  PictureStudio p;
  ASSERT_TRUE(p.importOne());
  ASSERT_TRUE(p.saved());
  const QString draft = *p.s()._draftId;
  ASSERT_TRUE(p.reopened(draft));
  ASSERT_EQ(p.images().size(), 1u) << "the reopened draft holds its picture";

  struct Cover {
    const char* name;
    WorkspaceMegaSection section;
    bool ownHistory;  // the section takes the keys for its own undo and redo
  };
  for (const Cover& cover : {Cover{"portfolio", WorkspaceMegaSection::portfolio, false},
                             Cover{"scuola", WorkspaceMegaSection::scuola, false},
                             Cover{"manichino", WorkspaceMegaSection::manichino, true}}) {
    SCOPED_TRACE(cover.name);
    WorkspaceNavController(p.studio.s())._flyToSection(cover.section);
    ASSERT_TRUE(p.studio.settle([&] { return p.studio.s().fullscreenOpen(); }));
    ASSERT_TRUE(p.saved()) << "the saves the section's opening asked for run first";
    const std::shared_ptr<DesignScreenBridge> bridge =
        p.studio.s().container.read(designScreenBridgeProvider);
    const std::function<bool()> bodyUndo = bridge->mannequinUndo, bodyRedo = bridge->mannequinRedo;
    EXPECT_EQ(static_cast<bool>(bodyUndo), cover.ownHistory) << "the body's history is the open section's";
    int undone = 0, redone = 0;
    if (cover.ownHistory) {
      bridge->mannequinUndo = [&undone] { return ++undone, true; };
      bridge->mannequinRedo = [&redone] { return ++redone, true; };
    }
    EXPECT_EQ(pressed(p.studio, Qt::ControlModifier), cover.ownHistory) << "undo";
    EXPECT_EQ(pressed(p.studio, Qt::ControlModifier | Qt::ShiftModifier), cover.ownHistory) << "redo";
    EXPECT_EQ(pressed(p.studio, Qt::ControlModifier, Qt::Key_Y), cover.ownHistory) << "redo";
    EXPECT_EQ(undone, cover.ownHistory ? 1 : 0) << "the body's undo, as its toolbar's button";
    EXPECT_EQ(redone, cover.ownHistory ? 2 : 0);
    if (cover.ownHistory) {
      bridge->mannequinUndo = bodyUndo;
      bridge->mannequinRedo = bodyRedo;
    }
    // Nor does the key reach the editor by its focus.
    QTest::keyClick(p.studio.editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(p.images().size(), 1u) << "the picture stays";
    EXPECT_FALSE(p.s()._autosaveTimer.isActive()) << "nothing waits to be saved";
    WorkspaceNavController(p.studio.s())._flyToSection(WorkspaceMegaSection::editor);
    ASSERT_TRUE(p.studio.settle([&] { return !p.studio.s().fullscreenOpen(); }));
  }
  // In front, the editor's history is the keys' again.
  EXPECT_TRUE(pressed(p.studio, Qt::ControlModifier));
  EXPECT_TRUE(p.images().empty()) << "undo takes the import back";
}

// A picture whose blob cannot be read when the draft opens (missing for a moment, or not
// readable yet) stays in the document as a placeholder naming its blob: the next save keeps
// the name, the collector keeps the blob, and once the blob reads again the picture is back.
TEST(ImportedPicture, APictureThatCouldNotBeReadIsKeptThroughASaveAndComesBackOnceItReads) {
  struct Case {
    const char* name;
    // Makes the blob unreadable; gives back what puts it right again.
    std::function<std::function<void()>(const fs::path&)> spoil;
  };
  const auto old = [](const fs::path& file) {
    // Older than the collector's grace: nothing but a name keeps it.
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));
  };
  const Case cases[] = {
      {"missing for a moment",
       [&](const fs::path& blob) {
         const fs::path aside = blob.parent_path().parent_path() / "aside.png";
         fs::rename(blob, aside);
         return [blob, aside, old] {
           fs::rename(aside, blob);
           old(blob);
         };
       }},
      {"not a picture yet",
       [&](const fs::path& blob) {
         const std::string bytes = ::orv::testing::readFileBytes(blob);
         ::orv::testing::writeFileBytes(blob, "not yet");
         old(blob);
         return [blob, bytes, old] {
           ::orv::testing::writeFileBytes(blob, bytes);
           old(blob);
         };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PictureStudio p;
    ASSERT_TRUE(p.importOne());
    ASSERT_TRUE(p.saved());
    const QString draft = *p.s()._draftId;
    const fs::path folder = p.draftFolder();
    const std::vector<QString> blobs = p.imageBlobs(folder);
    ASSERT_EQ(blobs.size(), 1u);
    const fs::path blob = folder / "images" / blobs[0].toStdString();

    p.studio.openPortfolio();
    p.studio.clickNewProject();
    ASSERT_TRUE(p.studio.started());
    const std::function<void()> mend = c.spoil(blob);
    ASSERT_TRUE(p.reopened(draft));
    ASSERT_EQ(p.images().size(), 1u) << "the picture's place is kept";
    EXPECT_FALSE(p.images()[0]->image) << "its pixels could not be read";
    p.studio.drag();
    ASSERT_TRUE(p.studio.settle([&] { return p.strokes() == 1u; }));
    ASSERT_TRUE(p.saved());
    const std::string manifest = ::orv::testing::readFileBytes(folder / "manifest.json");
    EXPECT_NE(manifest.find(blobs[0].toStdString()), std::string::npos) << "the save names the blob";

    mend();
    p.studio.openPortfolio();
    p.studio.clickNewProject();
    ASSERT_TRUE(p.studio.started());
    ASSERT_TRUE(p.reopened(draft));
    ASSERT_EQ(p.images().size(), 1u);
    ASSERT_TRUE(p.images()[0]->image) << "the picture is back";
    EXPECT_EQ(p.images()[0]->image->size(), QSize(64, 48));
    EXPECT_EQ(p.strokes(), 1u) << "with what was drawn meanwhile";
  }
}

// Saved to the portfolio before the draft was ever written, the picture's last written blob
// is the gallery's: its pixels let go under memory pressure are still the draft's to write.
TEST(ImportedPicture, PixelsLetGoAfterASaveToThePortfolioAreStillWrittenIntoTheDraft) {
  PictureStudio p;
  ASSERT_TRUE(p.importOne());
  const QString draft = *p.s()._draftId;
  ASSERT_FALSE(fs::exists(p.draftFolder() / "manifest.json")) << "the draft is not written yet";
  QFuture<void> published = DesignScreenSettingsPortfolio(p.s())._saveToPortfolio();
  QWidget* dialog =
      p.studio.workspace->window()->findChild<QWidget*>(QStringLiteral("portfolio_save_dialog"));
  ASSERT_NE(dialog, nullptr);
  QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("portfolio_save")), Qt::LeftButton);
  ASSERT_TRUE(p.studio.settle([&] { return published.isFinished(); }));

  // The memory ladder's step that lets decoded pictures go back to their blobs.
  const ImageElementPtr picture = p.images().at(0);
  CanvasStateAccessors(p.s())._selectedImageId(std::nullopt);
  DesignScreenMemoryEvict(p.s())._memBudgetUnloadOne(*picture, true, true);
  ASSERT_TRUE(p.saved());
  const std::vector<QString> blobs = p.imageBlobs(p.draftFolder());
  const std::string manifest = ::orv::testing::readFileBytes(p.draftFolder() / "manifest.json");
  ASSERT_FALSE(blobs.empty()) << "the draft's folder holds the picture";
  EXPECT_NE(manifest.find(blobs[0].toStdString()), std::string::npos);

  p.studio.openPortfolio();
  p.studio.clickNewProject();
  ASSERT_TRUE(p.studio.started());
  ASSERT_TRUE(p.reopened(draft));
  ASSERT_EQ(p.images().size(), 1u);
  const ImageElementPtr back = p.images()[0];
  if (!back->image) QCoro::waitFor(DesignScreenMemoryEvict(p.s())._memBudgetPixelDi(back));
  ASSERT_TRUE(back->image) << "the reopened draft shows the picture";
  EXPECT_EQ(back->image->size(), QSize(64, 48));
}

}  // namespace
}  // namespace orv::ui
