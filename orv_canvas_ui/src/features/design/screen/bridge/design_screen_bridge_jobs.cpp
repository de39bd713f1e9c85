#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_jobs.h"

#include <QPromise>
#include <algorithm>
#include <exception>

#include "orv_canvas_ui/src/features/design/ai/image_gen_choices.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/ai_jobs_record.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_jobs.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_ai_thumbs.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/design_screen_settings_ai_apply.h"
#include "orv_canvas_ui/src/features/design/screen/ai_groups/text_ai_jobs_record.h"
#include "orv_canvas_ui/src/features/design/screen/bridge/design_screen_bridge_selection_sync.h"
#include "orv_canvas_ui/src/features/design/screen/images/design_screen_network_image.h"
#include "orv_canvas_ui/src/features/design/screen/layers/design_screen_layers_typed.h"
#include "orv_canvas_ui/src/features/design/screen/session/design_screen_settings_stencil.h"
#include "orv_canvas_ui/src/features/design/workspace/bridge/design_screen_bridge.h"
#include "orv_canvas_ui/src/i18n/app_localizations.h"
#include "platform/src/base/logger.h"

namespace orv::ui {
namespace {

AiBarStatoTessera tileStateOf(AiJobStatus status) {
  if (isFailedAiJobStatus(status)) return AiBarStatoTessera::fallito;
  if (status == AiJobStatus::sospeso) return AiBarStatoTessera::sospeso;
  return AiBarStatoTessera::inCorso;
}

// The result comes over the back end's own session, never with its credential to another
// host; a failure adds nothing and says nothing.
QCoro::Task<> addJobResultAsLayer(DesignScreenState* s, AliveToken alive, QString url,
                                  std::optional<QString> name, std::shared_ptr<QPromise<void>> done) {
  try {
    auto load = _loadNetworkImage(*s, url);
    const std::optional<QImage> image = co_await std::move(load);
    if (image && alive.isAlive()) {
      const QString layerName = name.value_or(S::current()->t(QStringLiteral("workspace.ai_job_ready")));
      DesignScreenLayersTyped(*s)._addDraftLayerWithImage(*image, {.name = layerName, .url = url});
      DesignScreenBridgeSelectionSync(*s)._syncUnifiedSelectionBridge();
    }
  } catch (const std::exception&) {
    logCaught(u"ZR Design: ", QStringLiteral("AI result not added as a layer"));
  }
  done->finish();
}

// Finishes the promise once the placement has ended, whatever its outcome.
QCoro::Task<> finishAfter(QCoro::Task<> work, std::shared_ptr<QPromise<void>> done) {
  try {
    co_await std::move(work);
  } catch (const std::exception&) {
    logCaught(u"ZR Design: ", QStringLiteral("AI result not placed"));
  }
  done->finish();
}

}  // namespace

AiJobBridgeItem DesignScreenBridgeJobs::_tileOf(const AiJobState& job) const {
  AiJobBridgeItem tile;
  tile.jobId = job.jobId;
  tile.label = job.label;
  tile.progress = job.progress;
  if (job.status == AiJobStatus::succeeded) tile.imageUrl = job.resultUrl();
  tile.startedAt = job.startedAt;
  if (tile.imageUrl) tile.thumbnailUrl = DesignScreenAiThumbs(s_)._anteprimaAiDi(tile.imageUrl);
  tile.kind = DesignScreenAiJobs(s_)._aiBarKindOf(job);
  tile.tile = tileStateOf(job.status);
  tile.error = job.error;
  if (job.tier) tile.expectedSeconds = *job.tier == ImageGenTier::finalDrawing ? 90 : 24;
  return tile;
}

void DesignScreenBridgeJobs::_publishJobLists(DesignScreenBridge& bridge) {
  const std::shared_ptr<AiJobsRecord> ai = AiJobsRecord::of(s_);
  const DesignScreenAiJobs jobs(s_);
  bridge.hasSucceededAiJob = std::any_of(ai->_aiJobs.begin(), ai->_aiJobs.end(), [](const AiJobState& j) {
    return j.status == AiJobStatus::succeeded;
  });
  bridge.personalRunningJobs.clear();
  bridge.projectRunningJobs.clear();
  bridge.projectReadyItems.clear();
  bridge.stencilRunningJobs.clear();
  for (const AiJobState& job : ai->_aiJobs) {
    const bool done = job.status == AiJobStatus::succeeded;
    if (job.kind == AiJobKind::stencil) {
      if (!done)
        bridge.stencilRunningJobs.push_back({.jobId = job.jobId,
                                             .label = job.label,
                                             .progress = job.progress,
                                             .startedAt = job.startedAt,
                                             .tile = tileStateOf(job.status),
                                             .error = job.error});
      continue;
    }
    // A finished personal job reaches the tiles only as a personal ready item.
    if (DesignScreenAiJobs::isPersonalTag(jobs._tagOf(job.jobId))) {
      if (!done) bridge.personalRunningJobs.push_back(_tileOf(job));
    } else {
      (done ? bridge.projectReadyItems : bridge.projectRunningJobs).push_back(_tileOf(job));
    }
  }
  _publishTextJobLists(bridge);
  bridge.personalReadyItems.clear();
  DesignScreenAiThumbs thumbs(s_);
  for (const PersonalReadyItem& item : ai->_personalReadyItems) {
    AiJobBridgeItem tile;
    tile.jobId = item.id;
    tile.label = item.label;
    tile.progress = 100;
    tile.imageUrl = item.imageUrl;
    tile.thumbnailUrl = thumbs._anteprimaAiDi(item.imageUrl);
    tile.kind = DesignScreenAiJobs::_personalReadyKindOf(item.id);
    if (!item.jobId.isEmpty()) tile.serverJobId = item.jobId;
    bridge.personalReadyItems.push_back(std::move(tile));
  }
  bridge.stencilReadyItems.clear();
  bridge.stencilReadyItems.reserve(s_._stencilReadyItems.size());
  for (const StencilReadyItemRecord& item : s_._stencilReadyItems)
    bridge.stencilReadyItems.push_back({.id = item.id, .label = item.label, .imageUrl = item.imageUrl});
  bridge.aiJobRecords.clear();
  for (const AiJobState& job : ai->_aiJobs) {
    bridge.aiJobRecords.push_back(
        {.imageUrl = job.resultUrl(),
         .isRunning = !isFailedAiJobStatus(job.status) && job.status != AiJobStatus::succeeded,
         .jobId = job.jobId,
         .kind = jobs._aiBarKindOf(job),
         .label = job.label,
         .progress = job.progress});
  }
}

void DesignScreenBridgeJobs::_publishTextJobLists(DesignScreenBridge& bridge) {
  const std::shared_ptr<TextAiJobsRecord> text = TextAiJobsRecord::of(s_);
  for (const AiJobBridgeItem& running : text->_textAiJobs) {
    AiJobBridgeItem tile;
    tile.jobId = running.jobId;
    tile.label = running.label;
    tile.progress = running.progress;
    tile.imageUrl = running.imageUrl;
    tile.startedAt = running.startedAt;
    tile.kind = QStringLiteral("testo");
    bridge.projectRunningJobs.push_back(std::move(tile));
  }
  for (const TextFontJobBridgeItem& font : text->_textFontJobs) {
    AiJobBridgeItem tile;
    tile.jobId = font.jobId;
    tile.label = font.label;
    tile.progress = font.progress;
    tile.kind = QStringLiteral("font");
    bridge.projectRunningJobs.push_back(std::move(tile));
  }
  const DesignScreenAiThumbs thumbs(s_);
  for (AiJobBridgeItem result : text->_textAiResults) {
    result.progress = 100;
    result.kind = QStringLiteral("testo");
    result.tile = AiBarStatoTessera::inCorso;
    result.thumbnailUrl = thumbs._anteprimaAiDi(result.imageUrl);
    bridge.projectReadyItems.push_back(std::move(result));
  }
  bridge.textFontJobs = text->_textFontJobs;
  bridge.textFontReady = text->_textFontReady;
  bridge.textAiJobs = text->_textAiJobs;
  bridge.textAiResults = text->_textAiResults;
  bridge.textAiHasReference = text->_textAiReferenceBytes && !text->_textAiReferenceBytes->isEmpty();
  bridge.textAiReferenceBytes = text->_textAiReferenceBytes;
}

void DesignScreenBridgeJobs::_dismissAiJobFromWorkspace(const QString& jobId) {
  const std::shared_ptr<AiJobsRecord> ai = AiJobsRecord::of(s_);
  const std::optional<QString> url = DesignScreenAiThumbs(s_)._urlRisultatoAiDiJob(jobId);
  std::erase_if(ai->_aiJobs, [&](const AiJobState& j) { return j.jobId == jobId; });
  s_._aiJobTags.erase(jobId);
  const std::shared_ptr<TextAiJobsRecord> text = TextAiJobsRecord::of(s_);
  const auto sameId = [&](const auto& item) { return item.jobId == jobId; };
  std::erase_if(text->_textAiResults, sameId);
  std::erase_if(text->_textAiJobs, sameId);
  std::erase_if(text->_textFontJobs, sameId);
  DesignScreenAiJobs(s_)._rememberShownResults();
  DesignScreenAiThumbs(s_)._rimuoviRisultatoAiPersistito(url);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenBridgeJobs::_dismissPersonalReady(const QString& id) {
  const std::shared_ptr<AiJobsRecord> ai = AiJobsRecord::of(s_);
  const std::optional<QString> url = DesignScreenAiThumbs(s_)._urlRisultatoAiDiItemPersonale(id);
  std::erase_if(ai->_personalReadyItems, [&](const PersonalReadyItem& item) { return item.id == id; });
  DesignScreenAiJobs(s_)._rememberShownResults();
  DesignScreenAiThumbs(s_)._rimuoviRisultatoAiPersistito(url);
  DesignScreenBridgeSelectionSync(s_)._syncUnifiedSelectionBridge();
}

void DesignScreenBridgeJobs::_bindJobCommands(DesignScreenBridge& bridge) {
  DesignScreenState* s = &s_;
  const AliveToken alive = s_._aliveToken();
  if (!bridge.dismissAiJob) {
    bridge.dismissAiJob = [s, alive](const QString& jobId) {
      if (alive.isAlive()) DesignScreenBridgeJobs(*s)._dismissAiJobFromWorkspace(jobId);
    };
  }
  if (!bridge.dismissPersonalReady) {
    bridge.dismissPersonalReady = [s, alive](const QString& id) {
      if (alive.isAlive()) DesignScreenBridgeJobs(*s)._dismissPersonalReady(id);
    };
  }
  if (!bridge.dismissStencilReady) {
    // The first stencil with that id goes; an id no longer there changes nothing.
    bridge.dismissStencilReady = [s, alive](const QString& id) {
      if (!alive.isAlive()) return;
      auto& items = s->_stencilReadyItems;
      const auto it = std::find_if(items.begin(), items.end(),
                                   [&](const StencilReadyItemRecord& r) { return r.id == id; });
      if (it == items.end()) return;
      items.erase(it);
      s->_canvasRepaintTick->setValue(s->_canvasRepaintTick->value() + 1);
      DesignScreenBridgeSelectionSync(*s)._syncUnifiedSelectionBridge();
    };
  }
  if (!bridge.useAiResult) {
    bridge.useAiResult = [s, alive](const QString& url, const QString& label) {
      if (!alive.isAlive()) return;
      DesignScreenSettingsAiApply(*s)._addAiResultLayer(url, label);
    };
  }
  if (!bridge.usePersonalResult) {
    bridge.usePersonalResult = [s, alive](const QString& url, const QString& label) {
      if (alive.isAlive()) DesignScreenSettingsAiApply(*s)._addAiResultLayer(url, label);
    };
  }
  if (!bridge.openStencilReady) {
    // The first stencil with that id opens; an id no longer there changes nothing.
    bridge.openStencilReady = [s, alive](const QString& id) {
      if (!alive.isAlive()) return;
      const auto& items = s->_stencilReadyItems;
      const auto it = std::find_if(items.begin(), items.end(),
                                   [&](const StencilReadyItemRecord& r) { return r.id == id; });
      if (it == items.end()) return;
      DesignScreenSettingsStencil(*s)._openStencilReadyItem(static_cast<int>(it - items.begin()));
    };
  }
  if (!bridge.useAiResultAsNewLayer) {
    bridge.useAiResultAsNewLayer = [s, alive](const QString& url, const QString& label) {
      auto done = std::make_shared<QPromise<void>>();
      done->start();
      QFuture<void> future = done->future();
      if (alive.isAlive()) {
        finishAfter(DesignScreenSettingsAiApply(*s)._addAiResultLayer(url, label, /*livelloNuovo=*/true),
                    done);
      } else {
        done->finish();
      }
      return future;
    };
  }
  if (!bridge.placeAiResultAtScreen) {
    bridge.placeAiResultAtScreen = [s, alive](const QString& url, const QString& label, QPointF screenPos,
                                              bool isStencil) {
      if (!alive.isAlive()) return;
      DesignScreenSettingsAiApply(*s)._addAiResultAtScreenPos(url, screenPos, isStencil, label);
    };
  }
  if (!bridge.addAiJobResultAsLayer) {
    bridge.addAiJobResultAsLayer = [s, alive](const QString& url, const std::optional<QString>& name) {
      auto done = std::make_shared<QPromise<void>>();
      done->start();
      QFuture<void> future = done->future();
      if (alive.isAlive()) {
        addJobResultAsLayer(s, alive, url, name, done);
      } else {
        done->finish();
      }
      return future;
    };
  }
}

}  // namespace orv::ui
