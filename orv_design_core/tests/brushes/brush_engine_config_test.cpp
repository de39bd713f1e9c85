#include "orv_design_core/src/brushes/brush_engine_config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/src/json/json.h"

namespace orv {
namespace {

const std::vector<std::string> kKeys = {"schemaVersion",
                                        "id",
                                        "displayName",
                                        "spacing",
                                        "scatter",
                                        "sizeJitter",
                                        "angleJitter",
                                        "flow",
                                        "hardness",
                                        "streamline",
                                        "correzione_modo",
                                        "completa_linea",
                                        "liscia_spessore",
                                        "taperIn",
                                        "taperOut",
                                        "pressureToSize",
                                        "pressureToOpacity",
                                        "tiltToAngle",
                                        "followDirection",
                                        "blendModeIndex",
                                        "grainEnabled",
                                        "grainAssetId",
                                        "grainScale",
                                        "grainRotationRad",
                                        "grainDepth",
                                        "grainBrightness",
                                        "grainContrast",
                                        "wetMix",
                                        "smudge",
                                        "hueJitter",
                                        "saturationJitter",
                                        "brightnessJitter"};

TEST(BrushEngineConfig, ToJsonWritesAll32KeysInOrderWithTheirTypes) {
  Json j = BrushEngineConfig{}.toJson();
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, kKeys);
  EXPECT_TRUE(j["grainAssetId"].is_null());
  EXPECT_TRUE(j["schemaVersion"].is_number_integer());
  EXPECT_TRUE(j["correzione_modo"].is_number_integer());
  EXPECT_TRUE(j["blendModeIndex"].is_number_integer());
  EXPECT_TRUE(j["flow"].is_number_float());
  EXPECT_TRUE(j["completa_linea"].is_boolean());
  EXPECT_EQ(dumpJson(j["flow"]), "1.0");
}

TEST(BrushEngineConfig, EmptyObjectReadsDefaults) {
  BrushEngineConfig c = BrushEngineConfig::fromJson(Json::object());
  EXPECT_EQ(c.schemaVersion, 1);
  EXPECT_EQ(c.id, "brush.unknown");
  EXPECT_EQ(c.displayName, "Brush");
  EXPECT_EQ(c.spacing, 0.12);
  EXPECT_EQ(c.flow, 1);
  EXPECT_EQ(c.hardness, 0.8);
  EXPECT_EQ(c.streamline, 0.35);
  EXPECT_EQ(c.pressureToSize, 1);
  EXPECT_EQ(c.grainDepth, 0.35);
  EXPECT_EQ(c.grainBrightness, 0.5);
  EXPECT_EQ(c.grainContrast, 0.5);
  EXPECT_EQ(c.grainScale, 1);
  EXPECT_TRUE(c.completaLinea);
  EXPECT_TRUE(c.followDirection);
  EXPECT_FALSE(c.lisciaSpessore);
  EXPECT_FALSE(c.grainEnabled);
  EXPECT_FALSE(c.grainAssetId);
  EXPECT_EQ(c.scatter + c.sizeJitter + c.angleJitter + c.taperIn + c.taperOut + c.pressureToOpacity +
                c.tiltToAngle + c.grainRotationRad + c.wetMix + c.smudge + c.hueJitter + c.saturationJitter +
                c.brightnessJitter,
            0);
  EXPECT_EQ(c.correzioneModo, 0);
  EXPECT_EQ(c.blendModeIndex, 0);
  EXPECT_EQ(c, BrushEngineConfig{});
}

struct OddInput {
  const char* json;
  void (*check)(const BrushEngineConfig&);
};

TEST(BrushEngineConfig, OddInputsReadByTheRules) {
  const std::vector<OddInput> cases = {
      {R"({"blendModeIndex": 9})", [](const BrushEngineConfig& c) { EXPECT_EQ(c.blendModeIndex, 6); }},
      {R"({"blendModeIndex": -3})", [](const BrushEngineConfig& c) { EXPECT_EQ(c.blendModeIndex, 0); }},
      {R"({"blendModeIndex": 2.5})", [](const BrushEngineConfig& c) { EXPECT_EQ(c.blendModeIndex, 3); }},
      {R"({"blendModeIndex": 1e300})", [](const BrushEngineConfig& c) { EXPECT_EQ(c.blendModeIndex, 6); }},
      {R"({"blendModeIndex": "2"})", [](const BrushEngineConfig& c) { EXPECT_EQ(c.blendModeIndex, 0); }},
      {R"({"correzione_modo": 1.5})", [](const BrushEngineConfig& c) { EXPECT_EQ(c.correzioneModo, 2); }},
      {R"({"correzione_modo": 7})", [](const BrushEngineConfig& c) { EXPECT_EQ(c.correzioneModo, 2); }},
      {R"({"schemaVersion": 1e30})", [](const BrushEngineConfig& c) { EXPECT_GT(c.schemaVersion, 1); }},
      {R"({"schemaVersion": -1.5})", [](const BrushEngineConfig& c) { EXPECT_EQ(c.schemaVersion, -2); }},
      {R"({"spacing": "0.2"})", [](const BrushEngineConfig& c) { EXPECT_EQ(c.spacing, 0.12); }},
      {R"({"spacing": 3})", [](const BrushEngineConfig& c) { EXPECT_EQ(c.spacing, 3.0); }},
      {R"({"flow": -4.5})", [](const BrushEngineConfig& c) { EXPECT_EQ(c.flow, -4.5); }},
      {R"({"flow": null, "hardness": [1], "scatter": {"a": 1}, "taperIn": true})",
       [](const BrushEngineConfig& c) {
         EXPECT_EQ(c.flow, 1);
         EXPECT_EQ(c.hardness, 0.8);
         EXPECT_EQ(c.scatter, 0);
         EXPECT_EQ(c.taperIn, 0);
       }},
      {R"({"completa_linea": 1})", [](const BrushEngineConfig& c) { EXPECT_TRUE(c.completaLinea); }},
      {R"({"completa_linea": false})", [](const BrushEngineConfig& c) { EXPECT_FALSE(c.completaLinea); }},
      {R"({"liscia_spessore": "true"})", [](const BrushEngineConfig& c) { EXPECT_FALSE(c.lisciaSpessore); }},
      {R"({"grainAssetId": 5})", [](const BrushEngineConfig& c) { EXPECT_FALSE(c.grainAssetId); }},
      {R"({"grainAssetId": "paper"})",
       [](const BrushEngineConfig& c) { EXPECT_EQ(c.grainAssetId, "paper"); }},
      {R"({"id": null, "displayName": null})",
       [](const BrushEngineConfig& c) {
         EXPECT_EQ(c.id, "brush.unknown");
         EXPECT_EQ(c.displayName, "Brush");
       }},
  };
  for (const OddInput& k : cases) {
    SCOPED_TRACE(k.json);
    k.check(BrushEngineConfig::fromJson(*parseJson(k.json)));
  }
}

TEST(BrushEngineConfig, NonTextNameOrNonObjectFailsTheRead) {
  for (const char* text :
       {R"({"id": 5})", R"({"displayName": false})", R"({"id": ["a"]})", "[1,2]", "3", "null"}) {
    SCOPED_TRACE(text);
    Json j = *parseJson(text);
    EXPECT_THROW(BrushEngineConfig::fromJson(j), BrushConfigFormatError);
    EXPECT_FALSE(BrushEngineConfig::tryFromJson(j));
  }
}

TEST(BrushEngineConfig, JsonRoundTripKeepsEveryValue) {
  BrushEngineConfig c;
  c.id = "stamp.inker";
  c.displayName = "Inchiostro";
  c.spacing = 0.05;
  c.correzioneModo = 1;
  c.blendModeIndex = 4;
  c.grainAssetId = QStringLiteral("canvas_fine");
  c.wetMix = 0.3;
  c.brightnessJitter = 0.2;
  c.lisciaSpessore = true;
  EXPECT_EQ(BrushEngineConfig::fromJson(*parseJson(dumpJson(c.toJson()))), c);
}

TEST(BrushEngineConfig, StampBrushRoundTripKeepsSettingsDropsImages) {
  StampBrush b;
  b.id = "stamp.x";
  b.name = "X";
  b.tipImage = QImage(4, 4, QImage::Format_ARGB32_Premultiplied);
  b.spacing = 0.3;
  b.scatter = 0.1;
  b.flow = 0.7;
  b.correzioneModo = 2;
  b.taperOut = 0.4;
  b.tiltToAngle = 0.5;
  b.blendMode = CanvasBlendMode::darken;
  b.grainEnabled = true;
  b.grainTileFromImage = true;
  b.grainAssetId = QStringLiteral("g");
  b.grainLuma = std::make_shared<std::vector<std::uint8_t>>(256 * 256, 9);
  b.grainLumaSize = 256;
  BrushEngineConfig c = BrushEngineConfig::fromStampBrush(b);
  EXPECT_EQ(c.blendModeIndex, 5);
  EXPECT_EQ(c.schemaVersion, 1);
  StampBrushPtr back = c.toStampBrush(std::nullopt);
  EXPECT_FALSE(back->tipImage);
  EXPECT_FALSE(back->grainLuma);
  EXPECT_EQ(back->grainLumaSize, 0);
  EXPECT_FALSE(back->grainTileFromImage);
  EXPECT_EQ(BrushEngineConfig::fromStampBrush(*back), c);
  EXPECT_EQ(back->blendMode, CanvasBlendMode::darken);
  StampBrushPtr withTip = c.toStampBrush(b.tipImage);
  ASSERT_TRUE(withTip->tipImage);
  EXPECT_EQ(withTip->tipImage->constBits(), b.tipImage->constBits());
}

TEST(BrushEngineConfig, BlendModeIndexTable) {
  const std::vector<StampBlendMode> modes = {
      CanvasBlendMode::srcOver, CanvasBlendMode::multiply, CanvasBlendMode::screen, CanvasBlendMode::overlay,
      CanvasBlendMode::plus,    CanvasBlendMode::darken,   CanvasBlendMode::lighten};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(BrushEngineConfig::blendModeToIndex(modes[i]), i);
    EXPECT_EQ(BrushEngineConfig::blendModeFromIndex(i), modes[i]);
  }
  EXPECT_EQ(BrushEngineConfig::blendModeToIndex(CanvasBlendMode::xorMode), 0);
  EXPECT_EQ(BrushEngineConfig::blendModeFromIndex(7), CanvasBlendMode::srcOver);
  EXPECT_EQ(BrushEngineConfig::blendModeFromIndex(-1), CanvasBlendMode::srcOver);
  StampBrush b;
  b.blendMode = CanvasBlendMode::colorDodge;
  EXPECT_EQ(BrushEngineConfig::fromStampBrush(b).toStampBrush(std::nullopt)->blendMode,
            CanvasBlendMode::srcOver);
}

}  // namespace
}  // namespace orv
