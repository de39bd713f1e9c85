#include "orv_canvas_ui/src/features/design/commands/canvas_command.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

Json parsed(const char* text) {
  return *parseJson(text);
}

TEST(CanvasCommand, KindsKeepTheirStoredNames) {
  const std::vector<std::string_view> stored = {
      "stroke.add",      "text.add",    "text.replace", "layer.move",   "image.flip",
      "image.transform", "image.add",   "image.remove", "image.raster", "layer.list",
      "layer.content",   "layer.props", "image.geom",   "doc.active",   "layer.batch"};
  std::vector<std::string_view> names;
  for (const CanvasCommandKindRow& row : canvasCommandKinds()) {
    names.push_back(row.name);
    EXPECT_EQ(kindFromName(row.name), row.kind);
  }
  EXPECT_EQ(names, stored);
  EXPECT_EQ(kindFromName("stroke.Add"), std::nullopt);
  EXPECT_EQ(kindFromName(""), std::nullopt);
}

TEST(CanvasCommand, EveryKindRoundTripsWithItsKeysInOrder) {
  for (const CanvasCommandKindRow& row : canvasCommandKinds()) {
    const std::string_view kind = row.name;
    const Json p = parsed(R"({"sheet":0,"layerId":"lay_1","x":1.5})");
    const CanvasCommand command(row.kind, QStringLiteral("lay_1"), p);
    const std::string text = command.toJsonText();
    EXPECT_EQ(text, "{\"t\":\"" + std::string(kind) + "\",\"layerId\":\"lay_1\",\"p\":" + dumpJson(p) + "}");
    EXPECT_EQ(dumpJson(command.toJson()), text);
    const std::optional<CanvasCommand> back = CanvasCommand::fromJson(*parseJson(text));
    ASSERT_TRUE(back) << kind;
    EXPECT_EQ(back->t(), kind);
    EXPECT_EQ(back->layerId(), QStringLiteral("lay_1"));
    EXPECT_EQ(back->p(), p);
  }
}

TEST(CanvasCommand, WithoutLayerIdTheKeyIsLeftOut) {
  const CanvasCommand command(CanvasCommandKind::layerMove, std::nullopt,
                              parsed(R"({"sheet":0,"from":1,"to":2})"));
  EXPECT_EQ(command.toJsonText(), R"({"t":"layer.move","p":{"sheet":0,"from":1,"to":2}})");
}

TEST(CanvasCommand, PayloadIsSharedSoBlobFieldsCompletedLaterAreWritten) {
  auto payload = std::make_shared<Json>(parsed(R"({"image":{"tk":"tk_1"}})"));
  const CanvasCommand command(CanvasCommandKind::imageAdd, QStringLiteral("l"), payload);
  (*payload)["image"] = parsed(R"({"file":"images/a.png"})");
  EXPECT_EQ(command.p()["image"]["file"], "images/a.png");
  EXPECT_NE(command.toJsonText().find("images/a.png"), std::string::npos);
}

TEST(CanvasCommand, ReadingTable) {
  struct Case {
    const char* json;
    bool parses;
  };
  const Case cases[] = {
      {R"({"t":"stroke.add","p":{}})", true},
      {R"({"t":"stroke.add","p":{},"extra":1})", true},
      {R"({"t":"stroke.add","layerId":null,"p":{}})", true},
      {R"({"t":"stroke.nope","p":{}})", false},
      {R"({"p":{}})", false},
      {R"({"t":"stroke.add","p":[]})", false},
      {R"({"t":"stroke.add"})", false},
      {R"([1,2])", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CanvasCommand::fromJson(parsed(c.json)).has_value(), c.parses) << c.json;
  }
  const std::optional<CanvasCommand> empty = CanvasCommand::fromJson(parsed(R"({"t":"stroke.add","p":{}})"));
  EXPECT_FALSE(empty->layerId());
  EXPECT_TRUE(empty->p().empty());
}

TEST(CanvasCommand, PresentKeysOfTheWrongTypeAreTypeErrors) {
  EXPECT_THROW(CanvasCommand::fromJson(parsed(R"({"t":3,"p":{}})")), CommandTypeError);
  EXPECT_THROW(CanvasCommand::fromJson(parsed(R"({"t":"text.add","layerId":4,"p":{}})")), CommandTypeError);
}

TEST(CanvasCommand, ANonFiniteNumberFailsTheEncodeInsteadOfWritingNull) {
  Json p = Json::object();
  p["x"] = std::nan("");
  const CanvasCommand command(CanvasCommandKind::imageTransform, std::nullopt, p);
  EXPECT_THROW(command.toJsonText(), JsonEncodeError);
}

}  // namespace
}  // namespace orv::ui
