// A draft holding one imported picture, saved, opened again and worked on from every road
// that once lost the picture: it is still in the document and on disk afterwards.
#include <gtest/gtest.h>
#include <qcoro/qcorotask.h>

#include <QKeyEvent>

#include "orv_canvas_ui/src/features/design/screen/images/design_screen_image_import.h"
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
  // Lets the autosave run and waits until the draft's manifest names what the document holds.
  ::testing::AssertionResult saved() {
    const fs::path manifest = draftFolder() / "manifest.json";
    const auto done = [&] {
      return fs::exists(manifest) && !imageBlobs(draftFolder()).empty() && !s()._runningSave;
    };
    for (int i = 0; i < 10 && !(done() && !s()._autosaveTimer.isActive()); ++i) {
      studio.timers.advance(5'000'000);
      studio.settle(done, 5000);
    }
    if (!done() || s()._autosaveTimer.isActive())
      return ::testing::AssertionFailure() << "the draft was never saved with its picture";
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

bool pressed(Studio& studio, Qt::KeyboardModifiers modifiers) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Z, modifiers);
  return WorkspaceLifecycleController(studio.s())._onGlobalKey(press);
}

TEST(ImportedPicture, UndoAndRedoPressedOverASectionLeaveTheHiddenEditorAlone) {
  PictureStudio p;
  ASSERT_TRUE(p.importOne());
  ASSERT_TRUE(p.saved());
  const QString draft = *p.s()._draftId;
  ASSERT_TRUE(p.reopened(draft));
  ASSERT_EQ(p.images().size(), 1u) << "the reopened draft holds its picture";

  struct Cover {
    const char* name;
    WorkspaceMegaSection section;
  };
  for (const Cover& cover :
       {Cover{"portfolio", WorkspaceMegaSection::portfolio}, Cover{"scuola", WorkspaceMegaSection::scuola},
        Cover{"manichino", WorkspaceMegaSection::manichino}}) {
    SCOPED_TRACE(cover.name);
    WorkspaceNavController(p.studio.s())._flyToSection(cover.section);
    ASSERT_TRUE(p.studio.settle([&] { return p.studio.s().fullscreenOpen(); }));
    ASSERT_TRUE(p.saved()) << "the saves the section's opening asked for run first";
    EXPECT_FALSE(pressed(p.studio, Qt::ControlModifier)) << "undo is not taken";
    EXPECT_FALSE(pressed(p.studio, Qt::ControlModifier | Qt::ShiftModifier)) << "nor redo";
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

}  // namespace
}  // namespace orv::ui
