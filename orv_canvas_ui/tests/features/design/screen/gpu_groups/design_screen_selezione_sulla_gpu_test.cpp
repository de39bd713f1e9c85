#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_selezione_sulla_gpu.h"

#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/screen/canvas_state_accessors.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/design_screen_metal_doc_sync.h"
#include "orv_canvas_ui/src/features/design/screen/gpu_groups/selezione_sulla_gpu_record.h"
#include "platform/src/base/timer_service.h"
#include "platform/src/frame_scheduler.h"

namespace orv::ui {
namespace {

class SelectionLayerEntry : public ::testing::Test {
 protected:
  GpuLayerEntry entry(const std::string& id, double opacity = 1) {
    GpuLayerEntry e;
    e.id = id;
    e.opacity = opacity;
    return e;
  }
  void lift(const QString& layerId) {
    SelezioneRettangolo pick;
    pick.layerId = layerId;
    state._selezioneRett = pick;
    SelezioneSullaGpuRecord::of(state)->_selezioneSullaGpuId =
        DesignScreenSelezioneSullaGpu::idLivelloSelezione(layerId);
  }
  std::vector<std::string> ids(const std::vector<GpuLayerEntry>& entries) {
    std::vector<std::string> out;
    for (const GpuLayerEntry& e : entries) out.push_back(e.id);
    return out;
  }

  ManualTimerService timers;
  ManualFrameScheduler frames;
  DesignScreenState state{DesignScreenServices{.timers = &timers, .frames = &frames}};
  const std::string sep = "\xE2\x90\x9F";
};

TEST_F(SelectionLayerEntry, ComesRightAfterItsSourceBeforeItsMaskAndTakesItsLook) {
  const DesignScreenSelezioneSullaGpu gpu(state);
  GpuLayerEntry source = entry("L1", 0.4);
  source.visible = false;
  source.blend = "multiply";
  source.clip = true;
  source.group = "G1";
  GpuLayerEntry mask = entry("L1" + sep + "maschera");
  mask.maskOf = "L1";
  const std::vector<GpuLayerEntry> list = {entry("L0"), source, mask, entry("L2")};
  EXPECT_EQ(ids(gpu._conLivelloSelezione(list)), ids(list)) << "nothing lifted";

  lift(QStringLiteral("L1"));
  const std::vector<GpuLayerEntry> out = gpu._conLivelloSelezione(list);
  ASSERT_EQ(ids(out),
            (std::vector<std::string>{"L0", "L1", "L1" + sep + "selezione", "L1" + sep + "maschera", "L2"}));
  const GpuLayerEntry& lifted = out[2];
  EXPECT_FALSE(lifted.visible);
  EXPECT_DOUBLE_EQ(lifted.opacity, 0.4);
  EXPECT_EQ(lifted.blend, "multiply");
  EXPECT_FALSE(lifted.clip);
  EXPECT_FALSE(lifted.lock);
  EXPECT_FALSE(lifted.maskOf);
  EXPECT_FALSE(lifted.group);
  EXPECT_DOUBLE_EQ(lifted.groupOpacity, 1);
  EXPECT_EQ(lifted.groupBlend, "normal");

  state._selezioneRett.reset();
  EXPECT_EQ(ids(gpu._conLivelloSelezione(list)), ids(list)) << "no rectangle selection";
}

TEST_F(SelectionLayerEntry, AnEditorStartsWithNothingOnTheEngineAndKeepsOneRecord) {
  const std::shared_ptr<SelezioneSullaGpuRecord> r = SelezioneSullaGpuRecord::of(state);
  EXPECT_FALSE(r->_selezioneSullaGpuId);
  EXPECT_FALSE(r->_selezioneDaRidisegnare);
  EXPECT_FALSE(r->_selezioneMobileSullaGpu);
  EXPECT_FALSE(r->_selezionePosa);
  EXPECT_DOUBLE_EQ(r->_selezioneAngoloPosa, 0);
  EXPECT_FALSE(r->_selezionePosaSospesa);
  EXPECT_EQ(SelezioneSullaGpuRecord::of(state), r);
}

TEST_F(SelectionLayerEntry, TheLayerSignatureNamesTheSelectionLayer) {
  const QString layerId = CanvasStateAccessors(state)._docLayers()->items().at(0)->id;
  EXPECT_TRUE(
      DesignScreenMetalDocSync(state)._metalDocFirmaDeiLivelli().endsWith(QStringLiteral("|selezione:null")));
  lift(layerId);
  EXPECT_TRUE(DesignScreenMetalDocSync(state)._metalDocFirmaDeiLivelli().endsWith(
      QStringLiteral("|selezione:") + layerId + QChar(0x241F) + QStringLiteral("selezione")));
}

}  // namespace
}  // namespace orv::ui
