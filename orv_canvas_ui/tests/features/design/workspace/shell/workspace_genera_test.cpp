#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "orv_canvas_ui/src/features/design/screen/ai_groups/ai_jobs_record.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/genera/genera_panel_aperto.h"
#include "orv_canvas_ui/src/features/design/workspace/genera/griglia_risultati_genera.h"
#include "orv_canvas_ui/src/features/design/workspace/genera/unified_genera_side_panel.h"
#include "orv_canvas_ui/src/services/ai_job_service.h"
#include "orv_canvas_ui/tests/api/standin_canvas_api.h"
#include "orv_canvas_ui/tests/features/design/workspace/studio_fixture.h"
#include "tools/backend_standin/backend_standin.h"

namespace orv::ui {
namespace {

// The studio against the stand-in: the generate panel opened from the AI bar.
struct GeneraStudio {
  standin::BackendStandin backend{standin::StandinOptions{false, 0, {}}};
  Studio studio{{}, std::make_shared<testing::StandinDeviceApi>(backend)};

  ~GeneraStudio() { HttpSession::closeIdleConnections(); }
  std::size_t polls(const char* id) const {
    return backend.requestsTo("GET", std::string("/canvas/v1/jobs/") + id).size();
  }
  UnifiedGeneraSidePanel* panel() {
    return studio.workspace->layer(WorkspaceStackLayer::generaPanel)->findChild<UnifiedGeneraSidePanel*>();
  }
  // One poll of the job: its wait, then its reply handled (each reply of the stand-in
  // changes the job's status or progress).
  bool poll(const char* id) {
    const AiJobState before = listed(id);
    studio.timers.advance(2'000'000);
    return studio.settle([&] {
      const AiJobState now = listed(id);
      return now.status != before.status || now.progress != before.progress ||
             !AiJobService::maniglieInCorso().contiene(QString::fromLatin1(id));
    });
  }
  AiJobState listed(const char* id) {
    for (const AiJobState& job : AiJobsRecord::of(studio.editor()->state())->_aiJobs)
      if (job.jobId == QString::fromLatin1(id)) return job;
    return {};
  }
  bool placed(const QString& url) {
    for (const DesignLayerPtr& layer : *CanvasStateAccessors(studio.editor()->state())._layers())
      for (const ImageElementPtr& image : layer->images)
        if (image->url == url) return true;
    return false;
  }
};

TEST(WorkspaceGenera, APromptGivesFourPicturesATapPlacesOneAndAReopenedDraftResumesItsJob) {
  GeneraStudio g;
  Studio& studio = g.studio;
  studio.clickNewProject();
  ASSERT_TRUE(studio.started());
  studio.container->notifier(generaPanelApertoProvider)->setState(true);
  ASSERT_TRUE(studio.settle([&] { return g.panel() && !g.panel()->isHidden(); }));
  QTest::keyClicks(g.panel()->promptField(), QStringLiteral("una rosa"));
  ASSERT_TRUE(g.panel()->expanded());
  g.panel()->findChild<QPushButton*>(QStringLiteral("genera-tasto"))->click();
  const auto bridge = studio.container->read(designScreenBridgeProvider);
  ASSERT_TRUE(studio.settle([&] { return g.listed("job-1").jobId == QStringLiteral("job-1"); }));
  for (int i = 0; i < 6 && bridge->generaRisultati.value().imageUrls.size() < 4; ++i) g.poll("job-1");
  ASSERT_TRUE(studio.settle([&] { return bridge->generaRisultati.value().imageUrls.size() == 4; }));

  auto* grid = g.panel()->findChild<GrigliaRisultatiGenera*>();
  ASSERT_NE(grid, nullptr);
  const QString first = bridge->generaRisultati.value().imageUrls[0];
  EXPECT_EQ(grid->cell(0)->url(), first);
  EXPECT_EQ(grid->cell(3)->url(), bridge->generaRisultati.value().imageUrls[3]);
  QTest::mouseClick(grid->cell(0), Qt::LeftButton);
  ASSERT_TRUE(studio.settle([&] { return g.placed(first); })) << "the tapped picture is a layer of the sheet";

  // A second run; the draft is closed while it runs and opened again.
  g.panel()->findChild<QPushButton*>(QStringLiteral("genera-tasto"))->click();
  ASSERT_TRUE(studio.settle([&] { return !studio.editor()->state()._pendingJobs.empty(); }));
  ASSERT_TRUE(g.poll("job-2"));
  ASSERT_TRUE(studio.settle([&] { return g.listed("job-2").status == AiJobStatus::queued; }));
  const QString draft = *studio.editor()->state()._draftId;
  const int generation = studio.s()._progettoMontato.value().generazione;
  studio.openPortfolio();
  studio.workspace->portfolio()->apri({.bozza = draft});
  ASSERT_TRUE(studio.settle([&] {
    return studio.s()._progettoMontato.value().generazione == generation + 1 && studio.editor() &&
           !studio.editor()->state()._loadPending;
  }));
  ASSERT_TRUE(studio.settle([&] { return g.listed("job-2").jobId == QStringLiteral("job-2"); }))
      << "the reopened draft lists its running job";
  for (int i = 0; i < 4 && g.listed("job-2").status != AiJobStatus::succeeded; ++i) g.poll("job-2");
  ASSERT_TRUE(studio.settle([&] { return g.listed("job-2").status == AiJobStatus::succeeded; }));
  EXPECT_EQ(g.polls("job-2"), 3u) << "one loop polled it through";
  EXPECT_TRUE(studio.settle([&] { return studio.editor()->state()._pendingJobs.empty(); }));
}

}  // namespace
}  // namespace orv::ui
