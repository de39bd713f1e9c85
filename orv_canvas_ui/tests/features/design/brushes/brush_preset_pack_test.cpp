#include "orv_canvas_ui/src/features/design/brushes/brush_preset_pack.h"

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <QTimeZone>

#include "orv_canvas_ui/tests/features/design/brush_registry_restore.h"
#include "orv_design_core/src/brushes/brush_registry.h"
#include "orv_design_core/src/brushes/design_brush_factory.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

class BrushPresetPackTest : public ::testing::Test {
 protected:
  BrushPresetPackTest() { QCoro::waitFor(DesignBrushFactory::reloadBuiltInDefaults()); }

  BrushRegistryRestore restore;

  static StampBrushPtr brush(const char* id) {
    return BrushRegistry::instance().byId(QString::fromLatin1(id));
  }
  static void setFlow(const char* id, double flow) {
    StampBrush::Changes edit;
    edit.flow = flow;
    BrushRegistry::instance().registerBrush(brush(id)->copyWith(edit));
  }
};

TEST_F(BrushPresetPackTest, AnExportedPackImportsBackEveryRegisteredBrush) {
  setFlow("stamp.inker", 0.3);
  const QString text = BrushPresetPack::encodeRegistrySnapshot(
      QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89), QTimeZone(3600)));
  const Json pack = *parseJson(text.toStdString());
  std::vector<std::string> keys;
  for (const auto& [key, value] : pack.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"format", "version", "exportedAt", "brushes"}));
  EXPECT_EQ(pack["exportedAt"], "2026-03-04T04:06:07.089Z");
  EXPECT_TRUE(text.contains(QStringLiteral("\n  \"version\": 1,")));
  ASSERT_EQ(pack["brushes"].size(), static_cast<std::size_t>(BrushRegistry::instance().size()));

  setFlow("stamp.inker", 0.9);
  const BrushPackImportResult result = BrushPresetPack::importFromUtf8(text);
  EXPECT_FALSE(result.error);
  EXPECT_EQ(result.count, BrushRegistry::instance().size());
  EXPECT_EQ(brush("stamp.inker")->flow, 0.3);
  EXPECT_TRUE(brush("stamp.inker")->tipImage && !brush("stamp.inker")->tipImage->isNull())
      << "a pack carries no tip; the brush keeps its own";
}

TEST_F(BrushPresetPackTest, PacksAreReadInTheirThreeFormsAndRefusedWithTheirReason) {
  struct Case {
    const char* json;
    std::optional<const char*> error;
    int count;
  };
  const std::vector<Case> cases{
      {"", "parse", 0},
      {"{\"brushes\": [", "parse", 0},
      {"12", "format", 0},
      {"{\"brushes\": {}}", "format", 0},
      {"{\"format\": \"other\"}", "format", 0},
      {"{\"format\": \"orv_canvas_brush_pack\", \"version\": 2, \"brushes\": []}", "version", 0},
      {"{\"format\": \"orv_canvas_brush_pack\", \"version\": \"1\", \"brushes\": []}", "version", 0},
      {"{\"format\": \"orv_canvas_brush_pack\", \"brushes\": []}", "version", 0},
      {"{\"format\": \"orv_canvas_brush_pack\", \"version\": 1, \"brushes\": 3}", "brushes", 0},
      {"{\"format\": \"orv_canvas_brush_pack\", \"version\": 1, \"brushes\": []}", "empty", 0},
      {"[1, 2, 3]", "empty", 0},
      {"[{\"id\": \"brush.nowhere\"}, {\"id\": \"brush.elsewhere\"}]", "empty", 0},
      {"[{\"id\": 7}]", "empty", 0},
      {"{\"format\": \"orv_canvas_brush_pack\", \"version\": 1.5, \"brushes\": [{\"id\": \"stamp.inker\"}]}",
       std::nullopt, 1},
      {"[{\"id\": \"stamp.inker\"}, 4, {\"id\": \"brush.nowhere\"}]", std::nullopt, 1},
  };
  for (const Case& c : cases) {
    const BrushPackImportResult result = BrushPresetPack::importFromUtf8(QString::fromUtf8(c.json));
    EXPECT_EQ(result.error, c.error ? std::optional<QString>(QString::fromLatin1(*c.error)) : std::nullopt)
        << c.json;
    EXPECT_EQ(result.count, c.count) << c.json;
  }
}

TEST_F(BrushPresetPackTest, AConfigWithoutTheFormatTakesTheDefaultsForEveryMissingKey) {
  setFlow("vector.classic", 0.2);
  const BrushPackImportResult result =
      BrushPresetPack::importFromUtf8(QStringLiteral(R"({"brushes": [{"id": "vector.classic"}]})"));
  EXPECT_EQ(result.count, 1);
  const BrushEngineConfig expected = [] {
    BrushEngineConfig c;
    c.id = QStringLiteral("vector.classic");
    return c;
  }();
  EXPECT_EQ(BrushEngineConfig::fromStampBrush(*brush("vector.classic")), expected);
}

}  // namespace
}  // namespace orv::ui
