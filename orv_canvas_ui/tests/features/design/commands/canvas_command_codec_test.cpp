#include "orv_canvas_ui/src/features/design/commands/canvas_command_codec.h"

#include <gtest/gtest.h>

#include "platform/src/json/json.h"

namespace orv::ui {
namespace {

using CanvasCommandCodec::decodeLog;
using CanvasCommandCodec::decodeLogDetailed;
using CanvasCommandCodec::encodeLog;

CanvasCommandPtr move(int from, int to) {
  return std::make_shared<const CanvasCommand>(CanvasCommandKind::layerMove, std::nullopt,
                                               Json{{"sheet", 0}, {"from", from}, {"to", to}});
}

TEST(CanvasCommandCodec, EncodesAHeaderAndOneCompactLinePerCommand) {
  const auto flip =
      std::make_shared<const CanvasCommand>(CanvasCommandKind::imageFlip, QStringLiteral("lay_1"),
                                            Json{{"imageId", "img_1"}, {"horizontal", true}});
  EXPECT_EQ(encodeLog({}), "{\"hv\":2}\n");
  EXPECT_EQ(
      encodeLog({move(0, 2), flip}),
      "{\"hv\":2}\n"
      "{\"t\":\"layer.move\",\"p\":{\"sheet\":0,\"from\":0,\"to\":2}}\n"
      "{\"t\":\"image.flip\",\"layerId\":\"lay_1\",\"p\":{\"imageId\":\"img_1\",\"horizontal\":true}}\n");
}

TEST(CanvasCommandCodec, DecodesWhatItEncodes) {
  const std::vector<CanvasCommandPtr> commands = {move(0, 2), move(3, 1)};
  const auto back = decodeLog(encodeLog(commands));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), 2u);
  EXPECT_EQ((*back)[1]->toJsonText(), commands[1]->toJsonText());
}

TEST(CanvasCommandCodec, ReadingTable) {
  const std::string line = R"({"t":"layer.move","p":{"sheet":0,"from":0,"to":1}})";
  struct Case {
    std::string text;
    std::optional<size_t> commands;  // none: unreadable
  };
  const Case cases[] = {
      {"", std::nullopt},
      {"  \n\t\n", std::nullopt},
      {"{\"hv\":2}\n", 0},
      {"{\"hv\":1}\n" + line + "\n", 1},
      {"{\"hv\":2}\n\n" + line + "\n   \n" + line, 2},  // blank lines, no final line feed
      {"{\"hv\":3}\n" + line + "\n", std::nullopt},
      {"{\"hv\":2.0}\n" + line + "\n", std::nullopt},
      {"\"hv\"\n" + line + "\n", std::nullopt},
      {"{\"hv\":2}\n{broken\n" + line + "\n", std::nullopt},
      {"{\"hv\":2}\n" + line + "\n{\"t\":\"layer.nope\",\"p\":{}}\n" + line + "\n", std::nullopt},
      {"{\"hv\":2}\n[1]\n", std::nullopt},
      {"{\"hv\":2}\n{\"t\":7,\"p\":{}}\n", std::nullopt},
      // A complete last line that is wrong still makes the log unreadable.
      {"{\"hv\":2}\n" + line + "\n{broken}\n", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto decoded = decodeLog(c.text);
    ASSERT_EQ(decoded.has_value(), c.commands.has_value()) << c.text;
    if (decoded) {
      EXPECT_EQ(decoded->size(), *c.commands) << c.text;
    }
  }
}

TEST(CanvasCommandCodec, AHalfWrittenLastLineLosesOnlyThatLine) {
  const std::string full = encodeLog({move(0, 1), move(1, 2), move(2, 3)});
  // Cut inside the last command, as a killed append leaves it.
  const std::string torn = full.substr(0, full.size() - 9);
  const auto decoded = decodeLogDetailed(torn);
  ASSERT_TRUE(decoded);
  EXPECT_TRUE(decoded->tornTail);
  EXPECT_EQ(decoded->commands.size(), 2u);
  EXPECT_FALSE(decodeLogDetailed(full)->tornTail);
}

}  // namespace
}  // namespace orv::ui
