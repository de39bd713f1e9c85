#include <gtest/gtest.h>

#include "orv_canvas_ui/src/features/design/codec/orv_canvas_project_codec.h"
#include "orv_canvas_ui/src/features/design/codec/segnaposti_dei_tratti.h"
#include "orv_canvas_ui/tests/features/design/project_codec_test_support.h"
#include "orv_design_core/src/pen_input/campioni_dal_vivo_json.h"
#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

using Codec = OrvCanvasProjectCodec;

using testing::parse;

DrawStrokePtr stroke(std::vector<StrokePoint> points, std::optional<QString> brush = std::nullopt) {
  auto s = std::make_shared<DrawStroke>();
  s->points = std::move(points);
  s->color = 0xff0000ff;
  s->width = 3;
  s->brushId = std::move(brush);
  s->seed = 42;
  return s;
}

TEST(ProjectStrokeJson, WritesKeysInOrderWithOptionalOnesOnlyWhenSet) {
  DrawStrokePtr plain = stroke({StrokePoint(QPointF(1, 2), 0.5, 0.1, 0.2)});
  EXPECT_EQ(
      dumpJson(Codec::_encodeStroke(*plain)),
      R"({"points":[[1.0,2.0,0.5,0.1,0.2]],"color":"#ff0000ff","width":3.0,"isEraser":false,)"
      R"("penSpeedOpacity":true,"pressureWidth":false,"brushId":null,"smoothness":0.5,"widthScale":1.0,)"
      R"("opacityScale":1.0,"seed":42})");
  DrawStrokePtr full = stroke({StrokePoint(QPointF(0, 0), 1, 0, 0, 0.3, 0.4)}, QStringLiteral("stamp.inker"));
  full->softEraser = true;
  full->wetMix = 0.2;
  full->dentroLaLinea = true;
  full->isMeasureQuote = true;
  full->etichettaMisura = QStringLiteral("3 cm");
  full->aghi = 7;
  full->pelle = 0.5;
  full->agoPx = 1.5;
  const Json out = Codec::_encodeStroke(*full);
  std::vector<std::string> keys;
  for (const auto& [key, value] : out.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{
                      "points",          "color",         "width",   "isEraser",      "softEraser",
                      "penSpeedOpacity", "pressureWidth", "brushId", "brushRef",      "smoothness",
                      "widthScale",      "opacityScale",  "wetMix",  "dentroLaLinea", "isMeasureQuote",
                      "etichettaMisura", "aghi",          "pelle",   "agoPx",         "seed"}));
  EXPECT_EQ(out["points"][0].size(), 7u);
  EXPECT_EQ(out["brushRef"], "stamp.inker");
  full->wetMix = 0.00005;
  EXPECT_FALSE(Codec::_encodeStroke(*full).contains("wetMix"));
}

TEST(ProjectStrokeJson, ReadsSamplesWithDefaultsAndSkipsShortOnes) {
  const DrawStrokePtr s = Codec::_decodeStroke(
      parse(R"({"points":[[3,4],[3],"x",[3,4,0.5,0.1,0.2,0.7],[1,2,0.5,0.1,0.2,0.3,0.4]]})"));
  ASSERT_EQ(s->points.size(), 3u);
  EXPECT_EQ(s->points[0], StrokePoint(QPointF(3, 4), 1, 0, 0));
  EXPECT_FALSE(s->points[1].replayPressure());  // six items give no extra values
  EXPECT_EQ(s->points[2].replayTilt(), 0.4);
  EXPECT_EQ(s->width, 2);
  EXPECT_EQ(s->color, 0xffffffffu);
  EXPECT_TRUE(s->penSpeedOpacity);
  EXPECT_FALSE(s->brushId);
  EXPECT_EQ(Codec::_decodeStroke(parse(R"({"brushRef":"stamp.inker"})"))->brushId,
            QStringLiteral("stamp.inker"));
  EXPECT_EQ(Codec::_decodeStroke(parse(R"({"seed":1.5e12})"))->seed, 1500000000000);
  EXPECT_EQ(Codec::_decodeStroke(parse(R"({"aghi":7.9})"))->aghi, 7);
}

TEST(ProjectStrokeJson, WrongKindsMakeTheStrokeUnreadable) {
  for (const char* bad : {R"({"points":[[1,"a"]]})", R"({"width":"2"})", R"({"seed":true})",
                          R"({"brushId":3})", R"({"color":5})", R"({"isEraser":1})", R"({"points":{}})"}) {
    EXPECT_THROW(Codec::_decodeStroke(parse(bad)), ProjectDecodeError) << bad;
    EXPECT_FALSE(Codec::decodeStrokeForHistory(parse(bad))) << bad;
  }
}

TEST(ProjectStrokeJson, ColourTexts) {
  const std::pair<const char*, quint32> cases[] = {{"#ff0000", 0xffff0000u},
                                                   {"#80ff0000", 0x80ff0000u},
                                                   {"red", 0xffffffffu},
                                                   {"#12", 0xffffffffu},
                                                   {"ff00000", 0xf0ff00000u & 0xffffffffu},
                                                   {"#GG000000", 0xffffffffu},
                                                   {"#FF00FF00", 0xff00ff00u}};
  for (const auto& [text, argb] : cases) {
    const Json value = text;
    EXPECT_EQ(Codec::_colorFromHex(&value), argb) << text;
  }
  EXPECT_EQ(Codec::_colorFromHex(nullptr), 0xffffffffu);
  EXPECT_EQ(Codec::_colorToHex(0xff0000ff), "#ff0000ff");
  EXPECT_EQ(Codec::_colorToHex(0x00000001), "#00000001");
}

TEST(ProjectStrokeJson, StrokesRoundTripWithZoneAdjustmentsAndLiveSamples) {
  DrawStrokePtr s =
      stroke({StrokePoint(QPointF(1.25, -2), 0.5, 0.25, 3.5, 0.75, 0.125)}, QStringLiteral("b"));
  s->regolazioni = RegolazioniTratto::fromJson(parse(R"({"flusso":0.5})"));
  auto vivo = std::make_shared<CampioniDalVivo>();
  vivo->campioni = {1, 2, 0.5, 0.25, 0.125, 9};
  vivo->riferimenti = {QPointF(1, 2), QPointF(3, 4), QPointF(5, 6)};
  s->vivo = vivo;
  const Json out = Codec::_encodeStroke(*s);
  EXPECT_EQ(out["vivo"]["v"], 1);
  const DrawStrokePtr back = Codec::_decodeStroke(out);
  EXPECT_EQ(back->points, s->points);
  EXPECT_EQ(back->regolazioni, s->regolazioni);
  ASSERT_TRUE(back->vivo);
  EXPECT_EQ(back->vivo->campioni, vivo->campioni);
  EXPECT_EQ(back->vivo->riferimenti, vivo->riferimenti);
  EXPECT_EQ(dumpJson(Codec::_encodeStroke(*back)), dumpJson(out));
  EXPECT_FALSE(campioniDalVivoFromJson(parse(R"({"v":1,"c":"AAAA","r":[0,0,0,0,0,0]})")));  // 3 bytes
}

TEST(ProjectMachineStrokeJson, DotsInOrderAndDefaults) {
  MachineStroke m({MachineDot{QPointF(1, 2), 3, 0.5, true, 1.5, 80, 0.25}}, 0xff112233);
  EXPECT_EQ(
      dumpJson(Codec::_encodeMachineStroke(m)),
      R"({"ink":"#ff112233","dots":[{"x":1.0,"y":2.0,"r":3.0,"o":0.5,"b":true,"ts":1.5,"sp":80.0,"da":0.25}]})");
  const MachineStrokePtr empty = Codec::_decodeMachineStroke(parse("{}"));
  EXPECT_EQ(empty->ink, 0xffffffffu);
  EXPECT_TRUE(empty->dots.empty());
  const MachineStrokePtr one = Codec::_decodeMachineStroke(parse(R"({"dots":[{},3]})"));
  ASSERT_EQ(one->dots.size(), 1u);
  EXPECT_EQ(one->dots[0], MachineDot{});
  EXPECT_EQ(Codec::_decodeMachineStroke(Codec::_encodeMachineStroke(m))->dots, m.dots);
}

TEST(SegnapostiDeiTratti, SplicesArraysInPlaceOfTheirPlaceholders) {
  SegnapostiDeiTratti set(77);
  DrawStrokePtr a = stroke({StrokePoint(QPointF(1, 1))});
  Json doc = Json::object();
  doc["layers"] = Json::array({Json{{"strokes", set.metti({a})}}, Json{{"strokes", set.metti({})}}});
  const std::string serialised = dumpJson(doc);
  EXPECT_NE(serialised.find("\"\\u0001tratti:77:0\\u0001\""), std::string::npos);  // the writer's escape
  const std::string spliced = set.incolla(serialised);
  Json inPlace = Json::object();
  inPlace["layers"] = Json::array(
      {Json{{"strokes", Json::array({Codec::_encodeStroke(*a)})}}, Json{{"strokes", Json::array()}}});
  EXPECT_EQ(spliced, dumpJson(inPlace));
}

TEST(SegnapostiDeiTratti, BrokenPlaceholdersFailTheEncode) {
  SegnapostiDeiTratti set(5);
  const std::string placeholder = dumpJson(Json(set.metti({})));
  try {
    set.incolla("{}");
    FAIL();
  } catch (const ProjectEncodeError& e) {
    EXPECT_STREQ(e.what(), "tratti incollati 0 su 1");
  }
  std::string lettered = "{\"s\":" + placeholder + "}";
  lettered.replace(lettered.find(":0\\"), 2, ":ab");
  try {
    set.incolla(lettered);
    FAIL();
  } catch (const ProjectEncodeError& e) {
    EXPECT_STREQ(e.what(), "segnaposto dei tratti rotto a 5");
  }
  EXPECT_THROW(set.incolla("[" + placeholder + "," + placeholder + "]"), ProjectEncodeError);
}

// A document save of one array named "layer": its arrays are remembered for the next save.
std::string saveAsLayer(const std::vector<DrawStrokePtr>& strokes) {
  SegnapostiDeiTratti set;
  const std::string text = dumpJson(Json{{"s", set.metti(strokes, "layer")}});
  return set.incollaDocumento(text).toStdString();
}

// Closing a project lets go of the texts kept for its next save: the save after that
// encodes every stroke again, and still writes the same bytes.
TEST(SegnapostiDeiTratti, ForgettingEverythingMakesTheNextSaveEncodeEveryStroke) {
  DrawStrokePtr a = stroke({StrokePoint(QPointF(1, 1)), StrokePoint(QPointF(2, 2))});
  DrawStrokePtr b = stroke({StrokePoint(QPointF(5, 5))});
  const auto save = [&] { return saveAsLayer({a, b}); };
  const std::string first = save();
  int before = Codec::counters().strokeEncodes;
  EXPECT_EQ(save(), first);
  EXPECT_EQ(Codec::counters().strokeEncodes, before);
  SegnapostiDeiTratti::dimenticaTutto();
  before = Codec::counters().strokeEncodes;
  EXPECT_EQ(save(), first);
  EXPECT_EQ(Codec::counters().strokeEncodes, before + 2);
}

TEST(SegnapostiDeiTratti, UnchangedStrokesAreNotEncodedAgain) {
  DrawStrokePtr a = stroke({StrokePoint(QPointF(1, 1)), StrokePoint(QPointF(2, 2))});
  DrawStrokePtr b = stroke({StrokePoint(QPointF(5, 5))});
  // The arrays are remembered from a document save.
  const auto save = [&] { return saveAsLayer({a, b}); };
  const std::string first = save();
  const int before = Codec::counters().strokeEncodes;
  EXPECT_EQ(save(), first);
  EXPECT_EQ(Codec::counters().strokeEncodes, before);
  a->points.set(1, a->points[1].spostato(QPointF(9, 9)));  // an in-place edit
  const std::string edited = save();
  EXPECT_EQ(Codec::counters().strokeEncodes, before + 1);
  EXPECT_NE(edited.find("[9.0,9.0"), std::string::npos);
  b->seed = 43;
  EXPECT_NE(save().find("\"seed\":43"), std::string::npos);
  EXPECT_EQ(Codec::counters().strokeEncodes, before + 2);
  // Unnamed arrays are always encoded afresh.
  SegnapostiDeiTratti unnamed;
  unnamed.incolla(dumpJson(Json(unnamed.metti({a, b}))));
  EXPECT_EQ(Codec::counters().strokeEncodes, before + 4);
}

}  // namespace
}  // namespace orv::ui
