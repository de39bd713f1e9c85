#include "platform/src/json/json_text_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/src/json/json.h"

namespace orv {
namespace {

// What the document parser says of a text: valid or not, and its string values in order.
struct Reading {
  bool valid = false;
  std::vector<std::string> values;
  bool operator==(const Reading&) const = default;
};

void collect(const Json& value, std::vector<std::string>& out) {
  if (value.is_string()) out.push_back(value.get<std::string>());
  if (value.is_structured()) {
    for (const Json& item : value) collect(item, out);
  }
}

Reading byParser(const std::string& text) {
  Reading r;
  const bool accepted = Json::accept(text);
  r.valid = accepted;
  if (accepted) collect(Json::parse(text), r.values);
  return r;
}

Reading byScan(const std::string& text) {
  Reading r;
  r.valid = scanJsonText(text, [&](std::string_view v) { r.values.emplace_back(v); });
  if (!r.valid) r.values.clear();
  return r;
}

TEST(JsonTextScan, AgreesWithTheParserOnValidityAndStringValues) {
  const std::vector<std::string> texts = {
      R"({"images":[{"file":"images/a.png","x":1.5e3}],"name":"L1"})",
      R"(  ["images/a.png", -0, 0.25, 1E+2, 3e-7, true, false, null, {}, []]  )",
      R"({"k":"images\/b.png","e":"a\"b\\c\n\t\u00e9\ud83d\ude00"})",
      "\xEF\xBB\xBF{\"a\":\"x\"}",
      R"("just a string")",
      "{\"caf\xC3\xA9\":\"\xE6\x97\xA5\xE6\x9C\xAC\"}",
      R"({"keys":"are not values","images/k.png":1})",
      "[[[[[[[[[[\"deep\"]]]]]]]]]]",
      // Arrays of numbers in arrays, as a stroke's samples are, written every way.
      R"({"points":[[1.25,2,0.5],[3e2,-4.5,1],[-0,0.125E+1]],"n":[1,[2,3],4]})",
      R"([[1, 2],[3 ,4] , [5,6 ],[7,[8]],[9,"s"],[10,{}],[11,true],[]])",
      R"([[1,2]x])",
      R"([[1,2],])",
      R"([[1,]])",
      R"([[1,2][3]])",
      R"([[01]])",
      R"([[1,-]])",
      R"([[1,2)",
      // Malformed, each in its own way.
      "",
      "   ",
      R"({"a":1,})",
      R"([1,2,])",
      R"({"a" 1})",
      R"({"a":01})",
      R"([1.])",
      R"([.5])",
      R"([1e])",
      R"([-])",
      R"(["unterminated)",
      "[\"tab\tinside\"]",
      R"(["bad \x escape"])",
      R"(["\u12G4"])",
      R"(["\ud83d alone"])",
      R"(["\ude00 low first"])",
      "[\"\xC0\xAF overlong\"]",
      "[\"\xED\xA0\x80 surrogate\"]",
      "[\"\xF5\x80\x80\x80 too high\"]",
      "[\"\xE6\x97 cut\"]",
      R"({"a":1}{"b":2})",
      R"([1] x)",
      R"(tru)",
      R"([nul])",
      R"({1:2})",
      R"({"a":[}])",
      R"([{"a":1]})",
  };
  for (const std::string& text : texts) {
    EXPECT_EQ(byScan(text), byParser(text)) << text;
  }
}

// Every cut and many single-byte changes of a manifest-like document read alike.
TEST(JsonTextScan, AgreesWithTheParserOnDamagedDocuments) {
  const std::string document =
      R"({"v":3,"format":"bundle","sheets":[{"layers":[{"id":"L1","strokes":[{"points":[[1.25,2,0.5],)"
      R"([3e2,-4.5,1]],"brushId":"stamp.inker"}],"images":[{"file":"images/i-1.png","opacity":1}]}]}],)"
      R"("captures":[{"file":"captures/c1.jpg","shots":["captures/c2.jpg"]}],"note":"\u00e8 \"ok\""})";
  ASSERT_TRUE(byParser(document).valid);
  for (std::size_t cut = 0; cut <= document.size(); ++cut) {
    const std::string text = document.substr(0, cut);
    ASSERT_EQ(byScan(text), byParser(text)) << "cut at " << cut;
  }
  std::mt19937 random(7);
  const std::string alphabet = "{}[]\",:.-+eE0123456789 \\u/tfnabc\x01\xC3\xA9";
  for (int round = 0; round < 4000; ++round) {
    std::string text = document;
    const int changes = 1 + int(random() % 3);
    for (int c = 0; c < changes; ++c) text[random() % text.size()] = alphabet[random() % alphabet.size()];
    ASSERT_EQ(byScan(text), byParser(text)) << text;
  }
}

TEST(JsonTextScan, ChecksWithoutVisitingAndSurvivesDeepNesting) {
  EXPECT_TRUE(scanJsonText(R"({"a":["b"]})"));
  EXPECT_FALSE(scanJsonText(R"({"a":["b"])"));
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  EXPECT_TRUE(scanJsonText(deep));
  EXPECT_FALSE(scanJsonText(std::string(200000, '[')));
}

}  // namespace
}  // namespace orv
