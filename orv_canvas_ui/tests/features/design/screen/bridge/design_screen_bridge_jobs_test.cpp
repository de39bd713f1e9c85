#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_jobs.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/ai_jobs_record.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_jobs.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/text_ai_jobs_record.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/workspace_state_providers.h"
#include "orv_canvas_ui/tests/features/design/editor_test_support.h"

namespace orv::ui {
namespace {

StencilReadyItemRecord ready(const char* id, const char* label) {
  StencilReadyItemRecord item;
  item.id = QString::fromLatin1(id);
  item.label = QString::fromLatin1(label);
  item.imageUrl = QStringLiteral("file:///stencils/") + item.id + QStringLiteral(".png");
  return item;
}

TEST(DesignScreenBridgeJobs, FinishedStencilsAreListedInOrderAndADismissalTakesTheFirstWithItsId) {
  AppContainer app;
  DesignScreenState state(designScreenServicesOf(app.container));
  state._stencilReadyItems = {ready("a", "Rose"), ready("b", "Skull"), ready("b", "Skull again")};
  const auto bridge = app.container.read(designScreenBridgeProvider);
  bridge->prendiPossesso(std::make_shared<const int>(1));
  DesignScreenBridgeSelectionSync(state)._syncUnifiedSelectionBridge();
  ASSERT_EQ(bridge->stencilReadyItems.size(), 3u);
  EXPECT_EQ(bridge->stencilReadyItems[1],
            (StencilReadyBridgeItem{QStringLiteral("b"), QStringLiteral("Skull"),
                                    QStringLiteral("file:///stencils/b.png")}));
  ASSERT_TRUE(bridge->dismissStencilReady);

  const int epoch = app.container.read(unifiedSelectionEpochProvider);
  bridge->dismissStencilReady(QStringLiteral("b"));
  ASSERT_EQ(bridge->stencilReadyItems.size(), 2u) << "published again";
  EXPECT_EQ(bridge->stencilReadyItems[1].label, QStringLiteral("Skull again"));
  EXPECT_EQ(state._stencilReadyItems.size(), 2u);
  EXPECT_EQ(app.container.read(unifiedSelectionEpochProvider), epoch + 1);

  bridge->dismissStencilReady(QStringLiteral("gone"));
  EXPECT_EQ(state._stencilReadyItems.size(), 2u);
  EXPECT_EQ(app.container.read(unifiedSelectionEpochProvider), epoch + 1) << "a missing id changes nothing";

  // Another editor takes the bridge: the command is bound again to it by its publication.
  DesignScreenState other(designScreenServicesOf(app.container));
  other._stencilReadyItems = {ready("c", "Koi")};
  bridge->prendiPossesso(std::make_shared<const int>(2));
  EXPECT_FALSE(bridge->dismissStencilReady);
  DesignScreenBridgeSelectionSync(other)._syncUnifiedSelectionBridge();
  bridge->dismissStencilReady(QStringLiteral("c"));
  EXPECT_TRUE(other._stencilReadyItems.empty());
  EXPECT_EQ(state._stencilReadyItems.size(), 2u);
}

AiJobState aiJob(const char* id, AiJobStatus status, QStringList urls = {}) {
  AiJobState job;
  job.jobId = QString::fromLatin1(id);
  job.label = QStringLiteral("L ") + job.jobId;
  job.status = status;
  job.progress = status == AiJobStatus::succeeded ? 100 : 40;
  job.imageUrls = urls;
  job.startedAt = 5'000'000;
  return job;
}

// Ids of the tiles of a list, in order.
QStringList idsOf(const std::vector<AiJobBridgeItem>& tiles) {
  QStringList ids;
  for (const AiJobBridgeItem& t : tiles) ids << t.jobId;
  return ids;
}

struct JobsOnTheBridge : ::testing::Test {
  AppContainer app;
  DesignScreenState state{designScreenServicesOf(app.container)};
  std::shared_ptr<DesignScreenBridge> bridge = app.container.read(designScreenBridgeProvider);
  void publish() { DesignScreenBridgeSelectionSync(state)._syncUnifiedSelectionBridge(); }
  const AiJobBridgeItem& tile(const std::vector<AiJobBridgeItem>& tiles, const char* id) {
    for (const AiJobBridgeItem& t : tiles)
      if (t.jobId == QString::fromLatin1(id)) return t;
    throw std::runtime_error(id);
  }
};

TEST_F(JobsOnTheBridge, EachJobIsATileOfTheListItsTagAndStatusChooseAndEveryJobHasARecord) {
  using S = AiJobStatus;
  AiJobState variante = aiJob("v", S::running);
  AiJobState personalDone = aiJob("pd", S::succeeded, {"https://r/pd.png"});
  AiJobState suspended = aiJob("sus", S::sospeso);
  AiJobState failed = aiJob("f", S::failed, {"https://r/f.png"});
  failed.error = QStringLiteral("boom");
  AiJobState draft = aiJob("d", S::queued);
  draft.tier = ImageGenTier::draft;
  AiJobState finalTier = aiJob("fin", S::running);
  finalTier.tier = ImageGenTier::finalDrawing;
  AiJobState done = aiJob("ok", S::succeeded, {"https://r/ok.png", "https://r/ok2.png"});
  AiJobState componi = aiJob("c", S::succeeded, {"https://r/c.png"});
  AiJobState stencil = aiJob("st", S::perso);
  stencil.kind = AiJobKind::stencil;
  AiJobState stencilDone = aiJob("st2", S::succeeded, {"https://r/st2.png"});
  stencilDone.kind = AiJobKind::stencil;
  AiJobsRecord::of(state)->_aiJobs = {variante,  personalDone, suspended, failed,  draft,
                                      finalTier, done,         componi,   stencil, stencilDone};
  state._aiJobTags = {{QStringLiteral("v"), QStringLiteral("personal:variante")},
                      {QStringLiteral("pd"), QStringLiteral("personal:reference")},
                      {QStringLiteral("c"), QStringLiteral("componi:s1")}};
  AiJobsRecord::of(state)->_aiPreviews[QStringLiteral("https://r/ok.png")] =
      QStringLiteral("file:///p/ai/ok.thumb.png");
  AiJobsRecord::of(state)->_personalReadyItems = {
      {QStringLiteral("stencil_a"), QStringLiteral("A"), QStringLiteral("https://r/a")},
      {QStringLiteral("var_b"), QStringLiteral("B"), QStringLiteral("https://r/b")},
      {QStringLiteral("ref_c"), QStringLiteral("C"), QStringLiteral("https://r/c")},
      {QStringLiteral("other"), QStringLiteral("D"), QStringLiteral("https://r/d")}};
  publish();

  EXPECT_TRUE(bridge->hasSucceededAiJob);
  EXPECT_EQ(idsOf(bridge->personalRunningJobs), QStringList{"v"})
      << "a finished personal job leaves the tiles";
  EXPECT_EQ(tile(bridge->personalRunningJobs, "v").kind, QStringLiteral("variante"));
  EXPECT_EQ(idsOf(bridge->projectRunningJobs), (QStringList{"sus", "f", "d", "fin"}));
  EXPECT_EQ(idsOf(bridge->projectReadyItems), (QStringList{"ok", "c"}));
  ASSERT_EQ(bridge->stencilRunningJobs.size(), 1u);
  EXPECT_EQ(bridge->stencilRunningJobs[0].tile, AiBarStatoTessera::fallito);

  EXPECT_EQ(tile(bridge->projectRunningJobs, "sus").tile, AiBarStatoTessera::sospeso);
  const AiJobBridgeItem& broken = tile(bridge->projectRunningJobs, "f");
  EXPECT_EQ(broken.tile, AiBarStatoTessera::fallito);
  EXPECT_EQ(broken.error, QStringLiteral("boom"));
  EXPECT_FALSE(broken.imageUrl) << "only a finished job offers its result";
  EXPECT_EQ(tile(bridge->projectRunningJobs, "d").expectedSeconds, 24);
  EXPECT_EQ(tile(bridge->projectRunningJobs, "fin").expectedSeconds, 90);
  EXPECT_FALSE(tile(bridge->projectRunningJobs, "sus").expectedSeconds);
  const AiJobBridgeItem& ready = tile(bridge->projectReadyItems, "ok");
  EXPECT_EQ(ready.imageUrl, QStringLiteral("https://r/ok.png"));
  EXPECT_EQ(ready.thumbnailUrl, QStringLiteral("file:///p/ai/ok.thumb.png"));
  EXPECT_EQ(ready.kind, QStringLiteral("genera"));
  EXPECT_EQ(ready.startedAt, 5'000'000);
  EXPECT_EQ(tile(bridge->projectReadyItems, "c").kind, QStringLiteral("componi"));

  QStringList kinds;
  for (const AiJobBridgeItem& t : bridge->personalReadyItems) {
    kinds << t.kind;
    EXPECT_EQ(t.progress, 100);
    EXPECT_EQ(t.tile, AiBarStatoTessera::inCorso);
  }
  EXPECT_EQ(kinds, (QStringList{"stencil", "variante", "reference", "reference"}));

  ASSERT_EQ(bridge->aiJobRecords.size(), AiJobsRecord::of(state)->_aiJobs.size());
  const auto record = [&](const char* id) {
    for (const AiJobRecord& r : bridge->aiJobRecords)
      if (r.jobId == QString::fromLatin1(id)) return r;
    throw std::runtime_error(id);
  };
  EXPECT_FALSE(record("pd").isRunning);
  EXPECT_EQ(record("pd").kind, QStringLiteral("reference")) << "a finished personal job keeps its record";
  EXPECT_TRUE(record("sus").isRunning) << "a suspended job counts as running";
  EXPECT_FALSE(record("f").isRunning);
  EXPECT_EQ(record("f").imageUrl, QStringLiteral("https://r/f.png")) << "whatever its status";
  EXPECT_EQ(record("st").kind, QStringLiteral("stencil"));
  EXPECT_EQ(bridge->aiJobRecords.front().jobId, QStringLiteral("v")) << "in job order";

  // Without a finished job the flag goes down again.
  AiJobsRecord::of(state)->_aiJobs = {variante, suspended};
  publish();
  EXPECT_FALSE(bridge->hasSucceededAiJob);
  EXPECT_TRUE(bridge->projectReadyItems.empty());
}

TEST_F(JobsOnTheBridge, DismissalsTakeTheJobOrItemAndItsTagAndStillPublishForAGoneId) {
  AiJobsRecord::of(state)->_aiJobs = {aiJob("a", AiJobStatus::succeeded, {"https://r/a.png"}),
                                      aiJob("b", AiJobStatus::running),
                                      aiJob("a", AiJobStatus::succeeded, {"https://r/a2.png"})};
  state._aiJobTags[QStringLiteral("a")] = QStringLiteral("genera");
  AiJobsRecord::of(state)->_personalReadyItems = {
      {QStringLiteral("var_x"), QStringLiteral("X"), QStringLiteral("https://r/x")}};
  AiResultRecord kept;
  kept.id = QStringLiteral("a");
  kept.file = QStringLiteral("ai/a.png");
  state._aiResultRecords.put(QStringLiteral("https://r/a.png"), kept);
  publish();
  ASSERT_TRUE(bridge->dismissAiJob);
  ASSERT_TRUE(bridge->dismissPersonalReady);

  const int epoch = app.container.read(unifiedSelectionEpochProvider);
  bridge->dismissAiJob(QStringLiteral("a"));
  ASSERT_EQ(AiJobsRecord::of(state)->_aiJobs.size(), 1u) << "every job of that id";
  EXPECT_EQ(AiJobsRecord::of(state)->_aiJobs[0].jobId, QStringLiteral("b"));
  EXPECT_FALSE(state._aiJobTags.count(QStringLiteral("a")));
  EXPECT_TRUE(state._aiResultRecords.empty()) << "the stored result goes with it";
  EXPECT_EQ(idsOf(bridge->projectRunningJobs), QStringList{"b"});
  EXPECT_EQ(app.container.read(unifiedSelectionEpochProvider), epoch + 1);

  bridge->dismissPersonalReady(QStringLiteral("var_x"));
  EXPECT_TRUE(AiJobsRecord::of(state)->_personalReadyItems.empty());
  EXPECT_TRUE(bridge->personalReadyItems.empty());
  bridge->dismissAiJob(QStringLiteral("gone"));
  bridge->dismissPersonalReady(QStringLiteral("gone"));
  EXPECT_EQ(AiJobsRecord::of(state)->_aiJobs.size(), 1u);
  EXPECT_EQ(app.container.read(unifiedSelectionEpochProvider), epoch + 4);
}

TEST_F(JobsOnTheBridge, LetteringAndFontTilesFollowTheImageJobsAndADismissalTakesEveryTwin) {
  AiJobsRecord::of(state)->_aiJobs = {aiJob("img", AiJobStatus::running),
                                      aiJob("done", AiJobStatus::succeeded, {"https://r/done.png"})};
  const std::shared_ptr<TextAiJobsRecord> text = TextAiJobsRecord::of(state);
  AiJobBridgeItem lettering;
  lettering.jobId = QStringLiteral("t1");
  lettering.label = QStringLiteral("Ciao");
  lettering.progress = 30;
  lettering.startedAt = 7;
  lettering.thumbnailUrl = QStringLiteral("file:///old.png");
  lettering.kind = QStringLiteral("genera");
  lettering.tile = AiBarStatoTessera::fallito;
  lettering.error = QStringLiteral("e");
  lettering.expectedSeconds = 24;
  text->_textAiJobs = {lettering};
  AiJobBridgeItem done;
  done.jobId = QStringLiteral("t0");
  done.label = QStringLiteral("Hey");
  done.progress = 10;
  done.imageUrl = QStringLiteral("https://r/t0.png");
  done.kind = QStringLiteral("x");
  done.tile = AiBarStatoTessera::sospeso;
  text->_textAiResults = {done};
  text->_textFontJobs = {{QStringLiteral("f1"), QStringLiteral("Gotica"), 40},
                         {QStringLiteral("t1"), QStringLiteral("Twin"), 5}};
  text->_textAiReferenceBytes = QByteArray();
  AiJobsRecord::of(state)->_aiPreviews[QStringLiteral("https://r/t0.png")] =
      QStringLiteral("file:///t0.thumb.png");
  publish();

  EXPECT_EQ(idsOf(bridge->projectRunningJobs), (QStringList{"img", "t1", "f1", "t1"}))
      << "image jobs, then lettering, then fonts";
  AiJobBridgeItem runningTile;
  runningTile.jobId = QStringLiteral("t1");
  runningTile.label = QStringLiteral("Ciao");
  runningTile.progress = 30;
  runningTile.startedAt = 7;
  runningTile.kind = QStringLiteral("testo");
  EXPECT_EQ(bridge->projectRunningJobs[1], runningTile)
      << "only its id, label, progress, result and start are kept";
  AiJobBridgeItem fontTile;
  fontTile.jobId = QStringLiteral("f1");
  fontTile.label = QStringLiteral("Gotica");
  fontTile.progress = 40;
  fontTile.kind = QStringLiteral("font");
  EXPECT_EQ(bridge->projectRunningJobs[2], fontTile);
  EXPECT_EQ(idsOf(bridge->projectReadyItems), (QStringList{"done", "t0"}));
  const AiJobBridgeItem& result = bridge->projectReadyItems[1];
  EXPECT_EQ(result.progress, 100);
  EXPECT_EQ(result.kind, QStringLiteral("testo"));
  EXPECT_EQ(result.tile, AiBarStatoTessera::inCorso);
  EXPECT_EQ(result.thumbnailUrl, QStringLiteral("file:///t0.thumb.png"));
  EXPECT_EQ(bridge->textAiJobs, text->_textAiJobs) << "plain copies";
  EXPECT_EQ(bridge->textAiResults, text->_textAiResults);
  EXPECT_FALSE(bridge->textAiHasReference) << "empty bytes are no reference";
  EXPECT_EQ(bridge->textAiReferenceBytes, QByteArray());
  text->_textAiReferenceBytes = QByteArray("png");
  publish();
  EXPECT_TRUE(bridge->textAiHasReference);

  bridge->dismissAiJob(QStringLiteral("t1"));
  EXPECT_TRUE(text->_textAiJobs.empty());
  ASSERT_EQ(text->_textFontJobs.size(), 1u) << "the font job of that id goes too";
  EXPECT_EQ(idsOf(bridge->projectRunningJobs), (QStringList{"img", "f1"}));
  bridge->dismissAiJob(QStringLiteral("t0"));
  EXPECT_TRUE(text->_textAiResults.empty());
  EXPECT_TRUE(bridge->textAiResults.empty());
}

TEST(DesignScreenAiJobs, TheBarKindComesFromTheJobsKindThenItsTag) {
  const struct {
    AiJobKind kind;
    const char* tag;
    const char* want;
  } table[] = {
      {AiJobKind::stencil, "personal:variante", "stencil"},
      {AiJobKind::image, "personal:variante", "variante"},
      {AiJobKind::image, "personal:stencil", "stencil"},
      {AiJobKind::image, "personal:foto_finale", "reference"},
      {AiJobKind::image, "componi:s1", "componi"},
      {AiJobKind::image, "modifica:nuova", "modifica"},
      {AiJobKind::image, "", "genera"},
      {AiJobKind::image, "variante", "genera"},
  };
  for (const auto& row : table)
    EXPECT_EQ(DesignScreenAiJobs::aiBarKindOf(row.kind, QString::fromLatin1(row.tag)),
              QString::fromLatin1(row.want))
        << row.tag;
}

TEST_F(JobsOnTheBridge, AStoredJobIsReplacedOnlyByAReportThatDoesNotGoBackOnIt) {
  AiJobState running = aiJob("j", AiJobStatus::running);
  running.progress = 50;
  DesignScreenAiJobs jobs(state);
  jobs._upsertAiJob(running);
  AiJobState late = running;
  late.progress = 30;
  jobs._upsertAiJob(late);
  EXPECT_EQ(AiJobsRecord::of(state)->_aiJobs.at(0).progress, 50);
  EXPECT_EQ(idsOf(bridge->projectRunningJobs), QStringList{"j"}) << "every store publishes";
  jobs._upsertAiJob(aiJob("j", AiJobStatus::succeeded, {"https://r/j.png"}));
  jobs._upsertAiJob(aiJob("k", AiJobStatus::queued));
  ASSERT_EQ(AiJobsRecord::of(state)->_aiJobs.size(), 2u);
  EXPECT_EQ(AiJobsRecord::of(state)->_aiJobs[0].status, AiJobStatus::succeeded);
  EXPECT_EQ(idsOf(bridge->projectReadyItems), QStringList{"j"});
}

}  // namespace
}  // namespace orv::ui
