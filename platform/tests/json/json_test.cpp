#include "platform/src/json/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace orv {
namespace {

TEST(Json, KeepsInsertionOrderThroughAdapters) {
  Json object;
  object["zeta"] = QString::fromUtf8("è");
  object["alpha"] = pointToJson(QPointF(1.5, -2));
  object["mid"] = argbToHex(0xFF102030u);
  EXPECT_EQ(dumpJson(object), R"({"zeta":"è","alpha":{"x":1.5,"y":-2.0},"mid":"#ff102030"})");
}

TEST(Json, NonFiniteNumbersFailInsteadOfWritingNull) {
  for (const double bad :
       {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
    Json nested = {{"a", 1}, {"list", Json::array({1.0, Json{{"deep", bad}}})}};
    EXPECT_THROW(dumpJson(nested), JsonEncodeError);
    EXPECT_FALSE(tryDumpJson(nested).has_value());
    EXPECT_FALSE(jsonIsFinite(nested));
  }
  EXPECT_EQ(tryDumpJson(Json{{"a", 1}}).value(), R"({"a":1})");
}

// The compact text is the library's own, byte for byte: the stored formats are its text.
TEST(Json, CompactTextIsTheLibrarysOwn) {
  const auto library = [](const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); };
  const double doubles[] = {0.0,
                            -0.0,
                            0.1,
                            -0.62,
                            1.2,
                            100.75,
                            0.001,
                            0.000999,
                            1e-7,
                            5e-324,
                            1e15,
                            999999999999999.0,
                            1e16,
                            1e21,
                            123456789012345678.0,
                            1.7976931348623157e308,
                            1.0 / 4096,
                            2049.0 / 4096,
                            1.0 / 1048576,
                            3.0 / 2097152,
                            -7.25,
                            1.0 / 3};
  Json numbers = Json::array();
  for (const double d : doubles) numbers.push_back(d);
  numbers.push_back(std::numeric_limits<std::int64_t>::min());
  numbers.push_back(std::numeric_limits<std::int64_t>::max());
  numbers.push_back(std::numeric_limits<std::uint64_t>::max());
  numbers.push_back(0);
  numbers.push_back(-1);
  // Sample arrays whose columns repeat, change, switch type and differ in length.
  Json samples = Json::array();
  for (int i = 0; i < 12; ++i) {
    Json sample = {100.0 + i * 0.75, i % 3 ? 0.5 : -0.0, 0.62, i % 4 ? Json(0.1) : Json(3), doubles[i]};
    if (i % 5 == 0) sample.push_back(doubles[i + 7]);
    if (i == 6) sample = Json::array();
    samples.push_back(sample);
  }
  const std::string strings[] = {
      "",         "plain",       "quote \" in",       "back\\slash", "tab\tnew\nline",        "\x01\x1f",
      "del \x7f", "caf\xc3\xa8", "broken \xc3 utf-8", "\xff\xfe",    "emoji \xf0\x9f\x96\x8c"};
  Json texts = Json::array();
  Json keyed = Json::object();
  for (const std::string& text : strings) {
    texts.push_back(text);
    keyed[text] = text;
  }
  const Json cases[] = {
      numbers,
      samples,
      texts,
      keyed,
      Json::object(),
      Json::array(),
      Json(nullptr),
      Json(true),
      Json(false),
      Json("alone"),
      Json(2.5),
      Json{{"strokes", Json::array({Json{{"points", samples}, {"seed", 7}, {"on", false}}})},
           {"empty", Json::object()},
           {"none", nullptr},
           {"nested", Json::array({Json::array({Json::array({1.5, 2})})})}},
      Json::binary({1, 2, 3})};
  for (const Json& value : cases) {
    EXPECT_EQ(dumpJson(value), library(value)) << library(value);
    EXPECT_EQ(tryDumpJson(value).value_or("nothing"), library(value));
  }
}

TEST(Json, IntegersStayIntegers) {
  const auto parsed = parseJson(R"({"n":3,"f":3.0})");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(dumpJson(*parsed), R"({"n":3,"f":3.0})");
}

TEST(Json, ParseErrorsGiveNothing) {
  EXPECT_FALSE(parseJson("{").has_value());
  EXPECT_FALSE(parseJson("").has_value());
  EXPECT_TRUE(parseJson("[]").has_value());
}

TEST(Json, NestingPastTheLimitGivesNothing) {
  const auto nested = [](int depth, char open, char close) {
    return std::string(size_t(depth), open) + std::string(size_t(depth), close);
  };
  EXPECT_TRUE(parseJsonWithin(nested(256, '[', ']'), 256).has_value());
  EXPECT_FALSE(parseJsonWithin(nested(257, '[', ']'), 256).has_value());
  // A hundred thousand levels are refused before any tree is built.
  EXPECT_FALSE(parseJsonWithin(nested(100'000, '[', ']'), 256).has_value());
  std::string objects;
  for (int i = 0; i < 100'000; ++i) objects += R"({"a":)";
  objects += "1" + std::string(100'000, '}');
  EXPECT_FALSE(parseJsonWithin(objects, 256).has_value());
  // Brackets inside strings, escaped quotes included, are text.
  const std::string text = R"({"s":"[[[[\"[[[[","t":[1]})";
  EXPECT_EQ(dumpJson(*parseJsonWithin(text, 2)), R"({"s":"[[[[\"[[[[","t":[1]})");
  EXPECT_FALSE(parseJsonWithin("{", 4).has_value());
}

TEST(Json, PointsSizesAndColoursRoundTrip) {
  EXPECT_EQ(pointFromJson(pointToJson(QPointF(3, 4))), QPointF(3, 4));
  EXPECT_EQ(sizeFromJson(sizeToJson(QSizeF(5, 6))), QSizeF(5, 6));
  EXPECT_FALSE(pointFromJson(Json{{"x", "1"}, {"y", 2}}).has_value());
  EXPECT_FALSE(pointFromJson(Json::array({1, 2})).has_value());
  EXPECT_EQ(argbFromHex("#80ff0000"), 0x80FF0000u);
  EXPECT_EQ(argbFromHex("#00FF00"), 0xFF00FF00u);
  for (const char* bad : {"", "ff0000", "#12345", "#gg000000", "#123456789"}) {
    EXPECT_FALSE(argbFromHex(bad).has_value()) << bad;
  }
  EXPECT_EQ(argbToHex(0x00000001u), "#00000001");
}

TEST(Json, QStringRoundTripsNonAscii) {
  const QString text = QString::fromUtf8("ago 🖋 nero");
  const Json j = text;
  EXPECT_EQ(j.get<QString>(), text);
}

}  // namespace
}  // namespace orv
