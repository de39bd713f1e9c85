#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/records/design_section_ui_record.h"
#include "orv_canvas_ui/src/features/design/records/mannequin_workshop_record.h"
#include "orv_canvas_ui/src/features/design/records/project_record_json.h"
#include "orv_canvas_ui/src/features/design/stencil/stencil_ready_item_record.h"
#include "orv_canvas_ui/src/features/design/stencil/stencil_workshop_record.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

using testing::parse;

TEST(WorkshopRecords, StencilWorkshopDefaultsAndPlacements) {
  const Json empty = parse("{}");
  const std::optional<StencilWorkshopRecord> read = StencilWorkshopRecord::fromJson(&empty);
  ASSERT_TRUE(read);
  EXPECT_EQ(dumpJson(read->toJson()),
            R"({"totalWidthCm":21.0,"totalHeightCm":29.7,"printFormat":"a4","lineWeight":0.5,"realism":0.35,)"
            R"("threshold":0.45,"selectedPlacement":0,"placements":[]})");
  const Json arr = parse("[]");
  EXPECT_FALSE(StencilWorkshopRecord::fromJson(&arr));
  const Json placements = parse(R"({"placements":[{"name":"x"},{"id":""},{"id":"p"},5]})");
  const StencilWorkshopRecord withOne = *StencilWorkshopRecord::fromJson(&placements);
  ASSERT_EQ(withOne.placements.size(), 1u);
  EXPECT_EQ(dumpJson(withOne.placements[0].toJson()),
            R"({"id":"p","name":"Stencil","visible":true,"offsetDx":0.0,"offsetDy":0.0,"scale":1.0,)"
            R"("flipH":false,"flipV":false,"rotation":0.0,"blendMode":"multiply"})");
}

TEST(WorkshopRecords, QueuedItemsNeedAnImage) {
  const Json items = parse(R"([{"id":"a"},{"id":"b","imageUrl":"u","sheetIndex":2.7}])");
  const auto ready = project_json::readRecordList<StencilReadyItemRecord>(&items);
  ASSERT_EQ(ready.size(), 1u);
  EXPECT_EQ(ready[0].sheetIndex, 2);
  EXPECT_EQ(dumpJson(ready[0].toJson()), R"({"id":"b","label":"Stencil","imageUrl":"u","sheetIndex":2})");
  const auto covers = project_json::readRecordList<CoverVariantRecord>(&items);
  ASSERT_EQ(covers.size(), 1u);
  EXPECT_EQ(covers[0].label, QStringLiteral("Cover"));
  const Json bad = parse(R"([{"id":"b","imageUrl":"u","readyAtMs":"soon"}])");
  EXPECT_THROW(project_json::readRecordList<CoverVariantRecord>(&bad), ProjectDecodeError);
}

TEST(WorkshopRecords, MannequinWorkshopCarriesItsObjectsUnread) {
  const Json empty = parse("{}");
  EXPECT_EQ(dumpJson(MannequinWorkshopRecord::fromJson(&empty)->toJson()),
            R"({"activeLayerIndex":0,"displayMode":"human","bodySex":"neutral","skinToneId":"neutral",)"
            R"("viewMode":"rig","projectDesign":false})");
  const Json value = parse(R"({"pose":[1],"shape":{"heightScale":1.1},"layers":[{"id":"l"},3],
                               "scan3dResults":[{"id":"s","imageUrl":"u"},{"id":"t"}]})");
  const MannequinWorkshopRecord read = *MannequinWorkshopRecord::fromJson(&value);
  EXPECT_FALSE(read.pose);
  EXPECT_EQ((**read.shape)["heightScale"], 1.1);
  ASSERT_EQ(read.layers.size(), 1u);
  ASSERT_EQ(read.scan3dResults.size(), 1u);
  EXPECT_EQ(read.scan3dResults[0].label, QStringLiteral("Scan 3D"));
}

TEST(WorkshopRecords, SectionUi) {
  const Json empty = parse("{}");
  EXPECT_FALSE(DesignSectionUiRecord::fromJson(&empty));
  const Json years = parse(R"({"agingYearsAfter":5})");
  EXPECT_EQ(dumpJson(DesignSectionUiRecord::fromJson(&years)->toJson()), R"({"agingYearsAfter":5.0})");
}

}  // namespace
}  // namespace orv::ui
