#include "platform/src/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
