#include "orv_canvas_ui/src/features/design/screen/panels/design_screen_layout.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "orv_canvas_ui/src/api/canvas_api_exception.h"
#include "orv_canvas_ui/src/features/design/design_screen.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_salvataggio_fallito.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_section_state.h"
#include "orv_canvas_ui/src/storage/errore_di_spazio_finito.h"
#include "orv_canvas_ui/src/widgets/popups/un_popup_alla_volta.h"
#include "orv_canvas_ui/src/widgets/porta_avvisi.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"
#include "platform/src/http_session.h"

namespace orv::ui {
namespace {

struct MountedScreen {
  AppContainer app;
  ManualTimerService timers;
  PortaAvvisi host;
  DesignScreen* screen = nullptr;
  MountedScreen() {
    DesignScreenServices services = designScreenServicesOf(app.container);
    services.timers = &timers;
    screen = new DesignScreen(std::move(services), DesignScreen::Ids{});
    host.setChild(screen);
    host.resize(800, 600);
    host.show();
  }
  DesignScreenState& s() { return screen->state(); }
};

TEST(DesignScreenNotices, TheSnackUsesThePillsDefaultForThreeSecondsAndNothingOnceUnmounted) {
  struct Case {
    int duration;
    bool ok;
    int shownMs;
  };
  MountedScreen m;
  for (const Case& c : {Case{3, false, 3000}, Case{5, true, 5000}}) {
    DesignScreenLayout(m.s())._snack(QStringLiteral("ciao"), c.duration, c.ok);
    ASSERT_TRUE(m.host.pill());
    EXPECT_EQ(m.host.durataMs(), c.shownMs);
    EXPECT_EQ(m.host.errore(), !c.ok);
  }
  // Once the screen is unmounted it says nothing.
  const QString shown = m.host.testo();
  m.s()._killAlive();
  DesignScreenLayout(m.s())._snack(QStringLiteral("dopo"));
  EXPECT_EQ(m.host.testo(), shown);
}

TEST(DesignScreenNotices, ABackEndErrorIsLabelledAndACancelledRequestShowsNothing) {
  MountedScreen m;
  DesignScreenLayout(m.s())._snackApiError(CanvasApiException(QStringLiteral("quota_exceeded")));
  ASSERT_TRUE(m.host.pill());
  EXPECT_TRUE(m.host.testo().contains(QStringLiteral(": ")));
  EXPECT_TRUE(m.host.errore());
  EXPECT_EQ(m.host.durataMs(), 4000);
  const QString before = m.host.testo();
  DesignScreenLayout(m.s())._snackApiError(HttpFailure(HttpFailureKind::cancel, QStringLiteral("cancelled")));
  EXPECT_EQ(m.host.testo(), before);
}

TEST(DesignScreenPopups, OpeningOnePopupClosesTheEditorsOthersAndAGoneEditorLeavesTheRegistry) {
  MountedScreen m;
  auto* brush = new QWidget(m.screen);
  auto* colour = new QWidget(m.screen);
  int backRemoved = 0;
  m.s()._editorPopups.entry(EditorPopup::brush) = brush;
  m.s()._editorPopups.backRemover(EditorPopup::brush) = [&] { ++backRemoved; };
  m.s()._editorPopups.entry(EditorPopup::colour) = colour;
  DesignScreenLayout(m.s())._chiudiPopupPerAprirne();
  EXPECT_FALSE(m.s()._editorPopups.entry(EditorPopup::brush));
  EXPECT_FALSE(m.s()._editorPopups.entry(EditorPopup::colour));
  EXPECT_EQ(backRemoved, 1);
  // The editor goes: its callback, run once more, removes itself and closes nothing.
  delete m.screen;
  m.screen = nullptr;
  UnPopupAllaVolta::chiudiTutti();
  UnPopupAllaVolta::chiudiTutti();
}

TEST(DesignScreenSections, OnlyANewSectionClosesTheBrushPopupAndBringsItsSheet) {
  MountedScreen m;
  auto section = m.app.container.notifier(workspaceSectionProvider);
  QPointer<QWidget> brush = new QWidget(m.screen);
  m.s()._editorPopups.entry(EditorPopup::brush) = brush;
  section->setState(section->state());  // the same section again
  EXPECT_TRUE(m.s()._editorPopups.entry(EditorPopup::brush));
  WorkspaceSectionState stencil = section->state();
  stencil.active = WorkspaceMegaSection::stencil;
  section->setState(stencil);
  EXPECT_FALSE(m.s()._editorPopups.entry(EditorPopup::brush));
  EXPECT_EQ(m.s()._lastActivatedSection, WorkspaceMegaSection::stencil);
  // The stencil section's mother sheet is the active one now.
  const auto& zones = m.s()._doc().motherZoneSheetIndices;
  if (const auto it = zones.find(WorkspaceMegaSection::stencil); it != zones.end()) {
    EXPECT_EQ(m.s()._doc().activeSheetIndex(), it->second);
  }
}

TEST(SaveFailedBanner, ShowsTheDiskFullTextForAFullDiskAndGoesAfterAGoodSave) {
  struct Case {
    QString error;
    bool diskFull;
  };
  for (const Case& c : {Case{QStringLiteral("cannot write x: No space left on device"), true},
                        Case{QStringLiteral("error 112: There is not enough space on the disk."), true},
                        Case{QStringLiteral("The disk is full."), true},
                        Case{QStringLiteral("QuotaExceededError: storage"), true},
                        Case{QStringLiteral("network drive timed out"), false}}) {
    EXPECT_EQ(erroreDiSpazioFinito(Status::failure(c.error)), c.diskFull) << c.error.toStdString();
  }
  EXPECT_FALSE(erroreDiSpazioFinito(Status::success()));

  MountedScreen m;
  SaveFailedBanner& banner = m.screen->saveFailedBanner();
  EXPECT_FALSE(banner.isVisible());
  DesignScreenSalvataggioFallito(m.s())._segnaSalvataggio(
      Status::failure(QStringLiteral("No space left on device")));
  EXPECT_TRUE(banner.isVisible());
  EXPECT_EQ(banner.objectName(), QStringLiteral("design-save-failed"));
  EXPECT_EQ(banner.text(), QStringLiteral("design.save_failed_space_banner"));
  EXPECT_TRUE(banner.findChild<QPushButton*>(SaveFailedBanner::kRetryName));
  DesignScreenSalvataggioFallito(m.s())._segnaSalvataggio(Status::failure(QStringLiteral("timeout")));
  EXPECT_EQ(banner.text(), QStringLiteral("design.save_failed_banner")) << "a new failure replaces the text";
  EXPECT_EQ(banner.y(), 8);
  m.s()._blowoutAlertArmed = true;
  DesignScreenSalvataggioFallito(m.s())._segnaSalvataggio(Status::failure(QStringLiteral("timeout")));
  EXPECT_EQ(banner.y(), 56) << "below the machine alert";
  DesignScreenSalvataggioFallito(m.s())._segnaSalvataggio(std::nullopt);
  EXPECT_FALSE(banner.isVisible());
}

}  // namespace
}  // namespace orv::ui
